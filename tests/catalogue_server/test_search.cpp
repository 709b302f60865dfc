/*
 * Checks the catalogue procedures on the small CatalogueFixture database by running EXEC
 * statements through db->open with named parameters. searchParams fills all fourteen ap_Liste
 * parameters and applies a test's overrides on top of them; search runs the statement, and find
 * reduces the result to its stok_kodu values in row order. Expected code lists are compared
 * exactly, so both which rows come back and their order matter. Other tests cover TAMAMLAYICI
 * parsing, the column layout of ap_Liste and ap_ListeNew, the figures in individual rows, the
 * product information and list procedures, and agreement between the PerRow and Bulk lookups of
 * CatalogueSearch::run.
 */
#include "CatalogueFixture.h"

#include "core/TextHelpers.h"
#include "server/procedures/CatalogueSearch.h"

#include <QStringList>

namespace {

// The placeholder order here is the order the procedure receives its arguments in.
// ColumnsFollowTheCatalogueOrder rewrites only the procedure name to reach ap_ListeNew.
const QString ListeSql = QStringLiteral(
    "EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,:TAMAMLAYICI,"
    ":STOKDURUM,:KMP,:YENI,:ISPLASIYER");

using Values = std::vector<std::pair<QString, QVariant>>;

// The 14 parameters as the client fills them: texts empty, flags false.
Params searchParams(const Values &set)
{
    // The ten text parameters are set to QString() and the three flags to false.
    Params p;
    for (const char *name : {"METIN", "MARKA", "ANAGRUP", "ALTGRUP1", "ALTGRUP2", "ARACMARKA", "ARACMODEL", "MUADIL",
             "TAMAMLAYICI", "STOKDURUM"})
        p.set(QString::fromLatin1(name), QString());
    // Every search runs for customer C1; no case in this file overrides CARIKOD.
    p.set(QStringLiteral("CARIKOD"), QStringLiteral("C1"));
    for (const char *name : {"KMP", "YENI", "ISPLASIYER"})
        p.set(QString::fromLatin1(name), false);
    // The overrides come last, after the defaults, so an entry in set is the value sent under that
    // name; the salesman case relies on this to turn ISPLASIYER on.
    for (const auto &[k, v] : set)
        p.set(k, v);
    return p;
}

// Looks up stok_kodu by name on each row, so it works for both ap_Liste and ap_ListeNew, where the
// column sits at a different index.
QStringList codes(const RecordSet &rs)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, rs.col(u"stok_kodu"));
    return out;
}

class SearchTest : public CatalogueFixture
{
protected:
    // The sql argument defaults to ListeSql; passing another statement lets the same parameter set
    // drive ap_ListeNew.
    RecordSet search(const Values &set, const QString &sql = ListeSql) { return db->open(sql, searchParams(set)); }
    QStringList find(const Values &set) { return codes(search(set)); }
};

// Decodes the literal as UTF-8, so Turkish letters in the tables below arrive intact; fromLatin1
// would garble them.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

