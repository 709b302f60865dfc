// Basket and order procedures of the embedded server, against a real schema file.

#include "db/DbError.h"
#include "server/EmbeddedDb.h"
#include "server/Procedures.h"
#include "server/demo/DemoData.h"
#include "server/procedures/Pricing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Customer C1 has condition K10 (general step 10 %); C2 and C3 have none.
// Products: P1 100.00 (VAT 20), P2 33.33 (VAT 10), P3 250.00 (VAT 20), P4 80.00 (VAT 20).
// Basket of C1:
//   L1 P1 x3, dealer terminal 1, ticked              net 90.00  -> 270.00
//   L2 P2 x7, dealer terminal 1, ticked, cep 5 %     net 28.50  -> 199.50
//   L3 P3 x2, salesman PLS01 terminal 2, ticked, special price 200.00 -> 400.00
//   L4 P4 x5, dealer terminal 1, not ticked
class BasketServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The database lives in the temporary directory, so every test starts from a fresh file
        // and the concurrency tests can open more connections to the same path.
        file = dir.filePath(QStringLiteral("basket.db"));
        db = EmbeddedDb::openOrCreate(file, QStringLiteral("test"));
        // Settings row: branch '1' with warehouse 0 and name MERKEZ; the virtual POS flag is on
        // here, and PaymentFirstAndPaymentRequest turns it off to check that redirection depends
        // on it.
        run("INSERT INTO tb_ayarlar (SUBE_KODU, DEPO_KODU, SUBE_ADI, SANALPOS_ISACTIVE) VALUES ('1', 0, 'MERKEZ', 1)");
        // Branch '2' maps to warehouse 5; orderParams sends branch 2 and warehouse 5, so ordered
        // lines read stock from warehouse 5, where no product has a balance.
        run("INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES ('2', 5, 'ANKARA DEPO')");
        run("INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA, ISK1) VALUES ('K10', 'On', 10)");
        // C1's 30 in VADE_GUNU is what the order header's vade must carry; its K10 condition
        // supplies the 10 % step that ORAN1 and isk1 show.
        run("INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, IL, ILCE, KOSUL_KODU, PLASIYER_KODU, VADE_GUNU) VALUES"
            " ('C1', 'BİRİNCİ OTO', 'İSTANBUL', 'KARTAL', 'K10', 'S01', 30),"
            " ('C2', 'İKİNCİ OTO', 'ANKARA', 'ÇANKAYA', '', 'S01', 0),"
            " ('C3', 'ÜÇÜNCÜ OTO', 'İZMİR', 'BORNOVA', '', 'S01', 0)");
        // Only C3 needs payment before ordering, which is why ap_OdemeyeYonlendir redirects C3 and
        // not C1.
        run("UPDATE tb_carisabit SET POS_ZORUNLU = 1 WHERE CARI_KOD = 'C3'");
        // Login PLS01 belongs to salesman S01; ap_SepetCariDegisim is called with the login while
        // the basket line stores S01.
        run("INSERT INTO tb_plasiyer (plasiyer_giris_kodu, PLASIYER_KODU, PLASIYER_ADI, sifre) VALUES ('PLS01', 'S01', 'SATICI', '')");
        run("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, KULL1S, LISTE_FIAT, KDV_ORANI) VALUES"
            " ('P1', 'FREN BALATASI', 'U-1', 'DORUKFREN', 'A-01', 100, 20),"
            " ('P2', 'YAĞ FİLTRESİ', 'U-2', 'KUZEYFILTER', 'A-02', 33.33, 10),"
            " ('P3', 'AMORTİSÖR', 'U-3', 'YAYSAN', 'B-01', 250, 20),"
            " ('P4', 'BUJİ', 'U-4', 'ATES', 'B-02', 80, 20)");
        // P1 has 10 in warehouse 0 and 1 in warehouse 1, so the summed balance STOK_BAKIYE3 comes
        // to 11; P2 and P4 have no warehouse rows at all.
        run("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, ASGARI_MIKTAR) VALUES"
            " ('P1', 0, 10, 2), ('P1', 1, 1, 5), ('P3', 0, 4, 1)");
        // The supplier row for P1 is what the basket grid reads as TSTOKDURUM = 1.
        run("INSERT INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR) VALUES ('P1', 100)");
        // The document row for P1 gives the IMG = 1 that the first basket line shows.
        run("INSERT INTO TBLEVRAK (KOD, DOSYAADI) VALUES ('P1', 'P1.PNG')");
        // L1 to L4 of the basket in the class comment; arguments run customer, product, quantity,
        // salesman flag, salesman, terminal, cep discount, special price, tick, writer.
        addLine("C1", "P1", 3, "H", "", 1, 0, 0, 1, "C1");
        addLine("C1", "P2", 7, "H", "", 1, 5, 0, 1, "C1");
        addLine("C1", "P3", 2, "E", "S01", 2, 0, 200, 1, "S01");
        addLine("C1", "P4", 5, "H", "", 1, 0, 0, 0, "C1");
    }

    // Runs fixed SQL on the fixture's own connection, with no parameters.
    void run(const char *sql) { db->execute(QString::fromUtf8(sql)); }

    // Inserts one basket line with every value bound, on the fixture connection unless another Db
    // is passed, and returns its inckeyno.
    qint64 addLine(const char *cari, const char *stok, double miktar, const char *plsMi, const char *pls, int term,
        double cep, double ozel, int onay, const char *kayit, Db *on = nullptr)
    {
        // The optional connection lets a line be added through a different Db than the fixture's.
        Db &d = on ? *on : *db;
        d.execute(
            QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no,"
                           " cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay) VALUES (:C, :S, :M, :PM, :P, :T, :CEP,"
                           " :K, '', :O, :ON)"),
            {{QStringLiteral("C"), QString::fromUtf8(cari)}, {QStringLiteral("S"), QString::fromUtf8(stok)},
                {QStringLiteral("M"), miktar}, {QStringLiteral("PM"), QString::fromUtf8(plsMi)},
                {QStringLiteral("P"), QString::fromUtf8(pls)}, {QStringLiteral("T"), term},
                {QStringLiteral("CEP"), cep}, {QStringLiteral("K"), QString::fromUtf8(kayit)},
                {QStringLiteral("O"), ozel}, {QStringLiteral("ON"), onay}});
        // The key is read back as the largest inckeyno, which is the new line only while no other
        // connection inserts between the two statements.
        return d.open(QStringLiteral("SELECT MAX(inckeyno) FROM tb_sepet")).integer64(0, 0);
    }

    // Returns the first column of the first row, or a null QVariant when the query gives no rows.
    QVariant scalar(const QString &sql, const Params &p = {}) { return scalarOn(*db, sql, p); }
    static QVariant scalarOn(Db &d, const QString &sql, const Params &p = {})
    {
        const RecordSet rs = d.open(sql, p);
        return rs.isEmpty() ? QVariant() : rs.value(0, 0);
    }

    // The line rows of ap_Sepet together with its four output totals.
    struct Basket
    {
        RecordSet rows;
        double brut = 0, satirIsk = 0, toplamIsk = 0, kdv = 0;
    };

    // Opens the basket the way the basket tab does: a procedure object with outputs.
    static Basket openBasket(
        Db &d, const char *cari, bool tumu, const char *plsMi = "H", const char *pls = "", int term = 1)
    {
        // Input and output names carry '@' here; the outputs are then read by name without it.
        ProcParams p;
        p.addIn(QStringLiteral("@CARIKOD"), QString::fromUtf8(cari))
            .addIn(QStringLiteral("@PLASIYERMI"), QString::fromUtf8(plsMi))
            .addIn(QStringLiteral("@PLASIYERKODU"), QString::fromUtf8(pls))
            .addIn(QStringLiteral("@TERMINALNO"), term)
            .addIn(QStringLiteral("@TUMU"), tumu)
            .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
            .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
            .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
            .addOut(QStringLiteral("@KDV"), QMetaType::Double);
        Basket b;
        // The result set holds the lines; the totals arrive only through the output parameters
        // filled by this call.
        b.rows = d.callProc(QStringLiteral("ap_Sepet"), p, 90);
        b.brut = p.value(u"BRUTTUTAR").toDouble();
        b.satirIsk = p.value(u"SATIRISK").toDouble();
        b.toplamIsk = p.value(u"TOPLAMISK").toDouble();
        b.kdv = p.value(u"KDV").toDouble();
        return b;
    }

    // Named parameters for ap_SiparisKaydetDepo; scope and terminal are the same as openBasket's,
    // so an order takes the lines that basket would show.
    static Params orderParams(const char *cari, bool tumu, const char *plsMi = "H", const char *pls = "", int term = 1)
    {
        // GONDERENID is the salesman code when one is given, otherwise the customer; shipping is
        // on and the order goes to branch 2, warehouse 5.
        return {{QStringLiteral("CARIKOD"), QString::fromUtf8(cari)},
            {QStringLiteral("PLASIYERMI"), QString::fromUtf8(plsMi)},
            {QStringLiteral("PLASIYERKODU"), QString::fromUtf8(pls)}, {QStringLiteral("TERMINALNO"), term},
            {QStringLiteral("TUMU"), tumu}, {QStringLiteral("SIPARISNOT"), QStringLiteral("Acil gönderilsin")},
            {QStringLiteral("SEVKTIPI"), QStringLiteral("BVAR")},
            {QStringLiteral("SEVKFIRMA"), QStringLiteral("KARGO")},
            {QStringLiteral("GONDERENID"), QString::fromUtf8(*pls ? pls : cari)}, {QStringLiteral("NAKLIYE"), true},
            {QStringLiteral("SUBEKODU"), QStringLiteral("2")}, {QStringLiteral("DEPOKODU"), 5}};
    }

    // Runs the order procedure through open, so its one-row result with the new order number comes
    // back.
    static RecordSet placeOrder(Db &d, const Params &p)
    {
        return d.open(QStringLiteral("EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,"
                                     ":SIPARISNOT,\n:SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU"),
            p);
    }

    // Counts rows of a table under a condition that is pasted into the SQL as text, so it is meant
    // only for the literals these tests pass.
    int count(const char *table, const char *where = "1 = 1")
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QString::fromUtf8(table), QString::fromUtf8(where)))
            .toInt();
    }

    // Declared before db, so members destroyed in reverse order close the database before the
    // directory is removed.
    QTemporaryDir dir;
    QString file;
    // Owned, so tests can reset it to close the fixture connection and later recreate it.
    std::unique_ptr<EmbeddedDb> db;
};

