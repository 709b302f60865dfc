/*
 * Turns a list of typed product codes into one result row per matching product for the quick order
 * screen, priced for the given customer. For each code it tries an exact stock code first, then
 * manufacturer and OEM matches on the code as typed, and only then a full-text lookup on the
 * normalized code. The matches collect in input order as Found entries. Each Found is then read
 * into a Row, and an out-of-stock row that has a group pulls up to five in-stock equivalents in
 * right after it. Finally every row's stock code is priced in one call, whose results line up with
 * the rows by index.
 */
#include "server/procedures/QuickOrderProcedures.h"

#include "server/Procedures.h"
#include "server/procedures/CatalogueSearch.h"
#include "server/procedures/CatalogueSql.h"
#include "server/procedures/Pricing.h"
#include "server/schema/SearchIndex.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

using CatalogueSql::Stmt;

namespace {

// One match of a typed code to a product id, kept before the product's figures are read.
struct Found
{
    int sira = 0; // 1-based position of the typed code
    const char *eslesme = ""; // STOK, URETICI, OEM, MUADIL
    qint64 stokId = 0;
};

// Only these two states count as available; any other state from stockStatus makes the product
// look for equivalents.
bool inStock(const char *state)
{
    return qstrcmp(state, "1VAR") == 0 || qstrcmp(state, "2KRT") == 0;
}

// ap_HizliSiparisBul :KODLAR,:CARIKOD
// KODLAR: the typed codes, one a line. Each code is compared with the stock
// code, the manufacturer code and the OEM numbers of every product the way the
// quick search compares them (letters and digits only, Turkish letters folded,
// case ignored). An exact stock code wins; otherwise every product with the
// code as manufacturer code or OEM number is returned. Products out of stock
// bring their equivalents in stock (ESLESME 'MUADIL', at most five).
// One row a product: SIRA, ESLESME, the product's figures for the customer,
// and SEPETTE, the quantity already in the customer's basket (0 none).
RecordSet hizliSiparisBul(ProcContext &ctx)
{
    sqlite3 *db = CatalogueSql::handleOf(ctx.db());
    // Blank lines stay in the list and are skipped below, but they still count for SIRA, so
    // "A\n\nB" gives SIRA 1 and 3.
    const QStringList codes = ctx.str(u"KODLAR").split(u'\n');
    const QString cari = ctx.str(u"CARIKOD").trimmed();

    Stmt index(db,
        "SELECT A.rowid, A.KODLAR, S.STOK_KODU, IFNULL(S.URETICI_KODU, '') FROM TB_STOKARAMA A"
        " JOIN TB_STOKSABIT S ON S.STOK_ID = A.rowid WHERE A.KODLAR MATCH ?");
    Stmt exact(db, "SELECT STOK_ID FROM TB_STOKSABIT WHERE STOK_KODU = ?");
    // ?1 is bound once and used three times; the OEM branch leaves out products whose manufacturer
    // code is the same code, so such a product is reported once, as URETICI.
    Stmt byCode(db,
        "SELECT STOK_ID, 'URETICI' FROM TB_STOKSABIT WHERE URETICI_KODU = ?1"
        " UNION SELECT S.STOK_ID, 'OEM' FROM TB_STOKOEM O JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU"
        " WHERE O.OEM_NO = ?1 AND IFNULL(S.URETICI_KODU, '') <> ?1");

    std::vector<Found> found;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString typed = codes[i].trimmed();
        const QString norm = SearchIndex::normalizeCode(typed);
        if (norm.isEmpty())
            continue;
        const int sira = int(i + 1);
        // The code as typed first (indexed look-ups), then the quick search's
        // forgiving comparison for other spellings.
        exact.reset();
        exact.bind(1, typed);
        if (exact.step()) {
            found.push_back({sira, "STOK", exact.integer(0)});
            continue;
        }
        byCode.reset();
        byCode.bind(1, typed);
        bool any = false;
        while (byCode.step()) {
            found.push_back({sira, byCode.utf8(1) == "OEM" ? "OEM" : "URETICI", byCode.integer(0)});
            any = true;
        }
        // A normalized code shorter than three characters never reaches the forgiving search; it
        // matches only as typed.
        if (any || norm.size() < 3)
            continue;
        std::vector<Found> byStock, byOther;
        index.reset();
        // Double quotes make the normalized code a single phrase for MATCH rather than query
        // syntax.
        index.bind(1, u'"' + norm + u'"');
        while (index.step()) {
            // Keeps only rows whose KODLAR, split on spaces, holds the normalized code as a whole
            // entry.
            if (!index.text(1).split(u' ').contains(norm))
                continue;
            const qint64 id = index.integer(0);
            if (SearchIndex::normalizeCode(index.text(2)) == norm)
                byStock.push_back({sira, "STOK", id});
            else if (SearchIndex::normalizeCode(index.text(3)) == norm)
                byOther.push_back({sira, "URETICI", id});
            else
                byOther.push_back({sira, "OEM", id});
        }
        // Stock code hits hide the manufacturer and OEM hits of the same typed code.
        const auto &take = byStock.empty() ? byOther : byStock;
        found.insert(found.end(), take.begin(), take.end());
    }

    RecordSet rs;
    rs.setColumns({QStringLiteral("SIRA"), QStringLiteral("ESLESME"), QStringLiteral("STOK_KODU"),
        QStringLiteral("STOK_ADI"), QStringLiteral("MARKA"), QStringLiteral("URETICI_KODU"),
        QStringLiteral("LISTE_FIAT"), QStringLiteral("NETMALIYET"), QStringLiteral("KDVNETMALIYET"),
        QStringLiteral("STOK_DURUM"), QStringLiteral("BR1_PAYDA"), QStringLiteral("BR2_PAYDA"),
        QStringLiteral("OLCU_BR1"), QStringLiteral("UYARI"), QStringLiteral("SEPETTE")});