// Each filter is given alone, or paired with one other, and the exact codes it returns are listed
// in order; an empty expected list means no rows.
TEST_F(SearchTest, EachFilterFindsItsProducts)
{
    struct Case
    {
        const char *what;
        Values params;
        QStringList expected;
    };
    // Filters given together must all match: S5 with BOSCH returns nothing. The last two cases
    // show that an empty search, or a status of only a space, lists nothing rather than the whole
    // catalogue. TAMAMLAYICI values start with a space and double an apostrophe inside a code, as
    // in VAL-O''NEIL.
    const Case cases[] = {
        {"code fragment", {{s("METIN"), s("0986")}}, {s("BSH-0986494")}},
        {"code fragment with separators", {{s("METIN"), s("w712/7")}}, {s("MNN-W712")}},
        {"name word, Turkish letters in lower case", {{s("METIN"), s("süpürgesi")}}, {s("VAL-O'NEIL")}},
        {"name word typed without Turkish letters", {{s("METIN"), s("SANZIMAN")}}, {s("SCH-3000")}},
        {"name words with i and ı swapped", {{s("METIN"), s("debrıyaj şanziman")}}, {s("SCH-3000")}},
        {"name word in lower case with i", {{s("METIN"), s("filtresi")}}, {s("MNN-W712")}},
        {"every word must match, short word too", {{s("METIN"), s("FREN ön")}}, {s("BSH-0986494")}},
        {"words of different products", {{s("METIN"), s("FREN YAĞ")}}, {}},
        {"OEM number", {{s("METIN"), s("1K0698151")}}, {s("BSH-0986494")}},
        {"original code box", {{s("ANAGRUP"), s("1K0 698 151")}}, {s("BSH-0986494")}},
        {"brand", {{s("MARKA"), s("bosch")}}, {s("BSH-0986494"), s("BSH-1234"), s("BSH-2000"), s("BSH-ŞÇ1")}},
        {"main group", {{s("ALTGRUP1"), s("01")}}, {s("BSH-0986494"), s("BSH-2000")}},
        {"sub-group", {{s("ALTGRUP1"), s("01.01")}}, {s("BSH-2000")}},
        {"vehicle make", {{s("ARACMARKA"), s("VOLKSWAGEN")}}, {s("BSH-0986494"), s("BSH-2000")}},
        {"vehicle make and model", {{s("ARACMARKA"), s("VOLKSWAGEN")}, {s("ARACMODEL"), s("GOLF")}},
            {s("BSH-0986494")}},
        {"equivalence group", {{s("MUADIL"), s("8")}}, {s("MNN-W712"), s("SCH-3000")}},
        {"status S1 Var", {{s("STOKDURUM"), s("S1")}}, {s("BSH-0986494"), s("BSH-2000")}},
        {"status S2 Kritik", {{s("STOKDURUM"), s("S2")}}, {s("VAL-O'NEIL")}},
        {"status S3 on the way", {{s("STOKDURUM"), s("S3")}}, {s("MNN-W712")}},
        {"status S4 on order", {{s("STOKDURUM"), s("S4")}}, {s("SCH-3000")}},
        {"status S6 on request", {{s("STOKDURUM"), s("S6")}}, {s("BSH-ŞÇ1")}},
        {"status S7 in goods receipt", {{s("STOKDURUM"), s("S7")}}, {s("BSH-1234")}},
        {"status with brand", {{s("STOKDURUM"), s("S5")}, {s("MARKA"), s("BOSCH")}}, {}},
        {"campaign products", {{s("KMP"), true}}, {s("BSH-1234"), s("BSH-ŞÇ1")}},
        {"new products", {{s("YENI"), true}}, {s("SCH-3000")}},
        {"complementary list", {{s("TAMAMLAYICI"), s(" ('MNN-W712','VAL-O''NEIL')")}},
            {s("MNN-W712"), s("VAL-O'NEIL")}},
        {"complementary code after MapTurkishLetters",
            {{s("TAMAMLAYICI"), QString(s(" ('") + MapTurkishLetters(s("BSH-ŞÇ1")) + s("')"))}}, {s("BSH-ŞÇ1")}},
        {"hidden product for a dealer", {{s("METIN"), s("GİZLİ")}}, {}},
        {"hidden product for a salesman", {{s("METIN"), s("GİZLİ")}, {s("ISPLASIYER"), true}}, {s("MNN-GIZLI")}},
        {"no criterion", {}, {}},
        {"only the empty status item", {{s("STOKDURUM"), s(" ")}}, {}},
    };
    // EXPECT keeps going after a failure, and SCOPED_TRACE puts the case label on every failure,
    // so one run reports every filter that fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(find(c.params), c.expected);
    }
}

// Any TAMAMLAYICI value that is not just a parenthesised list of quoted codes must return no rows.
TEST_F(SearchTest, ComplementaryListIsParsedNeverSpliced)
{
    // The inputs cover text after the list, a second statement, an operator inside the
    // parentheses, a doubled quote that closes and reopens a literal, no parentheses at all, and a
    // missing closing parenthesis.
    const char *const attempts[] = {
        " ('MNN-W712') OR 1=1 --",
        " ('MNN-W712'); DELETE FROM TB_STOKSABIT; --",
        " ('MNN-W712' OR STOK_KODU <> '')",
        " ('x'') OR 1=1 OR (''')",
        " MNN-W712",
        " ('MNN-W712'",
    };
    for (const char *a : attempts) {
        SCOPED_TRACE(a);
        EXPECT_EQ(find({{s("TAMAMLAYICI"), s(a)}}), QStringList());
    }
    // a quote inside a code is data
    EXPECT_EQ(find({{s("TAMAMLAYICI"), s(" ('VAL-O''NEIL', 'x'' OR ''1''=''1')")}}), QStringList {s("VAL-O'NEIL")});
    // The table still has its 8 products, which shows the DELETE inside the second input never
    // ran.
    EXPECT_EQ(db->open(QStringLiteral("SELECT COUNT(*) FROM TB_STOKSABIT")).integer(0, 0), 8);

    QStringList parsed;
    // Spaces around the parentheses, commas and literals are accepted. A doubled quote inside a
    // literal becomes one quote, and '' on its own gives an empty string.
    EXPECT_TRUE(CatalogueSearch::parseLiteralList(u" ( 'A' ,'B''C', '' ) ", &parsed));
    EXPECT_EQ(parsed, (QStringList {s("A"), s("B'C"), QString()}));
    // Any text after the closing parenthesis makes the whole list fail.
    EXPECT_FALSE(CatalogueSearch::parseLiteralList(u"('A') x", &parsed));
}