TEST_F(BasketServer, BasketTotalsFollowScopeTicksDiscountsAndSpecialPrice)
{
    struct Case
    {
        // Whole basket when true, only the caller's own lines when false.
        bool tumu;
        int rows;
        double brut, isk, kdv;
    };
    // user scope: L1 + L2 ticked (L4 shown, not counted); whole basket adds L3,
    // whose special price is its gross price, not a discount off the list
    const Case cases[] = {{false, 3, 533.31, 63.81, 73.95}, {true, 4, 933.31, 63.81, 153.95}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.tumu ? "Tüm Sepet" : "Kullanıcı Sepeti");
        // Same customer, scope changed only by the tumu flag; the default user is dealer, no
        // salesman, terminal 1.
        const Basket b = openBasket(*db, "C1", k.tumu);
        EXPECT_EQ(b.rows.recordCount(), k.rows);
        EXPECT_DOUBLE_EQ(b.brut, k.brut);
        EXPECT_DOUBLE_EQ(b.toplamIsk, k.isk);
        // With no basket-wide discount the line discounts and the total discount are the same
        // figure.
        EXPECT_DOUBLE_EQ(b.satirIsk, k.isk);
        EXPECT_DOUBLE_EQ(b.kdv, k.kdv);
    }

    // the line columns the grid reads
    const Basket b = openBasket(*db, "C1", true);
    const RecordSet &rs = b.rows;
    const QStringList expected {"INCKEYNO", "sp_onay", "stok_kodu", "STOK_ADI", "IMG", "sp_not", "sepet_kayit",
        "uretici_kodu", "kayit_zamani", "marka", "muadil", "muadil_kod", "miktar", "stok_durum", "stok_durum1",
        "stok_durum2", "stok_durum3", "TSTOKDURUM", "STOK_BAKIYE", "STOK_BAKIYE1", "STOK_BAKIYE2", "STOK_BAKIYE3",
        "olcu_br1", "Liste_fiat", "ORAN1", "ORAN2", "ORAN3", "ORAN4", "ORAN5", "ORAN6", "ORAN7", "cep_isk", "OZELFIYAT",
        "NETMALIYET", "KDVNETMALIYET", "NETTOPLAM", "KDVLINETTOPLAM", "raf_kodu", "KAMPANYA"};
    // The column list and its order are checked in full, so adding, renaming or reordering a
    // column of ap_Sepet fails here.
    EXPECT_EQ(rs.columnNames(), expected);
    ASSERT_EQ(rs.recordCount(), 4);
    // L1: picture, factory stock, states per warehouse
    EXPECT_EQ(rs.text(0, rs.col(u"stok_kodu")), u"P1");
    EXPECT_EQ(rs.integer(0, rs.col(u"IMG")), 1);
    EXPECT_EQ(rs.integer(0, rs.col(u"TSTOKDURUM")), 1);
    EXPECT_EQ(rs.text(0, rs.col(u"stok_durum")), u"1VAR");
    EXPECT_EQ(rs.text(0, rs.col(u"stok_durum1")), u"2KRT");
    EXPECT_EQ(rs.text(0, rs.col(u"stok_durum2")), u"5YOK");
    EXPECT_EQ(rs.text(0, rs.col(u"stok_durum3")), u"1VAR");
    // 10 in warehouse 0 plus 1 in warehouse 1.
    EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"STOK_BAKIYE3")), 11.0);
    // Lowercase stok_adi still finds STOK_ADI, so the col lookup here does not match case exactly.
    EXPECT_EQ(rs.text(0, rs.col(u"stok_adi")), u"FREN BALATASI");
    // L2: 33.33 - 10 % = 30.00, cep 5 % = 28.50; VAT 10 %
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"Liste_fiat")), 33.33);
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"ORAN1")), 10.0);
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"cep_isk")), 5.0);
    // 33.33 × 0.9 = 29.997 and × 0.95 = 28.497; the stored 28.50 shows the net price is rounded.
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"NETMALIYET")), 28.50);
    // 28.50 plus 10 % VAT is 31.35; for 7 pieces 199.50 net and 219.45 with VAT.
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"KDVNETMALIYET")), 31.35);
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"NETTOPLAM")), 199.50);
    EXPECT_DOUBLE_EQ(rs.real(1, rs.col(u"KDVLINETTOPLAM")), 219.45);
    // P2 has no warehouse rows, so its state names warehouse 5 with nothing in it.
    EXPECT_EQ(rs.text(1, rs.col(u"stok_durum")), u"5YOK");
    // L3: the special price replaces the discounted price
    EXPECT_DOUBLE_EQ(rs.real(2, rs.col(u"OZELFIYAT")), 200.0);
    // The special price 200 is taken as the net price instead of the list price 250 less steps.
    EXPECT_DOUBLE_EQ(rs.real(2, rs.col(u"NETMALIYET")), 200.0);
    EXPECT_EQ(rs.text(2, rs.col(u"sepet_kayit")), u"S01");
    EXPECT_EQ(rs.text(2, rs.col(u"raf_kodu")), u"B-01");

    // unticking everything leaves a grand total of 0
    run("UPDATE tb_sepet SET sp_onay = 0 WHERE cari_kodu = 'C1'");
    // Unticked lines are still listed, yet none of them counts toward the totals.
    const Basket none = openBasket(*db, "C1", true);
    EXPECT_EQ(none.rows.recordCount(), 4);
    // Only the grand total is checked, as gross less discount plus VAT.
    EXPECT_DOUBLE_EQ(none.brut - none.toplamIsk + none.kdv, 0.0);

    // an empty basket: no rows, zero totals
    const Basket empty = openBasket(*db, "C2", true);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_DOUBLE_EQ(empty.brut, 0.0);
    EXPECT_DOUBLE_EQ(empty.kdv, 0.0);
}

