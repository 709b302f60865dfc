/*
 * Registers the catalogue's read-only procedures by name. Lookup lists (brands, vehicle makes and
 * models, categories, OEM numbers, stock notes) go through rows(), which copies any statement's
 * result value by value and keeps SQLite's storage type for each. Product search is handed to
 * CatalogueSearch::run with a request built from the call's parameters. Two procedures build a
 * single-row result by hand: stock information with prices and three warehouse statuses, and a
 * supplier-stock sentence. Every procedure reads its inputs from ProcContext by parameter name.
 */
#include "server/procedures/CatalogueProcedures.h"

#include "core/DisplayFormat.h"
#include "server/Procedures.h"
#include "server/procedures/CatalogueSearch.h"
#include "server/procedures/CatalogueSql.h"
#include "server/procedures/Pricing.h"

#include <sqlite3.h>

using CatalogueSql::Stmt;

namespace {

// Runs a read-only statement with positional text values into a result.
RecordSet rows(ProcContext &ctx, const char *sql, const QStringList &values = {})
{
    // Values bind to placeholders 1..n in order, so the list must match the "?" marks of the
    // statement.
    Stmt st(CatalogueSql::handleOf(ctx.db()), sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        st.bind(int(i + 1), values[i]);
    RecordSet rs;
    QStringList names;
    // Column names come from the prepared statement, so a query without rows still returns its
    // columns.
    const int n = sqlite3_column_count(st.get());
    for (int c = 0; c < n; ++c)
        names << QString::fromUtf8(sqlite3_column_name(st.get(), c));
    rs.setColumns(names);
    while (st.step()) {
        for (int c = 0; c < n; ++c) {
            // The type is checked per value, so one column may carry different types in different
            // rows.
            switch (sqlite3_column_type(st.get(), c)) {
            case SQLITE_NULL:
                rs.addNull();
                break;
            case SQLITE_INTEGER:
                rs.addInt(st.integer(c));
                break;
            case SQLITE_FLOAT:
                rs.addFloat(st.real(c));
                break;
            case SQLITE_BLOB: {
                const QByteArrayView b = st.blob(c);
                rs.addBlob(b.data(), int(b.size()));
                break;
            }
            // SQLITE_TEXT and any other type end up here as UTF-8 text.
            default: {
                const QByteArrayView t = st.utf8(c);
                rs.addText(t.data(), int(t.size()));
            }
            }
        }
        // endRow() follows exactly n values, one per column set above.
        rs.endRow();
    }
    return rs;
}

// Only CARIKOD is trimmed; every other text goes to the search as given. withPictures is the only
// difference between ap_Liste and ap_ListeNew.
CatalogueSearch::Request searchRequest(ProcContext &ctx, bool withPictures)
{
    CatalogueSearch::Request r;
    r.metin = ctx.str(u"METIN");
    r.marka = ctx.str(u"MARKA");
    r.cariKod = ctx.str(u"CARIKOD").trimmed();
    r.anaGrup = ctx.str(u"ANAGRUP");
    r.altGrup1 = ctx.str(u"ALTGRUP1");
    r.altGrup2 = ctx.str(u"ALTGRUP2");
    r.aracMarka = ctx.str(u"ARACMARKA");
    r.aracModel = ctx.str(u"ARACMODEL");
    r.muadil = ctx.str(u"MUADIL");
    r.tamamlayici = ctx.str(u"TAMAMLAYICI");
    r.stokDurum = ctx.str(u"STOKDURUM");
    r.kmp = ctx.boolean(u"KMP");
    r.yeni = ctx.boolean(u"YENI");
    r.plasiyer = ctx.boolean(u"ISPLASIYER");
    r.withPictures = withPictures;
    return r;
}

// Columns are set before the lookup, so an unknown stock code gives the columns and no rows.
RecordSet stokBilgiGetir(ProcContext &ctx)
{
    const QString kod = ctx.str(u"STOK_KODU");
    const QString cari = ctx.str(u"CARIKOD").trimmed();
    RecordSet rs;
    rs.setColumns({QStringLiteral("STOK_ADI"), QStringLiteral("LISTE_FIAT"), QStringLiteral("NETMALIYET"),
        QStringLiteral("KDVNETMALIYET"), QStringLiteral("STOK_DURUM"), QStringLiteral("STOK_DURUM1"),
        QStringLiteral("STOK_DURUM2"), QStringLiteral("TSTOKDURUM"), QStringLiteral("BR1_PAYDA"),
        QStringLiteral("KISIT"), QStringLiteral("OLCU_BR1"), QStringLiteral("BR2_PAYDA"), QStringLiteral("IMG"),
        QStringLiteral("UYARI")});
    // Result columns: 0 code, 1 name, 2 supply type, 3–7 unit, discount-limit and warning fields,
    // 8 supplier has stock, 9 a document exists, then four quantities for each of warehouses 0, 1
    // and 2 at 10, 14 and 18. A missing warehouse row leaves its four values NULL.
    Stmt st(CatalogueSql::handleOf(ctx.db()),
        "SELECT S.STOK_KODU, S.STOK_ADI, S.TEMIN_TIPI, S.BR1_PAYDA, S.ISK_KISIT, S.OLCU_BR1, S.BR2_PAYDA, S.UYARI,"
        " IFNULL(T.MIKTAR, 0) > 0, EXISTS (SELECT 1 FROM TBLEVRAK E WHERE E.KOD = S.STOK_KODU),"
        " D0.BAKIYE, D0.ASGARI_MIKTAR, D0.MALKABUL_MIKTAR, D0.YOLDAKI_MIKTAR,"
        " D1.BAKIYE, D1.ASGARI_MIKTAR, D1.MALKABUL_MIKTAR, D1.YOLDAKI_MIKTAR,"
        " D2.BAKIYE, D2.ASGARI_MIKTAR, D2.MALKABUL_MIKTAR, D2.YOLDAKI_MIKTAR"
        " FROM TB_STOKSABIT S"
        " LEFT JOIN TB_STOKDEPO D0 ON D0.STOK_KODU = S.STOK_KODU AND D0.DEPO_KODU = 0"
        " LEFT JOIN TB_STOKDEPO D1 ON D1.STOK_KODU = S.STOK_KODU AND D1.DEPO_KODU = 1"
        " LEFT JOIN TB_STOKDEPO D2 ON D2.STOK_KODU = S.STOK_KODU AND D2.DEPO_KODU = 2"
        " LEFT JOIN TB_TEDARIKCISTOK T ON T.STOK_KODU = S.STOK_KODU"
        " WHERE S.STOK_KODU = ?");
    st.bind(1, kod);
    if (!st.step())
        return rs;
    // Prices by the code of the found row, with the customer trimmed above.
    const Pricing::Price p = Pricing::priceFor(ctx.db(), cari, st.text(0));
    rs.addText(st.text(1));
    rs.addFloat(p.listeFiat);
    rs.addFloat(p.netMaliyet);
    rs.addFloat(p.kdvNetMaliyet);
    const QByteArrayView temin = st.utf8(2);
    // Warehouse d starts at column 10 + 4d: warehouse 2 reads columns 18 to 21.
    for (int d = 0; d < 3; ++d) {
        const int c = 10 + d * 4;
        const char *s = CatalogueSearch::stockStatus(st.real(c), st.real(c + 1), st.real(c + 2), st.real(c + 3), temin);
        rs.addText(s, int(qstrlen(s)));
    }
    // Values are added in the order of setColumns: TSTOKDURUM from column 8, then columns 3, 4, 5
    // and 6, IMG from column 9 and UYARI from column 7.
    rs.addInt(st.integer(8) ? 1 : 0);
    rs.addInt(st.integer(3));
    // ISK_KISIT is read as a real and truncated to an integer.
    rs.addInt(qint64(st.real(4)));
    rs.addText(st.text(5));
    rs.addInt(st.integer(6));
    rs.addInt(st.integer(9) ? 1 : 0);
    rs.addText(st.text(7));
    rs.endRow();
    return rs;
}

RecordSet tedarikciStokAciklama(ProcContext &ctx)
{
    Stmt st(CatalogueSql::handleOf(ctx.db()),
        "SELECT T.MIKTAR, T.TESLIM_GUN, IFNULL(T.ACIKLAMA, ''), IFNULL(S.OLCU_BR1, '') FROM TB_TEDARIKCISTOK T"
        " LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = T.STOK_KODU WHERE T.STOK_KODU = ?");
    st.bind(1, ctx.str(u"STOKKODU"));
    RecordSet rs;
    rs.setColumns({QStringLiteral("ACIKLAMA")});
    // A product without a supplier row gives the column and no rows.
    if (!st.step())
        return rs;
    const double miktar = st.real(0);
    const qint64 gun = st.integer(1);
    QString text;
    // A salesman sees the quantity and unit ("Fabrika stoğu: <quantity> <unit>"); anyone else only
    // sees whether there is stock.
    if (miktar <= 0)
        text = QStringLiteral("Ürün fabrika stoğunda yok.");
    else if (ctx.boolean(u"PLASIYERMI"))
        text = QStringLiteral("Fabrika stoğu: %1 %2").arg(FloatToStr(miktar), st.text(3));
    else
        text = QStringLiteral("Ürün fabrika stoğunda var.");
    // Delivery days are added only when there is stock and a positive day count.
    if (miktar > 0 && gun > 0)
        text += QStringLiteral(" Teslim süresi %1 gün.").arg(gun);
    // A non-empty trimmed note is appended after one space.
    if (const QString note = st.text(2).trimmed(); !note.isEmpty())
        text += u' ' + note;
    rs.addText(text);
    rs.endRow();
    return rs;
}

} // namespace

void registerCatalogueProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_Marka"),
        [](ProcContext &ctx) { return rows(ctx, "SELECT MARKA FROM TB_MARKA WHERE AKTIF = 1 ORDER BY SIRA, MARKA"); });
    registry.registerProc(QStringLiteral("ap_AracMarka"),
        [](ProcContext &ctx) { return rows(ctx, "SELECT ARAC_MARKA FROM TB_ARACMARKA ORDER BY SIRA, ARAC_MARKA"); });
    // GROUP BY removes duplicate model names for a make.
    registry.registerProc(QStringLiteral("ap_AracModel"), [](ProcContext &ctx) {
        return rows(ctx,
            "SELECT ARAC_MODEL FROM TB_ARACMODEL WHERE ARAC_MARKA = ? GROUP BY ARAC_MODEL ORDER BY ARAC_MODEL",
            {ctx.str(u"MARKA").trimmed()});
    });
    registry.registerProc(QStringLiteral("ap_AnaKategori"), [](ProcContext &ctx) {
        return rows(ctx, "SELECT GRUP_KODU, GRUP_ADI FROM TB_STOKGRUP ORDER BY SIRA, GRUP_KODU");
    });
    // The ESCAPE clause lets a caller match a literal % or _ by prefixing it with a backslash.
    registry.registerProc(QStringLiteral("ap_AltKategori"), [](ProcContext &ctx) {
        // KOD is the main category followed by "%"
        return rows(ctx,
            "SELECT ALTGRUP_KODU, ALTGRUP_ADI FROM TB_STOKALTGRUP WHERE ALTGRUP_KODU LIKE ? ESCAPE '\\'"
            " ORDER BY GRUP_KODU, SIRA, ALTGRUP_KODU",
            {ctx.str(u"KOD").trimmed()});
    });
    // Second-level sub-categories are the distinct non-empty KOD_2 values of products, with the
    // code doubled as its description.
    registry.registerProc(QStringLiteral("ap_AltKategori2"), [](ProcContext &ctx) {
        return rows(ctx,
            "SELECT KOD_2 AS KOD, KOD_2 AS ACIKLAMA FROM TB_STOKSABIT WHERE IFNULL(KOD_2, '') <> ''"
            " GROUP BY KOD_2 ORDER BY KOD_2");
    });
    registry.registerProc(QStringLiteral("ap_Liste"),
        [](ProcContext &ctx) { return CatalogueSearch::run(ctx.db(), searchRequest(ctx, false)); });
    registry.registerProc(QStringLiteral("ap_ListeNew"),
        [](ProcContext &ctx) { return CatalogueSearch::run(ctx.db(), searchRequest(ctx, true)); });
    // The trimmed code goes through CatalogueSql::unmapTurkishLetters before it is matched.
    registry.registerProc(QStringLiteral("ap_GetStokOEM"), [](ProcContext &ctx) {
        return rows(ctx, "SELECT OEM_NO AS BILGI FROM TB_STOKOEM WHERE STOK_KODU = ? ORDER BY OEM_NO",
            {CatalogueSql::unmapTurkishLetters(ctx.str(u"STOKKODU").trimmed())});
    });
    // A product whose note is NULL or empty gives no rows.
    registry.registerProc(QStringLiteral("ap_GetStokBilgi"), [](ProcContext &ctx) {
        return rows(ctx, "SELECT STOK_NOTU FROM TB_STOKSABIT WHERE STOK_KODU = ? AND IFNULL(STOK_NOTU, '') <> ''",
            {ctx.str(u"STOKKODU")});
    });
    registry.registerProc(QStringLiteral("ap_TedarikciStokAciklama"), tedarikciStokAciklama);
    registry.registerProc(QStringLiteral("ap_StokBilgiGetir"), stokBilgiGetir);
}
