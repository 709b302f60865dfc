#include "server/demo/DemoGenerator.h"

#include "server/demo/DemoSql.h"

#include <string>
#include <vector>

// The demo dealer's order follow-up in every state: an approved order whose
// ERP lines are partly delivered and not delivered at all (open balances), a
// cancel and a ship request on them, and a watch list of which some items
// have come into stock.

namespace Demo {
namespace {

// The first column of every row of a query with one text parameter.
std::vector<std::string> column(sqlite3 *db, const char *sql, const std::string &arg)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqlFailure(db, sql);
    sqlite3_bind_text(st, 1, arg.data(), int(arg.size()), SQLITE_TRANSIENT);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        out.emplace_back(t ? t : "");
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

void Generator::orderFollowUp()
{
    progress(78, "Sipariş takibi yazılıyor");
    begin();
    const std::string dealer = DemoData::Users::Dealer;

    // the dealer's latest transferred order: first line half delivered, the
    // second not delivered, both open
    const std::vector<std::string> erpNo = column(m_db,
        "SELECT entegre_no FROM tb_siparis WHERE cari_kodu = ? AND onaylanmis = 'E' AND entegre_no <> ''"
        " ORDER BY siparis_no DESC LIMIT 1",
        dealer);
    if (!erpNo.empty()) {
        Insert open(m_db,
            "UPDATE TBLSIPATRA SET STHAR_HTUR = 'H', YEDEK17 = NULL, FIRMA_DOVTUT = ?"
            " WHERE INCKEYNO = (SELECT INCKEYNO FROM TBLSIPATRA WHERE FISNO = ? AND STHAR_FTIRSIP = '6'"
            " ORDER BY STRA_SIPKONT LIMIT 1 OFFSET ?)");
        Insert grow(m_db,
            "UPDATE TBLSIPATRA SET STHAR_GCMIK = STHAR_GCMIK * 4, STHAR_GCMIK2 = STHAR_GCMIK2 * 4"
            " WHERE FISNO = ? AND STHAR_FTIRSIP = '6' AND STRA_SIPKONT = 1");
        grow.row(erpNo.front());
        open.row(2.0, erpNo.front(), 0);
        open.row(0.0, erpNo.front(), 1);
        const std::vector<std::string> lines = column(m_db,
            "SELECT STOK_KODU || '|' || (STHAR_GCMIK - FIRMA_DOVTUT) FROM TBLSIPATRA WHERE FISNO = ?"
            " AND STHAR_FTIRSIP = '6' AND STHAR_HTUR = 'H' ORDER BY STRA_SIPKONT LIMIT 2",
            erpNo.front());
        Insert islem(m_db,
            "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar,"
            " islem, durum, ACIKLAMA, KAYITID, TERMINALNO) VALUES (?, ?, ?, ?, ?, ?, 'A', ?, ?, 1)");
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t bar = lines[i].find('|');
            const bool cancel = i == 1;
            islem.row(dealer, day(0), lines[i].substr(0, bar), erpNo.front(), std::stod(lines[i].substr(bar + 1)),
                cancel ? "IPTAL" : "SEVK", cancel ? "Müşteri bu kalemi artık istemiyor." : "Stoktan sevk edilsin.",
                m_customers.front().salesman);
        }
    }

    // watch list: two items that came into stock, two still out of stock
    Insert takip(m_db,
        "INSERT INTO tb_stoktakiplistesi (CARI_KODU, STOK_KODU, MIKTAR, onay, KAYIT_ZAMANI)"
        " SELECT ?, ?, ?, 0, ? WHERE NOT EXISTS (SELECT 1 FROM tb_stoktakiplistesi"
        " WHERE CARI_KODU = ?1 AND STOK_KODU = ?2)");
    const std::vector<std::string> inStock = column(m_db,
        "SELECT S.STOK_KODU FROM TB_STOKSABIT S WHERE S.LISTE_FIAT > 0 AND S.WEBDE_GOSTER = 1 AND ? <> ''"
        " AND (SELECT TOTAL(D.BAKIYE) - TOTAL(D.ASGARI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU) > 5"
        " ORDER BY S.STOK_ID LIMIT 2",
        dealer);
    const std::vector<std::string> outOfStock = column(m_db,
        "SELECT S.STOK_KODU FROM TB_STOKSABIT S WHERE S.LISTE_FIAT > 0 AND ? <> ''"
        " AND (SELECT TOTAL(D.BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU) <= 0"
        " ORDER BY S.STOK_ID LIMIT 2",
        dealer);
    int k = 0;
    for (const std::string &code : inStock)
        takip.row(dealer, code, double(2 + k++), at(6, 10, 0));
    for (const std::string &code : outOfStock)
        takip.row(dealer, code, double(2 + k++), at(3, 11, 0));
    commit();
}

} // namespace Demo