TEST_F(BasketServer, DeleteWholeBasketByScopeAndOneLine)
{
    // A ticked line for another customer on the same terminal, to show deletion keeps to the given
    // customer.
    addLine("C2", "P1", 1, "H", "", 1, 0, 0, 1, "C2");
    const Params user {{QStringLiteral("CARIKOD"), QStringLiteral("C1")},
        {QStringLiteral("PLASIYERMI"), QStringLiteral("H")}, {QStringLiteral("PLASIYERKODU"), QString()},
        {QStringLiteral("TERMINALNO"), 1}, {QStringLiteral("TUMU"), false}};
    // User scope deletes C1's dealer lines on terminal 1, the unticked L4 included, and keeps the
    // salesman's L3.
    db->execute(QStringLiteral("EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU"), user);
    // only the salesman's line of C1 is left, C2 untouched
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 1);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1' AND plasiyermi = 'E'"), 1);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2'"), 1);

    Params all = user;
    all.set(QStringLiteral("TUMU"), true);
    // Whole-basket scope removes every line of C1, whoever wrote it.
    db->execute(QStringLiteral("EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU"), all);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 0);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2'"), 1);

    // The key from addLine selects exactly this line for ap_SepetDeleteID.
    const qint64 key = addLine("C2", "P2", 1, "H", "", 1, 0, 0, 1, "C2");
    db->execute(QStringLiteral("EXEC ap_SepetDeleteID :KEY"), {{QStringLiteral("KEY"), key}});
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2'"), 1);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2' AND stok_kodu = 'P2'"), 0);
}

