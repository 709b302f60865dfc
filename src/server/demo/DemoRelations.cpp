// Demo rows for the equivalents, complementary groups, stock movements and
// the ready-made product lists: every list shows rows for the demo users.

#include "server/demo/DemoData.h"
#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"
#include "server/schema/SearchIndex.h"

#include <string>
#include <vector>

namespace Demo {
namespace {

// Runs a query and returns its first column as strings in row order. A prepare error throws
// through sqlFailure, and stepping stops at the first result that is not a row.
std::vector<std::string> codes(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqlFailure(db, sql);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

} // namespace

void Generator::relations()
{
    progress(78, "Stok hareketleri ve listeler yazılıyor");
    begin();
    const std::string dealer = DemoData::Users::Dealer;
    // Outgoing ledger rows rotate over these three accounts by (k + i) % 3.
    const std::vector<std::string> customers = {dealer, DemoData::Users::GroupDealer, DemoData::Users::GroupLinked1};

    // The dealer's most bought products get a ledger over every demo year,
    // some of them a previous code that has movements too.
    std::vector<std::string> sold = codes(m_db,
        ("SELECT STOK_KODU FROM TBLSTHAR WHERE STHAR_CARIKOD = '" + dealer
            + "' AND STHAR_GCKOD = 'C' GROUP BY STOK_KODU ORDER BY SUM(STHAR_GCMIK) DESC, STOK_KODU LIMIT 40")
            .c_str());
    // When the dealer has bought fewer than 40 products, catalogue products in STOK_ID order fill
    // the list up to 40.
    if (sold.size() < 40) {
        for (const std::string &c : codes(m_db, "SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_ID LIMIT 40"))
            if (sold.size() < 40)
                sold.push_back(c);
    }
    // Twenty placeholders, while BGTIP, HTUR, KDV, ODEGUN and S_YEDEK2 are fixed in the SQL. row()
    // must pass the values in column order, ending with ACIKLAMA, CARIKOD, SUBE, DEPO, PLASIYER,
    // IRSALIYE_NO and IRSALIYE_TARIH.
    Insert har(m_db,
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
        " STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2,"
        " STRA_SATISK3, STHAR_ODEGUN, STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU, PLASIYER_KODU,"
        " IRSALIYE_NO, IRSALIYE_TARIH, S_YEDEK2) VALUES (?, ?, ?, ?, ?, ?, 'F', 'H', ?, ?, ?, ?, 20, ?, ?, ?, 60,"
        " ?, ?, ?, ?, ?, ?, ?, 'NORSEL')");
    Insert onceki(m_db, "UPDATE TB_STOKSABIT SET ONCEKI_KOD = ? WHERE STOK_KODU = ?");
    for (size_t i = 0; i < sold.size(); ++i) {
        const std::string &code = sold[i];
        for (int y = 0; y < 3; ++y) {
            for (int k = 0; k < 10; ++k) {
                // Each product gets ten rows a year for three years, 33 days apart and shifted by
                // i % 7; i = 3, y = 1, k = 2 gives 365 + 20 + 66 + 3 = 454.
                const int days = 365 * y + 20 + k * 33 + int(i % 7);
                // Every third row (k = 0, 3, 6, 9) is a purchase: FTIRSIP "2", direction "G",
                // supplier text in ACIKLAMA, no account, no discounts and ten times the quantity.
                const bool in = k % 3 == 0;
                const std::string &cari = customers[size_t(k + i) % customers.size()];
                // Quantity cycles from 2 to 10; for i = 0 the row with k = 0 brings in 2 * 10 =
                // 20, and the row with k = 1 sends out 3.
                const double qty = double(2 + (k + i) % 9) * (in ? 10 : 1);
                const double bf = 100.0 + double(i * 7 % 90);
                // Purchases are netted at 60% of the gross price and sales at 82%; with bf = 100
                // (i = 0) that gives 60 or 82.
                const double net = in ? bf * 0.6 : bf * 0.82;
                char no[24];
                // The number is i * 100 + y * 10 + k, and y * 10 + k stays below 30, so products
                // never share a document number; i = 3, y = 2, k = 4 gives SF000324 for a sale.
                std::snprintf(no, sizeof no, "%s%06d", in ? "AF" : "SF", int(i * 100 + size_t(y * 10 + k)));
                har.row(code, no, 1, day(days), in ? "2" : "1", in ? "G" : "C", qty, qty, bf, net,
                    in ? 0.0 : 10.0 / 100000.0, in ? 0.0 : 5.0, in ? 0.0 : 2.0, in ? std::string("TEDARIKCI") : cari,
                    in ? std::string() : cari, int(k % 3), int(k % 2), in ? std::string() : std::string("PLS01"),
                    std::string("I") + no, day(days));
            }
        }
        // For the first ten products, sold[i + 20] becomes the previous code of sold[i]. Onceki
        // binds the previous code first and the owning product second. With 25 codes, only the
        // first five products get one.
        if (i < 10 && i + 20 < sold.size())
            onceki.row(sold[i + 20], code);
    }

    // Arrivals of today: purchase invoice entries dated today.
    const std::vector<std::string> arriving =
        codes(m_db, "SELECT STOK_KODU FROM TB_STOKSABIT WHERE MUADILID <> 0 ORDER BY STOK_ID LIMIT 15 OFFSET 30");
    // Products with a nonzero MUADILID, after skipping the first 30, get one incoming row each
    // dated day(0). They are numbered BG0000 upward with SIRA from 1, so each later becomes its
    // own invoice.
    for (size_t i = 0; i < arriving.size(); ++i) {
        char no[24];
        std::snprintf(no, sizeof no, "BG%04d", int(i));
        har.row(arriving[i], no, int(i + 1), day(0), "2", "G", double(10 + i), double(10 + i), 120.0, 80.0, 0.0, 0.0,
            0.0, std::string("TEDARIKCI"), std::string(), 0, 0, std::string(), std::string("I") + no, day(0));
    }

    // Price changes of the last week.
    Insert fiyat(m_db,
        "INSERT INTO TB_FIYATDEGISIM (STOK_KODU, TARIH, ESKI_FIAT, YENI_FIAT)"
        " SELECT STOK_KODU, ?, ROUND(LISTE_FIAT * 0.9, 2), LISTE_FIAT FROM TB_STOKSABIT WHERE STOK_KODU = ?");
    const std::vector<std::string> repriced =
        codes(m_db, "SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_ID LIMIT 12 OFFSET 60");
    // Dates cycle from day(1) to day(7), so the eighth product is dated day(1) again; the old
    // price is 90% of the list price, and the new price is the list price itself.
    for (size_t i = 0; i < repriced.size(); ++i)
        fiyat.row(day(1 + int(i % 7)), repriced[i]);

    // Stock below its minimum and stock without exits.
    exec(m_db,
        "UPDATE TB_STOKDEPO SET BAKIYE = 1 WHERE DEPO_KODU = 0 AND STOK_KODU IN"
        " (SELECT STOK_KODU FROM TB_STOKSABIT WHERE ASGARI_STOK > 2 ORDER BY STOK_ID LIMIT 10 OFFSET 100);"
        "UPDATE TB_STOKDEPO SET SON_CIKIS = NULL WHERE BAKIYE > 0 AND STOK_KODU IN"
        " (SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_ID LIMIT 10 OFFSET 120);");

    // A complementary group whose member code holds a single quote.
    exec(m_db,
        "INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, GRUP_KODU, KOD_1, KOD_2,"
        " OLCU_BR1, LISTE_FIAT, KDV_ORANI, ALIS_FIAT1, SATIS_FIAT1, MUADILID, TEMIN_TIPI, WEBDE_GOSTER, KAYIT_TARIHI)"
        " SELECT MAX(STOK_ID) + 1, 'KLM''100', 'KLİMA GAZI R134A 1 KG', 'R134A', MIN(MARKA), MIN(GRUP_KODU),"
        " MIN(KOD_1), 'MUADIL', 'ADET', 850, 20, 500, 850, 0, 'S', 1, MIN(KAYIT_TARIHI) FROM TB_STOKSABIT;"
        "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, GIRIS_MIK, CIKIS_MIK, BAKIYE, ASGARI_MIKTAR, YOLDAKI_MIKTAR,"
        " MALKABUL_MIKTAR) VALUES ('KLM''100', 0, 40, 16, 24, 5, 0, 0);"
        "INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama)"
        " SELECT IFNULL(MAX(tamamlayici_id), 0) + 1, 'KLİMA BAKIM SETİ' FROM tb_tamamlayici_urun;"
        "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu)"
        " SELECT (SELECT MAX(tamamlayici_id) FROM tb_tamamlayici_urun), 'KLM''100';"
        "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu)"
        " SELECT (SELECT MAX(tamamlayici_id) FROM tb_tamamlayici_urun), STOK_KODU FROM TB_STOKSABIT"
        " WHERE STOK_KODU <> 'KLM''100' ORDER BY STOK_ID LIMIT 2 OFFSET 7;");
    // found by the quick search like every product
    SearchIndex::update(m_db, QStringLiteral("KLM'100"));

    // Every ledger row above belongs to an invoice.
    exec(m_db,
        "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, ACIKLAMA,"
        " FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, ODEMEGUNU, ODEMETARIHI, KAYITTARIHI)"
        " SELECT 0, H.STHAR_FTIRSIP, H.FISNO, MIN(H.STHAR_CARIKOD), MIN(H.STHAR_TARIH),"
        " CASE H.STHAR_FTIRSIP WHEN '2' THEN 2 ELSE 1 END, 'H',"
        " CASE H.STHAR_FTIRSIP WHEN '2' THEN 'Mal alımı' ELSE 'Satış' END, COUNT(*),"
        " ROUND(SUM(H.STHAR_BF * H.STHAR_GCMIK), 2), ROUND(SUM((H.STHAR_BF - H.STHAR_NF) * H.STHAR_GCMIK), 2),"
        " ROUND(SUM(H.STHAR_NF * H.STHAR_GCMIK) * 0.2, 2), ROUND(SUM(H.STHAR_NF * H.STHAR_GCMIK) * 1.2, 2), 60,"
        " MIN(H.STHAR_TARIH), MIN(H.STHAR_TARIH) FROM TBLSTHAR H WHERE NOT EXISTS (SELECT 1 FROM TBLFATUIRS F"
        " WHERE F.FATIRS_NO = H.FISNO AND F.FTIRSIP = H.STHAR_FTIRSIP) GROUP BY H.FISNO, H.STHAR_FTIRSIP;");

    // The catalogue pages shipped with the program; the last address stays
    // outside (unreachable offline: the browser shows its own error page).
    exec(m_db,
        "UPDATE tb_ayarlar SET teccat_adres = 'qrc:/katalog/parca-katalogu.html';"
        "UPDATE TB_KATALOG SET katalogadres = 'qrc:/katalog/fren.html' WHERE INCKEYNO = 1;"
        "UPDATE TB_KATALOG SET katalogadres = 'qrc:/katalog/filtre.html' WHERE INCKEYNO = 2;");
    // The invoice insert before this builds one TBLFATUIRS row for each FISNO and direction that
    // has none yet. AF000000, one line of 20 at gross 100 and net 60, gives gross 2000, discount
    // 800, VAT 240 and total 1440. KLM''100 in the SQL is a code holding one quote.
    commit();
}

} // namespace Demo