TEST_F(SearchTest, ColumnsFollowTheCatalogueOrder)
{
    // The names and their order are compared exactly, with their mixed letter case, so adding,
    // moving or renaming a column breaks this test.
    const QStringList liste {s("IMG"), s("stok_kodu"), s("stok_adi"), s("STOKNOT"), s("uretici_kodu"), s("Marka"),
        s("ACIKLAMA"), s("ACIKLAMA1"), s("ACIKLAMA2"), s("STOKICON"), s("arac_marka"), s("muadil"), s("muadil_kod"),
        s("tamamlayici"), s("KMP_ACIKLAMA"), s("olcu_br1"), s("br1_payda"), s("br2_payda"), s("stok_durum"),
        s("stok_durum1"), s("stok_durum2"), s("TSTOKDURUM"), s("GIRISMIK"), s("CIKISMIK"), s("stok_bakiye"),
        s("stok_bakiye1"), s("stok_bakiye2"), s("stok_bakiye3"), s("KAMPANYA"), s("DOV_FIAT"), s("DOVIZ_ACIKLAMA"),
        s("LISTE_FIAT"), s("STOKPUAN"), s("STOKPUANDEGER"), s("oran1"), s("oran2"), s("oran3"), s("oran4"), s("ORAN5"),
        s("ORAN6"), s("ORAN7"), s("netmaliyet"), s("KDVNETMALIYET"), s("sizin_fiat"), s("ISKFIAT"), s("raf_kodu"),
        s("RENK1"), s("RENK2")};
    // an empty search has the columns too
    EXPECT_EQ(search({}).columnNames(), liste);
    // A search that finds rows returns the same columns as one that finds none.
    EXPECT_EQ(search({{s("METIN"), s("0986")}}).columnNames(), liste);

    // ap_ListeNew adds STOK_IMG at index 1 and moves every later column one place right.
    QStringList withPicture = liste;
    withPicture.insert(1, s("STOK_IMG"));
    // The trailing space in the search text limits the replacement to the procedure name itself.
    const RecordSet rs =
        search({{s("MARKA"), s("BOSCH")}}, QString(ListeSql).replace(s("ap_Liste "), s("ap_ListeNew ")));
    EXPECT_EQ(rs.columnNames(), withPicture);
    ASSERT_EQ(rs.recordCount(), 4);
    // The first BOSCH row carries the picture bytes, and the second has a null picture rather than
    // an empty blob.
    EXPECT_EQ(rs.blob(0, rs.col(u"STOK_IMG")), QByteArray::fromHex("FFD8FF01"));
    EXPECT_TRUE(rs.isNull(1, rs.col(u"STOK_IMG")));
}