TEST_F(BasketServer, MoveTickedLinesToAnotherCustomerMergesQuantities)
{
    // C2 already has P1 x2, so moving C1's P1 x3 must merge into one line of 5.
    addLine("C2", "P1", 2, "H", "", 1, 0, 0, 1, "C2");
    const QString sql = QStringLiteral("EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet");
    // The source is always C1 and the caller always login PLS01; only the target and scope vary.
    auto params = [](const char *to, bool all) {
        return Params {{QStringLiteral("EskiCariKod"), QStringLiteral("C1")},
            {QStringLiteral("YeniCariKod"), QString::fromUtf8(to)},
            {QStringLiteral("PLASIYERKODU"), QStringLiteral("PLS01")}, {QStringLiteral("TumSepet"), all}};
    };

    // an unknown target or the same customer is refused and moves nothing
    EXPECT_THROW(db->execute(sql, params("YOK", true)), DbError);
    EXPECT_THROW(db->execute(sql, params("C1", true)), DbError);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 4);

    // user scope: only the line the salesman (login PLS01 = salesman S01) wrote
    db->execute(sql, params("C2", false));
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 3);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2' AND stok_kodu = 'P3' AND OZELFIYAT = 200"), 1);

    // whole basket: the ticked lines move, P1 adds to C2's line, the unticked P4 stays
    db->execute(sql, params("C2", true));
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 1);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1' AND stok_kodu = 'P4'"), 1);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2' AND stok_kodu = 'P1'"), 1);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT miktar FROM tb_sepet WHERE cari_kodu = 'C2' AND stok_kodu = 'P1'")).toDouble(),
        5.0);
    // C2 ends with P1 (merged), P2 and P3.
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C2'"), 3);
}

TEST_F(BasketServer, OrderIsMadeFromTheTickedLinesOfTheScope)
{
    // An approved order 41 of another customer: the next number must follow it, and the approval
    // queue must not list it.
    run("INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, onaylanmis) VALUES (41, 'C2', '2026-01-01 10:00:00', 'E')");
    // Totals are taken before ordering, since ordering removes the lines from the basket.
    const Basket before = openBasket(*db, "C1", false);

    const RecordSet res = placeOrder(*db, orderParams("C1", false));
    ASSERT_EQ(res.recordCount(), 1);
    const qint64 no = res.integer64(0, res.col(u"SIPARIS_NO"));
    // One more than the highest existing number, 41.
    EXPECT_EQ(no, 42);

    const RecordSet h =
        db->open(QStringLiteral("SELECT * FROM tb_siparis WHERE siparis_no = :NO"), {{QStringLiteral("NO"), no}});
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.text(0, h.col(u"cari_kodu")), u"C1");
    // A new order is unapproved, unlocked and not cleared by accounting, all marked 'H'.
    EXPECT_EQ(h.text(0, h.col(u"onaylanmis")), u"H");
    EXPECT_EQ(h.text(0, h.col(u"kilitli")), u"H");
    EXPECT_EQ(h.text(0, h.col(u"muhasebe_onay")), u"H");
    EXPECT_EQ(h.text(0, h.col(u"plasiyermi")), u"H");
    EXPECT_EQ(h.text(0, h.col(u"gonderen_id")), u"C1");
    // The condition code comes from the customer record, not from the parameters.
    EXPECT_EQ(h.text(0, h.col(u"kosul_kodu")), u"K10");
    EXPECT_EQ(h.text(0, h.col(u"SUBE_KODU")), u"2");
    EXPECT_EQ(h.integer(0, h.col(u"DEPO_KODU")), 5);
    EXPECT_EQ(h.text(0, h.col(u"SEVKTIPI")), u"BVAR");
    EXPECT_EQ(h.text(0, h.col(u"SEVKFIRMA")), u"KARGO");
    EXPECT_EQ(h.text(0, h.col(u"siparis_not")), u"Acil gönderilsin");
    EXPECT_EQ(h.integer(0, h.col(u"ISNAKLIYE")), 1);
    // Taken from C1's VADE_GUNU of 30.
    EXPECT_EQ(h.integer(0, h.col(u"vade")), 30);
    // totals equal the basket's
    EXPECT_DOUBLE_EQ(h.real(0, h.col(u"brut_toplam")), before.brut);
    EXPECT_DOUBLE_EQ(h.real(0, h.col(u"iskonto")), before.toplamIsk);
    EXPECT_DOUBLE_EQ(h.real(0, h.col(u"kdv")), before.kdv);
    EXPECT_DOUBLE_EQ(h.real(0, h.col(u"genel_toplam")), before.brut - before.toplamIsk + before.kdv);

    const RecordSet d = db->open(QStringLiteral("SELECT * FROM tb_siparisdetay WHERE siparis_no = :NO ORDER BY sira"),
        {{QStringLiteral("NO"), no}});
    // User scope: the ticked L1 and L2 only; L3 is the salesman's, L4 is unticked.
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.text(0, d.col(u"stok_kodu")), u"P1");
    EXPECT_DOUBLE_EQ(d.real(0, d.col(u"miktar")), 3.0);
    EXPECT_DOUBLE_EQ(d.real(0, d.col(u"brutfiyat")), 100.0);
    EXPECT_DOUBLE_EQ(d.real(0, d.col(u"netfiyat")), 90.0);
    EXPECT_DOUBLE_EQ(d.real(0, d.col(u"isk1")), 10.0);
    EXPECT_DOUBLE_EQ(d.real(0, d.col(u"kdv_orani")), 20.0);
    // Stock state is read for warehouse 5 given in the order, where P1 has nothing.
    EXPECT_EQ(d.text(0, d.col(u"stok_durum")), u"5YOK"); // nothing in warehouse 5
    EXPECT_EQ(d.text(1, d.col(u"stok_kodu")), u"P2");
    EXPECT_DOUBLE_EQ(d.real(1, d.col(u"netfiyat")), 28.5);
    EXPECT_DOUBLE_EQ(d.real(1, d.col(u"cep_isk")), 5.0);
    EXPECT_DOUBLE_EQ(d.real(1, d.col(u"kdv_orani")), 10.0);
    // gross price and six steps give the net price: the salesman's discount is step 6
    EXPECT_DOUBLE_EQ(d.real(1, d.col(u"brutfiyat")), 33.33);
    EXPECT_DOUBLE_EQ(d.real(1, d.col(u"isk1")), 10.0);
    // If steps 2 to 5 are zero, step 6 must be about 4.99, not 5: 33.33 × 0.9 × 0.95 is 28.497 but
    // the net is 28.50, so the step is recomputed to fit the rounded net.
    EXPECT_GT(d.real(1, d.col(u"isk6")), 4.9);
    // For each line the gross price times each (1 − step / 100) must give the stored net price,
    // within 1e-9.
    for (int r = 0; r < d.recordCount(); ++r) {
        double net = d.real(r, d.col(u"brutfiyat"));
        for (int k = 1; k <= 6; ++k)
            net *= 1.0 - d.real(r, d.col(QStringLiteral("isk%1").arg(k))) / 100.0;
        EXPECT_NEAR(net, d.real(r, d.col(u"netfiyat")), 1e-9);
    }

    // the ordered lines left the basket; the unticked one and the other user's stay
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 2);
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1' AND stok_kodu IN ('P3', 'P4')"), 2);

    // the approval queue shows it waiting
    const RecordSet q =
        db->open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), QVariant()}});
    const QStringList cols {"KILIT_SEBEP", "siparis_no", "SUBEADI", "tarih", "SEVKTIPI", "SEVKFIRMA", "kilitli",
        "kilit_sifre", "KILIT_ACIKLAMA", "cari_kodu", "cari_isim", "KOSUL_KODU", "PLASIYER_KODU", "muhasebe_onay",
        "ILCE", "IL", "genel_toplam", "siparis_not", "ONAYLANMIS", "HATAACK"};
    // The queue's columns and their order are checked in full, 20 of them.
    EXPECT_EQ(q.columnNames(), cols);
    ASSERT_EQ(q.recordCount(), 1); // the transferred order 41 is not listed
    EXPECT_EQ(q.integer64(0, q.col(u"SIPARIS_NO")), no);
    EXPECT_EQ(q.text(0, q.col(u"ONAYLANMIS")), u"H");
    // Branch 2 of the order resolves to its TB_SUBELER name.
    EXPECT_EQ(q.text(0, q.col(u"SUBEADI")), u"ANKARA DEPO");
    EXPECT_EQ(q.text(0, q.col(u"cari_isim")), u"BİRİNCİ OTO");
    EXPECT_EQ(q.text(0, q.col(u"ILCE")), u"KARTAL");
    // The queue shows the same grand total as the header.
    EXPECT_DOUBLE_EQ(q.real(0, q.col(u"genel_toplam")), h.real(0, h.col(u"genel_toplam")));
}

