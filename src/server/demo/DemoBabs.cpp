// The returns page on the loopback address (served by the program itself),
// and a return of the default dealer that reaches the BA form this month.

#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"

#include <algorithm>
#include <cmath>

namespace Demo {

void Generator::babs()
{
    begin();
    exec(m_db, "UPDATE tb_ayarlar SET IADE_AKTIF = 1, IADEURL = 'http://127.0.0.1:47812/Iade';");

    const Customer &c = m_customers.front();
    const Product p = m_cat.product(0);
    const int daysAgo = m_today.day() - 1; // the first of this month
    // 15 % off the list price, enough pieces for more than 6 000 TL net
    const double gross = std::max(10.0, round2(p.price));
    const double unitNet = round2(gross * 0.85);
    const double qty = std::ceil(6000.0 / unitNet);
    const double net = round2(qty * unitNet);
    const double vat = round2(net * 0.2);
    const double grossTotal = round2(qty * gross);
    const std::string no = nextNumber("2", "R");
    Insert(m_db,
        "INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOD1, ACIKLAMA, PLA_KODU, KOSULKODU,"
        " FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, ODEMETARIHI, KAYITTARIHI)"
        " VALUES ('2', ?, ?, ?, 4, 'IADE', 'İade faturası (toplu iade)', ?, ?, 1, ?, ?, ?, ?, ?, ?)")
        .row(no, c.code, day(daysAgo), c.salesman, c.condition, grossTotal, grossTotal - net, vat, net + vat,
            day(daysAgo), at(daysAgo, 14, 30));
    Insert(m_db,
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
        " STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK, STHAR_ACIKLAMA,"
        " STHAR_CARIKOD, STRA_SIPKONT, PLASIYER_KODU, S_YEDEK2)"
        " VALUES (?, ?, 1, ?, '2', 'G', 'F', 'H', ?, ?, ?, ?, 20, 0.00015, ?, ?, 1, ?, 'NORSEL')")
        .row(p.code, no, day(daysAgo), qty, qty, gross, unitNet, c.code, c.code, c.salesman);
    Insert(m_db,
        "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC, ALACAK,"
        " PLASIYER_KODU) VALUES (?, ?, ?, ?, 'İade Faturası', 'C', 0, ?, ?)")
        .row(c.code, day(daysAgo), day(daysAgo), no, net + vat, c.salesman);
    commit();
}

} // namespace Demo