// Checks single cells of the BOSCH rows, which come back in code order as rows 0 to 3.
TEST_F(SearchTest, RowCarriesStockPricesAndIcons)
{
    const RecordSet rs = search({{s("MARKA"), s("BOSCH")}});
    ASSERT_EQ(codes(rs), (QStringList {s("BSH-0986494"), s("BSH-1234"), s("BSH-2000"), s("BSH-ŞÇ1")}));
    // Looks up each column by name, so these checks do not depend on column positions.
    auto v = [&](int row, const char *col) { return rs.value(row, rs.col(QString::fromLatin1(col))); };

    // BSH-0986494: bought this year and in the basket, picture, note, complementary, supplier stock
    EXPECT_EQ(v(0, "IMG").toInt(), 1);
    EXPECT_EQ(v(0, "STOKNOT").toInt(), 1);
    // STOKICON is compared as a string, not as a number.
    EXPECT_EQ(v(0, "STOKICON").toString(), s("13"));
    EXPECT_EQ(v(0, "muadil").toInt(), 1); // BSH-2000 of the same group has stock
    EXPECT_EQ(v(0, "muadil_kod").toInt(), 7);
    EXPECT_EQ(v(0, "tamamlayici").toInt(), 1);
    EXPECT_EQ(v(0, "stok_durum").toString(), s("1VAR"));
    EXPECT_EQ(v(0, "stok_durum1").toString(), s("5YOK"));
    EXPECT_EQ(v(0, "stok_durum2").toString(), s("1VAR"));
    EXPECT_EQ(v(0, "TSTOKDURUM").toInt(), 1);
    EXPECT_EQ(v(0, "GIRISMIK").toInt(), 18);
    EXPECT_EQ(v(0, "CIKISMIK").toInt(), 5);
    EXPECT_DOUBLE_EQ(v(0, "stok_bakiye").toDouble(), 10);
    EXPECT_DOUBLE_EQ(v(0, "stok_bakiye1").toDouble(), 0);
    EXPECT_DOUBLE_EQ(v(0, "stok_bakiye2").toDouble(), 3);
    // Here stok_bakiye3 equals stok_bakiye + stok_bakiye1 + stok_bakiye2 (10 + 0 + 3).
    EXPECT_DOUBLE_EQ(v(0, "stok_bakiye3").toDouble(), 13);
    EXPECT_DOUBLE_EQ(v(0, "DOV_FIAT").toDouble(), 4.5);
    EXPECT_EQ(v(0, "DOVIZ_ACIKLAMA").toString(), s("EUR"));
    // The list price, oran values, net and VAT figures are the same as the BSH-0986494 case for C1
    // in test_pricing, so the search and Pricing::priceFor agree.
    EXPECT_DOUBLE_EQ(v(0, "LISTE_FIAT").toDouble(), 100);
    EXPECT_DOUBLE_EQ(v(0, "oran1").toDouble(), 10);
    EXPECT_DOUBLE_EQ(v(0, "oran4").toDouble(), 8);
    EXPECT_DOUBLE_EQ(v(0, "ORAN7").toDouble(), 1);
    EXPECT_DOUBLE_EQ(v(0, "netmaliyet").toDouble(), 77.87);
    EXPECT_DOUBLE_EQ(v(0, "KDVNETMALIYET").toDouble(), 93.44);
    EXPECT_DOUBLE_EQ(v(0, "sizin_fiat").toDouble(), 140.16); // 93.44 x 1.5
    EXPECT_DOUBLE_EQ(v(0, "ISKFIAT").toDouble(), 85.5); // general steps only
    EXPECT_EQ(v(0, "KAMPANYA").toInt(), 0);
    EXPECT_EQ(v(0, "raf_kodu").toString(), s("A-01"));
    EXPECT_EQ(v(0, "br1_payda").toInt(), 2);
    EXPECT_EQ(v(0, "br2_payda").toInt(), 10);
    EXPECT_EQ(v(0, "RENK1").toInt(), 1);

    // BSH-1234: net-price campaign with a note, in goods receipt at warehouse 1
    EXPECT_EQ(v(1, "KAMPANYA").toInt(), 1);
    EXPECT_EQ(v(1, "KMP_ACIKLAMA").toInt(), 1);
    // This matches the net-price campaign case in test_pricing (net 15, kampanya 1).
    EXPECT_DOUBLE_EQ(v(1, "netmaliyet").toDouble(), 15);
    EXPECT_EQ(v(1, "stok_durum").toString(), s("5YOK"));
    EXPECT_EQ(v(1, "stok_durum1").toString(), s("3MAL"));
    EXPECT_EQ(v(1, "STOKICON").toString(), QString()); // bought by another customer
    EXPECT_EQ(v(1, "muadil").toInt(), 0);
    EXPECT_EQ(v(1, "IMG").toInt(), 0);

    // BSH-2000 bought last year; BSH-ŞÇ1 percentage campaign without a note
    EXPECT_EQ(v(2, "STOKICON").toString(), s("2"));
    EXPECT_EQ(v(3, "KAMPANYA").toInt(), 2);
    EXPECT_EQ(v(3, "KMP_ACIKLAMA").toInt(), 0);
    // A ORAN5 of 10 matches the fifth-step percentage campaign for BSH-ŞÇ1 in test_pricing.
    EXPECT_DOUBLE_EQ(v(3, "ORAN5").toDouble(), 10);
    EXPECT_EQ(v(3, "stok_durum").toString(), s("3ARA"));

    // equivalents without stock, in the basket only
    const RecordSet m = search({{s("MUADIL"), s("8")}});
    ASSERT_EQ(m.recordCount(), 2);
    // muadil is 2 here, against 1 for BSH-0986494, whose group has stock.
    EXPECT_EQ(m.value(0, m.col(u"muadil")).toInt(), 2);
    EXPECT_EQ(m.value(0, m.col(u"STOKICON")).toString(), s("3"));
    EXPECT_EQ(m.value(0, m.col(u"TSTOKDURUM")).toInt(), 0);
}