TEST_F(BasketServer, ApprovalQueueListsWaitingAndFailedOrdersAndFiltersLocked)
{
    // an empty queue still has its columns
    EXPECT_EQ(db->open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), QVariant()}})
                  .columnCount(),
        20);
    // Order 1 waits, 2 waits locked with a reason, 3 has state X with an error text, 4 is approved
    // and 5 has state S.
    run("INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, onaylanmis, kilitli, kilit_aciklama, HATAACK) VALUES"
        " (1, 'C1', '2026-01-01 10:00:00', 'H', 'H', '', ''),"
        " (2, 'C2', '2026-01-01 11:00:00', 'H', 'E', 'Ödeme bekleniyor', ''),"
        " (3, 'C2', '2026-01-01 12:00:00', 'X', 'H', '', 'Risk limiti aşıldı'),"
        " (4, 'C1', '2026-01-01 13:00:00', 'E', 'H', '', ''),"
        " (5, 'C1', '2026-01-01 14:00:00', 'S', 'H', '', '')");
    // Collects the order numbers the queue lists for the given lock filter, in the queue's row
    // order.
    auto numbers = [&](const QVariant &kilit) {
        const RecordSet q =
            db->open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), kilit}});
        std::vector<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back(q.integer(r, q.col(u"siparis_no")));
        return out;
    };
    // Without a filter the waiting orders 1 and 2 and the failed 3 appear; the approved 4 and
    // order 5 with state S do not.
    EXPECT_EQ(numbers(QVariant()), (std::vector<int> {1, 2, 3}));
    // Filter 'H' drops the locked order 2.
    EXPECT_EQ(numbers(QStringLiteral("H")), (std::vector<int> {1, 3}));

    const RecordSet q =
        db->open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), QVariant()}});
    // Rows come in number order, so row 1 is order 2 and its KILIT_SEBEP is its lock text.
    EXPECT_EQ(q.text(1, q.col(u"KILIT_SEBEP")), u"Ödeme bekleniyor");
    EXPECT_EQ(q.text(2, q.col(u"HATAACK")), u"Risk limiti aşıldı");
    // Order 1 has no branch code, so the name comes from the settings row.
    EXPECT_EQ(q.text(0, q.col(u"SUBEADI")), u"MERKEZ"); // no branch row: the settings' location
}

TEST_F(BasketServer, NothingTickedOrUnknownProductWritesNothing)
{
    // No line of C1 is ticked, so there is nothing to order.
    run("UPDATE tb_sepet SET sp_onay = 0 WHERE cari_kodu = 'C1'");
    EXPECT_THROW(placeOrder(*db, orderParams("C1", true)), DbError);
    EXPECT_THROW(placeOrder(*db, orderParams("C2", true)), DbError); // empty basket
    EXPECT_THROW(placeOrder(*db, orderParams("YOK", true)), DbError); // unknown customer
    run("UPDATE tb_sepet SET sp_onay = 1 WHERE cari_kodu = 'C1'");
    // A ticked line for a product missing from TB_STOKSABIT; it makes the whole order fail even
    // though the other ticked lines are valid.
    addLine("C1", "SILINMIS", 1, "H", "", 1, 0, 0, 1, "C1");
    EXPECT_THROW(placeOrder(*db, orderParams("C1", true)), DbError);
    // None of the four failures leaves a header or a detail row.
    EXPECT_EQ(count("tb_siparis"), 0);
    EXPECT_EQ(count("tb_siparisdetay"), 0);
    // The basket is untouched: the four original lines plus the unknown one.
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 5);
}