    Stmt product(db,
        "SELECT S.STOK_KODU, S.STOK_ADI, IFNULL(S.MARKA, ''), IFNULL(S.URETICI_KODU, ''), S.TEMIN_TIPI,"
        " S.BR1_PAYDA, S.BR2_PAYDA, S.OLCU_BR1, IFNULL(S.UYARI, ''), S.MUADILID,"
        " D0.BAKIYE, D0.ASGARI_MIKTAR, D0.MALKABUL_MIKTAR, D0.YOLDAKI_MIKTAR,"
        " IFNULL((SELECT SUM(B.miktar) FROM tb_sepet B WHERE B.cari_kodu = ? AND B.stok_kodu = S.STOK_KODU), 0)"
        " FROM TB_STOKSABIT S"
        " LEFT JOIN TB_STOKDEPO D0 ON D0.STOK_KODU = S.STOK_KODU AND D0.DEPO_KODU = 0"
        " WHERE S.STOK_ID = ?");
    Stmt equivalents(db,
        "SELECT S.STOK_ID, S.TEMIN_TIPI, D0.BAKIYE, D0.ASGARI_MIKTAR, D0.MALKABUL_MIKTAR, D0.YOLDAKI_MIKTAR"
        " FROM TB_STOKSABIT S"
        " LEFT JOIN TB_STOKDEPO D0 ON D0.STOK_KODU = S.STOK_KODU AND D0.DEPO_KODU = 0"
        " WHERE S.MUADILID = ? AND S.STOK_ID <> ? ORDER BY S.STOK_KODU");

    // The figures of one result row; group is the product's MUADILID, and 0 means no equivalents
    // are looked for.
    struct Row
    {
        Found f;
        QString stokKodu, stokAdi, marka, ureticiKodu, birim, uyari;
        const char *durum = "";
        qint64 min = 1, koli = 1, group = 0;
        double sepette = 0;
    };
    std::vector<Row> out;
    // Appends to out and returns a pointer to the new back element, or nullptr with nothing
    // appended when the id is not in TB_STOKSABIT. The pointer is valid only until the next
    // append.
    auto readProduct = [&](const Found &f) -> Row * {
        product.reset();
        // The basket subquery's placeholder comes first in the SQL, so the customer is parameter 1
        // and the product id is parameter 2.
        product.bind(1, cari);
        product.bind(2, f.stokId);
        if (!product.step())
            return nullptr;
        Row r;
        r.f = f;
        r.stokKodu = product.text(0);
        r.stokAdi = product.text(1);
        r.marka = product.text(2);
        r.ureticiKodu = product.text(3);
        r.durum = CatalogueSearch::stockStatus(
            product.real(10), product.real(11), product.real(12), product.real(13), product.utf8(4));
        r.min = product.integer(5);
        r.koli = product.integer(6);
        r.birim = product.text(7);
        r.uyari = product.text(8);
        r.sepette = product.real(14);
        r.group = product.integer(9);
        out.push_back(std::move(r));
        return &out.back();
    };
    // found is not changed here, only out grows, so each equivalent lands directly after its
    // original row. Equivalents are read straight into out and never go through found, so they
    // never bring equivalents of their own.
    for (const Found &f : found) {
        const Row *r = readProduct(f);
        if (!r || inStock(r->durum) || r->group == 0)
            continue;
        // Copied out because readProduct below may reallocate out and leave r dangling.
        const qint64 group = r->group;
        equivalents.reset();
        equivalents.bind(1, group);
        equivalents.bind(2, f.stokId);
        std::vector<qint64> ids;
        // Stops once five ids are collected; out-of-stock equivalents are skipped, and the rest
        // come in stock code order.
        while (equivalents.step() && ids.size() < 5)
            if (inStock(CatalogueSearch::stockStatus(equivalents.real(2), equivalents.real(3), equivalents.real(4),
                    equivalents.real(5), equivalents.utf8(1))))
                ids.push_back(equivalents.integer(0));
        for (qint64 id : ids)
            readProduct({f.sira, "MUADIL", id});
    }

    QStringList stokKodlari;
    for (const Row &r : out)
        stokKodlari << r.stokKodu;
    // One price per code in the same order, duplicates included, so prices[i] belongs to out[i].
    const std::vector<Pricing::Price> prices = Pricing::pricesFor(ctx.db(), cari, stokKodlari);
    for (size_t i = 0; i < out.size(); ++i) {
        const Row &r = out[i];
        rs.addInt(r.f.sira);
        // eslesme and durum are plain C strings, so their length is passed explicitly.
        rs.addText(r.f.eslesme, int(qstrlen(r.f.eslesme)));
        rs.addText(r.stokKodu);
        rs.addText(r.stokAdi);
        rs.addText(r.marka);
        rs.addText(r.ureticiKodu);
        rs.addFloat(prices[i].listeFiat);
        rs.addFloat(prices[i].netMaliyet);
        rs.addFloat(prices[i].kdvNetMaliyet);
        rs.addText(r.durum, int(qstrlen(r.durum)));
        rs.addInt(r.min);
        rs.addInt(r.koli);
        rs.addText(r.birim);
        rs.addText(r.uyari);
        rs.addFloat(r.sepette);
        rs.endRow();
    }
    return rs;
}

} // namespace

// Makes hizliSiparisBul callable under the procedure name ap_HizliSiparisBul.
void registerQuickOrderProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_HizliSiparisBul"), hizliSiparisBul);
}