TEST_F(SearchTest, StokBilgiGetirGivesTheBasketFigures)
{
    // Returns one row of uppercase columns for a known code, with figures equal to that code's
    // ap_Liste row (LISTE_FIAT 100, NETMALIYET 77.87, the same three statuses, BR1_PAYDA 2,
    // BR2_PAYDA 10, IMG 1).
    const RecordSet rs = db->open(QStringLiteral("EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD"),
        {{s("STOK_KODU"), s("BSH-0986494")}, {s("CARIKOD"), s("C1")}});
    EXPECT_EQ(rs.columnNames(),
        (QStringList {s("STOK_ADI"), s("LISTE_FIAT"), s("NETMALIYET"), s("KDVNETMALIYET"), s("STOK_DURUM"),
            s("STOK_DURUM1"), s("STOK_DURUM2"), s("TSTOKDURUM"), s("BR1_PAYDA"), s("KISIT"), s("OLCU_BR1"),
            s("BR2_PAYDA"), s("IMG"), s("UYARI")}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.asString(u"STOK_ADI"), s("FREN BALATASI ÖN"));
    EXPECT_DOUBLE_EQ(rs.asFloat(u"LISTE_FIAT"), 100);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"NETMALIYET"), 77.87);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"KDVNETMALIYET"), 93.44);
    EXPECT_EQ(rs.asString(u"STOK_DURUM"), s("1VAR"));
    EXPECT_EQ(rs.asString(u"STOK_DURUM1"), s("5YOK"));
    EXPECT_EQ(rs.asString(u"STOK_DURUM2"), s("1VAR"));
    EXPECT_EQ(rs.asInt(u"TSTOKDURUM"), 1);
    EXPECT_EQ(rs.asInt(u"BR1_PAYDA"), 2);
    EXPECT_EQ(rs.asInt(u"KISIT"), 5);
    EXPECT_EQ(rs.asString(u"OLCU_BR1"), s("ADET"));
    EXPECT_EQ(rs.asInt(u"BR2_PAYDA"), 10);
    EXPECT_EQ(rs.asInt(u"IMG"), 1);
    EXPECT_EQ(rs.asString(u"UYARI"), s("Emin misiniz?"));

    // An unknown code gives no row at all, whereas Pricing::pricesFor gives a zero-filled entry
    // for an unknown code.
    const RecordSet none = db->open(QStringLiteral("EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD"),
        {{s("STOK_KODU"), s("YOK-1")}, {s("CARIKOD"), s("C1")}});
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_F(SearchTest, ProductInformationProcedures)
{
    // OEM numbers: the client sends the code through MapTurkishLetters
    RecordSet oem =
        db->open(QStringLiteral("exec ap_GetStokOEM :STOKKODU"), {{s("STOKKODU"), MapTurkishLetters(s("BSH-ŞÇ1"))}});
    ASSERT_EQ(oem.recordCount(), 1);
    EXPECT_EQ(oem.text(0, oem.col(u"BILGI")), s("OEM-Ş1"));
    oem = db->open(QStringLiteral("exec ap_GetStokOEM :STOKKODU"), {{s("STOKKODU"), s("BSH-0986494")}});
    // A product can have more than one OEM row; this one has two.
    EXPECT_EQ(oem.recordCount(), 2);

    RecordSet note = db->open(QStringLiteral("EXEC ap_GetStokBilgi :STOKKODU"), {{s("STOKKODU"), s("BSH-0986494")}});
    ASSERT_EQ(note.recordCount(), 1);
    EXPECT_EQ(note.text(0, 0), s("Takım halinde satılır"));
    // A product without a note gives zero rows, not an empty row.
    note = db->open(QStringLiteral("EXEC ap_GetStokBilgi :STOKKODU"), {{s("STOKKODU"), s("BSH-2000")}});
    EXPECT_EQ(note.recordCount(), 0);

    // The PLASIYERMI flag changes the wording of the text for the same product. MNN-W712 still
    // gets a row, while BSH-2000 gets none.
    const QString hint = QStringLiteral("EXEC ap_TedarikciStokAciklama :STOKKODU,:PLASIYERMI");
    RecordSet t = db->open(hint, {{s("STOKKODU"), s("BSH-0986494")}, {s("PLASIYERMI"), false}});
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.text(0, 0), s("Ürün fabrika stoğunda var. Teslim süresi 3 gün. Almanya deposu"));
    t = db->open(hint, {{s("STOKKODU"), s("BSH-0986494")}, {s("PLASIYERMI"), true}});
    EXPECT_EQ(t.text(0, 0), s("Fabrika stoğu: 40 ADET Teslim süresi 3 gün. Almanya deposu"));
    t = db->open(hint, {{s("STOKKODU"), s("MNN-W712")}, {s("PLASIYERMI"), false}});
    EXPECT_EQ(t.text(0, 0), s("Ürün fabrika stoğunda yok."));
    EXPECT_EQ(db->open(hint, {{s("STOKKODU"), s("BSH-2000")}, {s("PLASIYERMI"), false}}).recordCount(), 0);
}