TEST_F(BasketServer, FailureOnALineLeavesNoHalfMadeOrder)
{
    // sqlite3_exec fills err with a message that is printed only when the trigger cannot be
    // created.
    char *err = nullptr;
    // The trigger aborts the second detail row, so the header and the first line are already
    // written when the procedure fails.
    ASSERT_EQ(sqlite3_exec(db->handle(),
                  "CREATE TRIGGER TR_FAIL BEFORE INSERT ON tb_siparisdetay WHEN NEW.sira = 2"
                  " BEGIN SELECT RAISE(ABORT, 'ikinci satir reddedildi'); END",
                  nullptr, nullptr, &err),
        SQLITE_OK)
        << err;
    // The trigger was made through the raw handle, not the wrapper, so the wrapper is told the
    // schema changed.
    db->schemaChanged();
    EXPECT_THROW(placeOrder(*db, orderParams("C1", true)), DbError);
    EXPECT_EQ(count("tb_siparis"), 0);
    EXPECT_EQ(count("tb_siparisdetay"), 0);
    // Header, first detail and basket deletion are all undone; C1 still has its four lines.
    EXPECT_EQ(count("tb_sepet", "cari_kodu = 'C1'"), 4);

    // also inside the caller's transaction, which stays usable
    db->beginTransaction();
    EXPECT_THROW(placeOrder(*db, orderParams("C1", true)), DbError);
    // The caller's transaction accepts more work and commits after the failed order.
    run("UPDATE tb_sepet SET miktar = 9 WHERE stok_kodu = 'P4'");
    db->commit();
    EXPECT_EQ(count("tb_siparis"), 0);
    // Only the caller's own update survives the commit; the failed order left nothing behind.
    EXPECT_EQ(count("tb_sepet", "stok_kodu = 'P4' AND miktar = 9"), 1);
}

TEST_F(BasketServer, TwoConnectionsOrderingAtOnceGetConsecutiveNumbers)
{
    // Numbering starts above this approved order 100, so the 30 new orders must be 101 to 130.
    run("INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, onaylanmis) VALUES (100, 'C3', '2026-01-01 10:00:00', 'E')");
    // The fixture connection is closed so that only the two worker connections use the file.
    db.reset();
    constexpr int perThread = 15;
    std::vector<qint64> got[2];
    std::string failure[2];
    auto worker = [&](int t) {
        try {
            // Each thread opens its own connection on the same file.
            EmbeddedDb conn(file, QStringLiteral("thread"));
            const char *cari = t == 0 ? "C1" : "C2";
            for (int i = 0; i < perThread; ++i) {
                // Each round puts one ticked line on terminal 7 and orders it straight away, so
                // every order has exactly one detail line.
                conn.execute(
                    QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                   " terminal_no, sp_onay) VALUES (:C, 'P1', 1, 'H', '', 7, 1)"),
                    {{QStringLiteral("C"), QString::fromUtf8(cari)}});
                const RecordSet r = placeOrder(conn, orderParams(cari, false, "H", "", 7));
                // The first column of the result is taken as the new order number.
                got[t].push_back(r.integer64(0, 0));
            }
        } catch (const std::exception &e) {
            // A failure is kept as text, so the main thread reports which worker failed.
            failure[t] = e.what();
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");

    std::vector<qint64> all = got[0];
    all.insert(all.end(), got[1].begin(), got[1].end());
    // After sorting, the numbers from both threads must run 101 to 130 with no gap and no repeat.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), size_t(2 * perThread));
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], qint64(101 + i));

    // A new fixture connection, so the count helper works again.
    db = std::make_unique<EmbeddedDb>(file, QStringLiteral("test"));
    EXPECT_EQ(count("tb_siparis", "onaylanmis = 'H'"), 2 * perThread);
    EXPECT_EQ(count("tb_siparisdetay"), 2 * perThread);
    // Every terminal-7 line was ordered and removed.
    EXPECT_EQ(count("tb_sepet", "terminal_no = 7"), 0);
}

