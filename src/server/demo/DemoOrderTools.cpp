#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"

namespace Demo {

// The demo dealer's open ERP orders for the order tools: two orders of three
// fully open lines each, one line without stock and one with less stock than
// it still waits for, a cancellation and a ship request on them, their
// waiting copies, and the control sheet as the delivery note's print.
void Generator::orderTools()
{
    begin();
    const Customer &c = m_customers.front();
    Insert mas(m_db,
        "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOD1, ACIKLAMA, PLA_KODU,"
        " KOSULKODU, KDV_DAHILMI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, FATKALEM_ADEDI, ODEMEGUNU, SIPARIS_TEST,"
        " KAYITYAPANKUL, KAYITTARIHI) VALUES (0, '6', ?, ?, ?, 2, '01', ?, ?, ?, 'H', ?, ?, ?, ?, 3, ?, ?, 'NETSIS', ?)");
    Insert tra(m_db,
        "INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU, DEPO_KODU, STHAR_TARIH,"
        " STHAR_TESTAR, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, STHAR_BF, STHAR_NF,"
        " STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STHAR_ACIKLAMA, STHAR_CARIKOD, PLASIYER_KODU, KOSULKODU, EKALAN1,"
        " VADE_TARIHI, STHAR_ODEGUN) VALUES (?, '6', ?, ?, 0, 0, ?, ?, 'H', 'C', ?, ?, 0, ?, ?, 20, ?, 5, ?, ?, ?,"
        " ?, ?, ?, ?)");
    Insert ek(m_db,
        "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4) VALUES"
        " (0, '6', ?, ?, 'Araç servisine teslim', 'B2B', 'BAYİ', 'NORMAL SEVKİYAT')");
    Insert temp(m_db, "INSERT INTO tb_siparis_temp (siparis_no, stok_kodu, miktar) VALUES (?, ?, ?)");
    Insert islem(m_db,
        "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, islem,"
        " durum, ACIKLAMA, KAYITID, TERMINALNO) VALUES (?, ?, ?, ?, ?, ?, 'A', ?, ?, 1)");
    Insert stok(m_db, "UPDATE TB_STOKDEPO SET BAKIYE = ? WHERE STOK_KODU = ?");

    const double qty[] = {4, 6, 10};
    for (int o = 0; o < 2; ++o) {
        const std::string no = nextNumber("6", "A");
        const std::string when = at(2 - o, 10 + o, 15);
        double gross = 0, net = 0;
        for (int l = 0; l < 3; ++l) {
            const Product p = m_cat.product(7 + o * 3 + l);
            gross += qty[l] * p.price;
            net += qty[l] * p.price * 0.65;
        }
        mas.row(no, c.code, when, std::to_string(900000 + o), c.salesman, c.condition, round2(gross),
            round2(gross - net), round2(net * 0.2), round2(net * 1.2), c.termDays, day(-3), when);
        ek.row(no, c.code);
        for (int l = 0; l < 3; ++l) {
            const Product p = m_cat.product(7 + o * 3 + l);
            tra.row(no, p.code, l + 1, when, day(-3), qty[l], qty[l], p.price, round2(p.price * 0.65), 30.0 / 100000.0,
                c.code, c.code, c.salesman, c.condition, l == 0 ? "Rafın önüne" : "", day(-c.termDays), c.termDays);
            temp.row(900000 + o, p.code, qty[l]);
            // the first order's first line has no stock, its second less than it waits for
            if (o == 0 && l == 0)
                stok.row(0.0, p.code);
            if (o == 0 && l == 1)
                stok.row(1.0, p.code);
        }
        if (o == 0)
            islem.row(c.code, day(0), m_cat.product(9).code, no, qty[2], "IPTAL", "Müşteri artık istemiyor.", c.code);
        else
            islem.row(c.code, day(0), m_cat.product(10).code, no, qty[0], "SEVK", "Stoktan sevk edilsin.", c.code);
    }
    // the series counter, written with the documents, follows the two numbers
    Insert counter(
        m_db, "UPDATE TBLEVRAKSERI SET SON_NUMARA = ? WHERE SUBE_KODU = 0 AND BELGE_TIPI = '6' AND SERI = 'A'");
    counter.row(m_series["6/A"]);
    exec(m_db, "UPDATE tb_ayarlar SET IRSALIYE_OZELDIZAYN = 1");
    commit();
}

} // namespace Demo