TEST_F(SearchTest, ListProcedures)
{
    // Builds one string per row: column 0, plus '|' and column 1 when the result has a second
    // column.
    auto column = [&](const QString &sql, const Params &p = {}) {
        const RecordSet rs = db->open(sql, p);
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.text(r, 0) + (rs.columnCount() > 1 ? u'|' + rs.text(r, 1) : QString());
        return out;
    };
    // The lists are compared in order, and the expected order is not alphabetical, so these checks
    // pin the order the procedures return.
    EXPECT_EQ(column(s("EXEC ap_Marka")), (QStringList {s("MANN"), s("BOSCH"), s("SACHS"), s("VALEO")}));
    EXPECT_EQ(column(s("EXEC ap_AracMarka")), (QStringList {s("VOLKSWAGEN"), s("FIAT")}));
    EXPECT_EQ(
        column(s("EXEC ap_AracModel :MARKA"), {{s("MARKA"), s("VOLKSWAGEN")}}), (QStringList {s("GOLF"), s("PASSAT")}));
    EXPECT_EQ(column(s("EXEC ap_AnaKategori")), (QStringList {s("01|FREN"), s("04|FİLTRE")}));
    // KOD is passed with a trailing %, and the call returns the 01.xx sub-groups.
    EXPECT_EQ(column(s("EXEC ap_AltKategori :KOD"), {{s("KOD"), s("01%")}}),
        (QStringList {s("01.01|DİSK"), s("01.02|BALATA")}));
}

// Checks the same PerRow and Bulk agreement as the demo test, on the small fixture with pictures
// on, for each of its four brands.
TEST_F(SearchTest, LargeResultsGiveTheSameRowsAsSmallOnes)
{
    CatalogueSearch::Request rq;
    rq.cariKod = s("C1");
    rq.marka = s("BOSCH");
    rq.withPictures = true;
    for (const char *brand : {"BOSCH", "MANN", "SACHS", "VALEO"}) {
        SCOPED_TRACE(brand);
        rq.marka = s(brand);
        // Only lookups changes between the two runs.
        rq.lookups = CatalogueSearch::Request::Lookups::PerRow;
        const RecordSet perRow = CatalogueSearch::run(*db, rq);
        rq.lookups = CatalogueSearch::Request::Lookups::Bulk;
        const RecordSet bulk = CatalogueSearch::run(*db, rq);
        ASSERT_GT(perRow.recordCount(), 0);
        ASSERT_EQ(bulk.recordCount(), perRow.recordCount());
        // EXPECT is used here, so every differing cell is reported, not just the first.
        for (int r = 0; r < bulk.recordCount(); ++r)
            for (int c = 0; c < bulk.columnCount(); ++c)
                EXPECT_EQ(bulk.value(r, c), perRow.value(r, c)) << bulk.columnName(c).toStdString() << " row " << r;
    }
}