TEST_F(BasketServer, AWriteLockOfAnotherConnectionIsReportedAsBusy)
{
    EmbeddedDb holder(file, QStringLiteral("holder"));
    // The holder takes a write lock and keeps it open across the next steps.
    holder.beginTransaction();
    holder.execute(QStringLiteral("UPDATE tb_sepet SET miktar = 9 WHERE stok_kodu = 'P4'"));

    // opening does not wait long for the lock; the connection reads meanwhile
    const auto started = std::chrono::steady_clock::now();
    EmbeddedDb waiter(file, QStringLiteral("waiter"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    // The holder's change is not committed, and the count of C1's lines is still 4.
    EXPECT_EQ(scalarOn(waiter, QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = 'C1'")).toInt(), 4);

    // a write waits up to its timeout, with the wait announced, then says the database is busy
    std::vector<bool> notices;
    // The callback records each change of the waiting state: true when the wait starts, false when
    // it ends.
    waiter.setLockWaitNotice([&](bool waiting) { notices.push_back(waiting); });
    // A timeout of 1 keeps the three refused writes below short.
    waiter.setDefaultTimeout(1);
    const QString busy = QStringLiteral(
        "Veritabanı şu anda başka bir kullanıcı tarafından kullanılıyor, lütfen biraz sonra tekrar deneyiniz.");
    // Runs one call that must fail with DbTimeoutError carrying the busy message, and checks that
    // the wait was announced and then ended.
    auto expectBusy = [&](auto &&call) {
        notices.clear();
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const DbTimeoutError &e) {
            EXPECT_EQ(e.message(), busy);
        }
        EXPECT_EQ(notices, (std::vector<bool> {true, false}));
    };
    expectBusy([&] { waiter.execute(QStringLiteral("UPDATE tb_sepet SET miktar = 2 WHERE stok_kodu = 'P1'")); });
    // Ordering needs the write lock as well, so it times out in the same way.
    expectBusy([&] { placeOrder(waiter, orderParams("C1", true)); });
    expectBusy([&] { waiter.beginTransaction(); });
    // A refused begin leaves no transaction open.
    EXPECT_FALSE(waiter.inTransaction());

    // once the lock is gone the same write goes through, unannounced
    holder.commit();
    notices.clear();
    // Returns 1 because P1 is on only one basket line; with no wait there is no notice.
    EXPECT_EQ(waiter.execute(QStringLiteral("UPDATE tb_sepet SET miktar = 2 WHERE stok_kodu = 'P1'")), 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(BasketServer, PaymentFirstAndPaymentRequest)
{
    // Returns the redirect flag and the amount to pay from the first result row.
    auto redirect = [&](const char *cari, double amount, bool salesman) {
        const RecordSet r = db->open(QStringLiteral("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI"),
            {{QStringLiteral("CARIKOD"), QString::fromUtf8(cari)}, {QStringLiteral("TUTAR"), amount},
                {QStringLiteral("NAKLIYE"), false}, {QStringLiteral("PLASIYERMI"), salesman}});
        return std::make_pair(r.boolean(0, 0), r.real(0, 1));
    };
    // C3 must pay first, so it is redirected with the full amount.
    EXPECT_EQ(redirect("C3", 1250.5, false), std::make_pair(true, 1250.5));
    // A salesman ordering for C3 is not redirected.
    EXPECT_EQ(redirect("C3", 1250.5, true), std::make_pair(false, 0.0));
    EXPECT_EQ(redirect("C1", 1250.5, false), std::make_pair(false, 0.0));
    // A zero amount gives nothing to pay, so no redirect.
    EXPECT_EQ(redirect("C3", 0.0, false), std::make_pair(false, 0.0));
    run("UPDATE tb_ayarlar SET SANALPOS_ISACTIVE = 0");
    // With the virtual POS off nobody is redirected, C3 included.
    EXPECT_EQ(redirect("C3", 1250.5, false), std::make_pair(false, 0.0));

    // Records a payment request for the customer's whole basket and returns the payment number
    // from the output parameter.
    auto request = [&](const char *cari) {
        ProcParams p;
        p.addIn(QStringLiteral("@CARIKOD"), QString::fromUtf8(cari))
            .addIn(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
            .addIn(QStringLiteral("@PLASIYERKODU"), QString())
            .addIn(QStringLiteral("@TERMINALNO"), 1)
            .addIn(QStringLiteral("@TUMU"), true)
            .addIn(QStringLiteral("@SIPARISNOT"), QStringLiteral("not"))
            .addIn(QStringLiteral("@SEVKTIPI"), QString())
            .addIn(QStringLiteral("@SEVKFIRMA"), QString())
            .addIn(QStringLiteral("@GONDERENID"), QString::fromUtf8(cari))
            .addIn(QStringLiteral("@NAKLIYE"), 1.0)
            .addIn(QStringLiteral("@SUBEKODU"), QStringLiteral("1"))
            .addIn(QStringLiteral("@DEPOKODU"), QStringLiteral("0"))
            .addIn(QStringLiteral("@TUTAR"), 1250.5)
            .addOut(QStringLiteral("@ODEMENO"), QMetaType::Int);
        db->callProc(QStringLiteral("ap_OdemeIstekKaydet"), p);
        return p.value(u"ODEMENO").toInt();
    };
    const int first = request("C3");
    EXPECT_GT(first, 0);
    // Payment numbers go up by one per request.
    EXPECT_EQ(request("C3"), first + 1);
    // An unknown customer gets 0 and no request number.
    EXPECT_EQ(request("YOK"), 0);
    const RecordSet row = db->open(QStringLiteral("SELECT CARI_KOD, TUTAR, NAKLIYE, DURUM, TUMU FROM TB_ODEMEISTEK"
                                                  " WHERE ODEMENO = :NO"),
        {{QStringLiteral("NO"), first}});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(0, 0), u"C3");
    EXPECT_DOUBLE_EQ(row.real(0, 1), 1250.5);
    EXPECT_EQ(row.integer(0, 2), 1);
    // A new request is stored with state 'B', shipping 1 and the whole-basket flag 1.
    EXPECT_EQ(row.text(0, 3), u"B");
    EXPECT_EQ(row.integer(0, 4), 1);
    // A payment request creates no order.
    EXPECT_EQ(count("tb_siparis"), 0);
}

TEST_F(BasketServer, ShippingMethodsStartWithAPlaceholder)
{
    const QString sql = QStringLiteral("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP");
    const Params p {{QStringLiteral("CARIKOD"), QStringLiteral("C1")}, {QStringLiteral("TIP"), false}};
    // With no shipping methods the procedure returns no rows.
    EXPECT_TRUE(db->open(sql, p).isEmpty()); // no methods: free text

    // Two active methods ordered by SIRA, AMBAR before KARGO, and an inactive one that must not be
    // listed.
    run("INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, SIRA, AKTIF) VALUES ('KARGO', 'Kargo', 2, 1),"
        " ('AMBAR', 'Ambar', 1, 1), ('ESKI', 'Kullanılmıyor', 3, 0)");
    // C1's order shipped with KARGO supplies the firm and date text checked below.
    run("INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, SEVKFIRMA) VALUES (1, 'C1', '2026-03-04 10:15:00', 'KARGO')");
    const RecordSet rs = db->open(sql, p);
    EXPECT_EQ(rs.columnNames(), (QStringList {"SEVK_TIPI", "SEVK_ACIKLAMA", "SEVK_DETAY"}));
    // A first row, then AMBAR and KARGO; ESKI is left out.
    ASSERT_EQ(rs.recordCount(), 3);
    // The first row carries the last shipment: the firm name and the order time as day.month.year
    // hour:minute.
    EXPECT_EQ(rs.text(0, 2), u"KARGO 04.03.2026 10:15");
    EXPECT_EQ(rs.text(1, 0), u"AMBAR");
    // AMBAR was never used, so its detail is empty.
    EXPECT_EQ(rs.text(1, 2), u"");
    EXPECT_EQ(rs.text(2, 0), u"KARGO");
    // KARGO's own row shows only the date of its last use.
    EXPECT_EQ(rs.text(2, 2), u"04.03.2026 10:15");
}

TEST_F(BasketServer, OpenOrderQuantityCountsWaitingOrdersAndOpenErpLines)
{
    const QString sql = QStringLiteral("EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU");
    const Params p {
        {QStringLiteral("STOKKODU"), QStringLiteral("P1")}, {QStringLiteral("CARIKODU"), QStringLiteral("C1")}};
    // Nothing waits at first, so the quantity is 0.
    EXPECT_DOUBLE_EQ(db->open(sql, p).real(0, 0), 0.0);

    // User scope of C1 orders P1 x3, leaving it in the approval queue.
    placeOrder(*db, orderParams("C1", false)); // P1 x3 waiting
    run("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK,"
        " FIRMA_DOVTUT, STHAR_ACIKLAMA) VALUES"
        " ('A1', '6', 'P1', '2026-01-01', 'H', 'C', 10, 4, 'C1')," // 6 open
        " ('A2', '6', 'P1', '2026-01-01', 'K', 'C', 10, 0, 'C1')," // closed
        " ('A3', '6', 'P1', '2026-01-01', 'H', 'C', 5, 0, 'C2')," // other customer
        " ('A4', '6', 'P1', '2026-01-01', 'H', 'G', 5, 0, 'C1')"); // supplier order
    // 3 from the waiting order plus A1's 10 − 4 = 6 still open gives 9; the other three rows do
    // not count.
    EXPECT_DOUBLE_EQ(db->open(sql, p).real(0, 0), 9.0);
}

} // namespace

// The demo database: the demo dealer's basket orders end to end and the POS
// dealer is sent to pay first.
TEST(BasketServerDemo, DemoDealerOrdersAndPosDealerPaysFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    DemoOptions options;
    // A fixed product count and a fixed date keep the generated data the same on every run.
    options.products = 300;
    options.today = QDate(2025, 1, 15);
    DemoData::generate(file, options);
    EmbeddedDb db(file, QStringLiteral("test"));
    // The demo dealer's code, used as customer, sender and basket owner.
    const QString dealer = QString::fromLatin1(DemoData::Users::Dealer);

    ProcParams p;
    p.addIn(QStringLiteral("@CARIKOD"), dealer)
        .addIn(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
        .addIn(QStringLiteral("@PLASIYERKODU"), QString())
        .addIn(QStringLiteral("@TERMINALNO"), 1)
        .addIn(QStringLiteral("@TUMU"), true)
        .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
        .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
        .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
        .addOut(QStringLiteral("@KDV"), QMetaType::Double);
    // Every line of the dealer is ticked first, so the whole basket counts toward the totals and
    // the order.
    db.execute(QStringLiteral("UPDATE tb_sepet SET sp_onay = 1 WHERE cari_kodu = :C"), {{QStringLiteral("C"), dealer}});
    // Same call as openBasket in the fixture, on the demo connection.
    const RecordSet basket = db.callProc(QStringLiteral("ap_Sepet"), p, 90);
    ASSERT_GT(basket.recordCount(), 0);
    // Grand total as gross less total discount plus VAT.
    const double genel =
        p.value(u"BRUTTUTAR").toDouble() - p.value(u"TOPLAMISK").toDouble() + p.value(u"KDV").toDouble();
    EXPECT_GT(genel, 0.0);

    const RecordSet pay = db.open(QStringLiteral("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI"),
        {{QStringLiteral("CARIKOD"), QString::fromLatin1(DemoData::Users::PosDealer)}, {QStringLiteral("TUTAR"), genel},
            {QStringLiteral("NAKLIYE"), false}, {QStringLiteral("PLASIYERMI"), false}});
    // The POS dealer is sent to pay the full amount.
    EXPECT_TRUE(pay.boolean(0, 0));
    EXPECT_DOUBLE_EQ(pay.real(0, 1), genel);
    const RecordSet noPay = db.open(QStringLiteral("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI"),
        {{QStringLiteral("CARIKOD"), dealer}, {QStringLiteral("TUTAR"), genel}, {QStringLiteral("NAKLIYE"), false},
            {QStringLiteral("PLASIYERMI"), false}});
    // The plain dealer with the same amount is not redirected.
    EXPECT_FALSE(noPay.boolean(0, 0));

    // The next order number must be this maximum plus one.
    const qint64 before = db.open(QStringLiteral("SELECT MAX(siparis_no) FROM tb_siparis")).integer64(0, 0);
    const RecordSet made = db.open(
        QStringLiteral("EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,:SIPARISNOT,\n"
                       ":SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU"),
        {{QStringLiteral("CARIKOD"), dealer}, {QStringLiteral("PLASIYERMI"), QStringLiteral("H")},
            {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
            {QStringLiteral("TUMU"), true}, {QStringLiteral("SIPARISNOT"), QString()},
            {QStringLiteral("SEVKTIPI"), QString()}, {QStringLiteral("SEVKFIRMA"), QStringLiteral("KARGO")},
            {QStringLiteral("GONDERENID"), dealer}, {QStringLiteral("NAKLIYE"), false},
            {QStringLiteral("SUBEKODU"), QString()}, {QStringLiteral("DEPOKODU"), 0}});
    EXPECT_EQ(made.integer64(0, 0), before + 1);
    const RecordSet q =
        db.open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), QStringLiteral("H")}});
    ASSERT_GT(q.recordCount(), 0);
    // The queue filtered by 'H' lists the new order last, since it has the highest number.
    EXPECT_EQ(q.integer64(q.recordCount() - 1, q.col(u"siparis_no")), before + 1);
    // The stored total is compared with Pricing::money applied to the computed sum.
    EXPECT_DOUBLE_EQ(q.real(q.recordCount() - 1, q.col(u"genel_toplam")), Pricing::money(genel));
}
