// The ERP interface on the embedded database: session frame, documents,
// numbering, transactions, SQL runner and printing.

#include "TestPrompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "erp/DocumentPrint.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "server/procedures/Pricing.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

// Builds a QString from a UTF-16 literal, so expected messages with non-Latin-1 characters compare
// exactly with the text the ERP reports.
QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// One small demo database for the whole suite; each test works on a copy.
class Erp : public ::testing::Test
{
protected:
    // Generates the demo database once for the whole suite. Pictures are kept out (pictureEvery is
    // far above the 300 products and maxPictures is 0). The demo's today is fixed to the same date
    // makeOrder stamps on its orders.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        DemoOptions o;
        o.products = 300;
        o.pictureEvery = 1000000;
        o.maxPictures = 0;
        o.today = QDate(2026, 12, 1);
        DemoData::generate(s_dir->filePath(QStringLiteral("demo.db")), o);
    }
    // Deleting the QTemporaryDir removes the directory and the generated demo file with it; the
    // pointer is reset so no later test sees a dangling directory.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Each test gets its own copy of the demo file inside its own temporary dir, so writes,
    // counters and printed PDFs vanish with that test and never leak into the next one.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("erp.db"));
        ASSERT_TRUE(QFile::copy(s_dir->filePath(QStringLiteral("demo.db")), file));
        db = std::make_unique<EmbeddedDb>(file, QStringLiteral("test"));
        db->setDefaultTimeout(30);
        erp = std::make_unique<EmbeddedErp>(*db);
        ErpPrintOptions po;
        po.outputDir = dir.filePath(QStringLiteral("pdf"));
        erp->setPrintOptions(po);
        // The fixture's company session on branch 0, opened with the same company, user and
        // password that SessionFrameMessages shows being accepted; most tests pass it to
        // yeniBelge.
        sirket = erp->yeniSirket(0, QStringLiteral("NORSEL"), QStringLiteral("TEMELSET"), QString(),
            QStringLiteral("NETSIS"), QStringLiteral("1234"), 0);
        // Stock codes are read in sorted order, so stocks[i] names the same card in every test and
        // checks can compare saved STOK_KODU values against it by index.
        const RecordSet st = db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU"));
        for (int i = 0; i < st.recordCount(); ++i)
            stocks << st.text(i, 0);
        // Tests index stocks directly with small numbers and makeOrder wraps with modulo, so this
        // guards against a demo too small for those indexes.
        ASSERT_GE(stocks.size(), 100);
    }

    // Both helpers read only the first column of the first row: scalar as text, count as a 64-bit
    // integer, which also serves for MIN() and SON_NUMARA.
    QString scalar(const QString &sql, const Params &p = {}) { return db->open(sql, p).text(0, 0); }
    qint64 count(const QString &sql, const Params &p = {}) { return db->open(sql, p).integer64(0, 0); }
    // Reads the series counter for branch 0. The default kind "6" is the FTIRSIP value the order
    // queries use for TBLSIPAMAS; delivery notes use "3".
    qint64 lastNumber(const QString &kind = QStringLiteral("6"), const QString &seri = QStringLiteral("A"))
    {
        return count(QStringLiteral("SELECT SON_NUMARA FROM TBLEVRAKSERI WHERE SUBE_KODU = 0 AND BELGE_TIPI = :T"
                                    " AND SERI = :S"),
            {{QStringLiteral("T"), kind}, {QStringLiteral("S"), seri}});
    }

    // An order of n lines for the customer, numbered from series A, manual prices.
    QString makeOrder(IKernel &k, ISirket &s, const QString &cari, int n)
    {
        auto doc = k.yeniBelge(s, ::Erp::MusteriSiparisi);
        doc->prepare(0);
        const QString no = doc->nextNumber(QStringLiteral("A"));
        ErpBaslik &h = doc->header();
        h.setBelgeNo(no);
        h.setCariKod(cari);
        h.setTarih(0, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        doc->setManualPricing(true);
        // Line i uses stocks[i % size], a quantity cycling 1 to 5, gross 100 + i, discount 1 of
        // 10%, and net equal to gross less 10%. For example, i = 2 gives gross 102 and net 91.8.
        for (int i = 0; i < n; ++i) {
            IFatKalem &l = doc->newLine(stocks[i % stocks.size()]);
            l.setMiktar(i % 5 + 1);
            l.setBrutFiyat(100 + i);
            l.setIskonto(1, 10);
            l.setNetFiyat(90 + i * 0.9);
            l.setKdvOrani(20);
        }
        // The number was taken from series A before save; the caller gets it back to find the rows
        // that save wrote.
        doc->save();
        return no;
    }

    // Inline static, so the suite-wide directory needs no definition outside the class; it lives
    // from SetUpTestSuite to TearDownTestSuite.
    static inline QTemporaryDir *s_dir = nullptr;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<EmbeddedDb> db;
    std::unique_ptr<EmbeddedErp> erp;
    std::unique_ptr<ISirket> sirket;
    QStringList stocks;
    // The demo dealer user's code, used as the customer code of most documents in these tests.
    const QString dealer = QString::fromLatin1(DemoData::Users::Dealer);
};

TEST_F(Erp, SessionFrameMessages)
{
    TestPrompter prompter;
    // Makes KernelCreate build an EmbeddedErp on this test's database; the previous factory is
    // restored at the end, so other tests keep theirs.
    auto previous = setErpKernelFactory([this] { return std::make_unique<EmbeddedErp>(*db); });

    // Each case names a company, user and password with the expected message; an empty message
    // means the company session must open and nothing is shown.
    struct Case
    {
        QString sirket, user, password, message;
    } cases[] = {
        {QStringLiteral("NORSEL"), QStringLiteral("NETSIS"), QStringLiteral("1234"), QString()},
        {QStringLiteral("NORSEL"), QStringLiteral("NETSIS"), QStringLiteral("4321"),
            S(u"Netsis Hata : Kullanıcı adı veya şifre hatalı.")},
        {QStringLiteral("NORSEL"), QStringLiteral("KIMSE"), QStringLiteral("1234"),
            S(u"Netsis Hata : Kullanıcı adı veya şifre hatalı.")},
        {QStringLiteral("YOKSIRKET"), QStringLiteral("NETSIS"), QStringLiteral("1234"),
            S(u"Netsis Hata : Şirket bulunamadı: YOKSIRKET")},
    };
    for (const Case &c : cases) {
        prompter.clear();
        bool run = true;
        // run is set to true beforehand, so a false afterwards shows KernelCreate cleared it on
        // success.
        auto kernel = KernelCreate(run);
        ASSERT_TRUE(kernel);
        EXPECT_FALSE(run);
        auto s = SirketCreate(kernel.get(), 0, c.sirket, c.user, c.password);
        // A session exists exactly when no message is expected.
        EXPECT_EQ(bool(s), c.message.isEmpty()) << c.message.toStdString();
        if (!c.message.isEmpty()) {
            ASSERT_EQ(prompter.log.size(), 1u);
            EXPECT_EQ(prompter.log[0].text, c.message);
            // The prompter records each shown message with its kind; each of these refusals is
            // recorded as kind 2.
            EXPECT_EQ(prompter.log[0].kind, 2);
        } else {
            EXPECT_TRUE(prompter.log.empty());
        }
        // Closing resets both references, so the second pair of calls below works on empty
        // references.
        SirketClose(s);
        KernelClose(kernel);
        EXPECT_FALSE(s);
        EXPECT_FALSE(kernel);
        SirketClose(s); // empty references: nothing happens
        KernelClose(kernel);
    }

    // the session's company and ERP user
    TProperties props;
    TProgramUser user;
    props.AktarimSirketi = QStringLiteral("NORSEL");
    user.MerkantUser = QStringLiteral("NETSIS");
    user.MerkantPassword = QStringLiteral("1234");
    // ErpSession reads the company and credentials through these session-wide pointers. They point
    // at locals here, so they are cleared before the locals go out of scope.
    sessionState().Properties = &props;
    sessionState().ProgramUser = &user;
    {
        // The constructor argument becomes the branch code, as subeKodu() shows.
        ErpSession session(1);
        EXPECT_TRUE(session.isOpen());
        EXPECT_EQ(session.sirket().subeKodu(), 1);
        user.MerkantPassword = QStringLiteral("yanlis");
        prompter.clear();
        // Only the password changed, so this refusal comes from the credentials: the session is
        // not open, is not marked stopped, refuses sirket(), and has shown the error.
        ErpSession refused(1);
        EXPECT_FALSE(refused.isOpen());
        EXPECT_FALSE(refused.stopped());
        EXPECT_THROW(refused.sirket(), ErpError);
        EXPECT_EQ(prompter.lastMessage(), S(u"Netsis Hata : Kullanıcı adı veya şifre hatalı."));
    }
    sessionState().Properties = nullptr;
    sessionState().ProgramUser = nullptr;

    // a kernel that cannot be created stops the operation after its message
    setErpKernelFactory(
        []() -> std::unique_ptr<IKernel> { throw ErpError(QStringLiteral("COM sınıfı kayıtlı değil")); });
    // The factory throws, and KernelCreate catches it. It shows the setup message followed by the
    // error text, returns an empty kernel and sets run to true.
    prompter.clear();
    bool run = false;
    auto kernel = KernelCreate(run);
    EXPECT_FALSE(kernel);
    EXPECT_TRUE(run);
    EXPECT_EQ(prompter.lastMessage(), S(u"NetopenX ayarları bulunamıyor...COM sınıfı kayıtlı değil"));
    // SirketCreate on a null kernel returns an empty session instead of failing.
    EXPECT_FALSE(
        SirketCreate(kernel.get(), 0, QStringLiteral("NORSEL"), QStringLiteral("NETSIS"), QStringLiteral("1234")));
    // Restores the factory saved at the start; later tests in the process rely on the default one.
    setErpKernelFactory(std::move(previous));
}

TEST_F(Erp, OrderWithThreeLinesIsWrittenWithItsFields)
{
    auto doc = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    doc->prepare(0);
    const QString no = doc->nextNumber(QStringLiteral("A"));
    ErpBaslik &h = doc->header();
    h.setBelgeNo(no);
    h.setCariKod(dealer);
    // All five header dates get the same value; only TARIH is read back below.
    const QDateTime when(QDate(2026, 11, 30), QTime(0, 0));
    for (int i = 0; i < 5; ++i)
        h.setTarih(i, when);
    // Prices given without VAT; stored as "H" in KDV_DAHILMI.
    h.setKdvDahil(false);
    doc->setManualPricing(true);
    h.setPlasiyerKodu(QStringLiteral("S02"));
    h.setAciklama(QStringLiteral("4711"));
    h.setEkAciklama(3, QStringLiteral("N"));
    h.setEkAciklama(4, QStringLiteral("ARAS KARGO"));
    // A 100-character description must be stored whole, as the length check on ACIK8 confirms.
    h.setEkAciklama(8, QString(100, u'x'));
    h.setEkAciklama(11, dealer);
    h.setEkAciklama(14, S(u"NAKLİYE YAZILACAK"));
    // Freight is added to the grand total but not to the gross or VAT, as the GENELTOPLAM check
    // shows.
    h.setNakliyeTutar(50);
    // Only field names the ERP knows are accepted; ACIK15 is outside the set and is refused at
    // once, not at save.
    EXPECT_THROW(h.set(QStringLiteral("ACIK15"), QStringLiteral("x")), ErpError); // not a field of the ERP

    // Quantities 2, 1 and 4 make 7 units at gross 100. Gross total is 700, the 10% discount is 70
    // and net is 630. VAT at 20% is 126, and the grand total is 630 + 126 + 50 = 806.
    const double qty[] = {2, 1, 4};
    for (int i = 0; i < 3; ++i) {
        // lineAt(i) returns the line added i-th, so newLine and lineAt address the same line.
        doc->newLine(stocks[i]).setMiktar(qty[i]);
        IFatKalem &l = doc->lineAt(i);
        // Only the third line goes to warehouse 1, so DEPO_KODU is checked per line.
        l.setDepoKodu(i == 2 ? 1 : 0);
        l.setKdvOrani(20);
        for (int d = 1; d <= 6; ++d)
            l.setIskonto(d, d == 1 ? 10 : 0);
        l.setBrutFiyat(100);
        l.setNetFiyat(90);
        l.setAciklama(QStringLiteral("not %1").arg(i));
    }
    doc->save();
    // A document is written once; saving it again is refused.
    EXPECT_THROW(doc->save(), ErpError);

    // The header is keyed by document type "6" and number; exactly one row must exist.
    const RecordSet m = db->open(
        QStringLiteral("SELECT * FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND FATIRS_NO = :N"), {{QStringLiteral("N"), no}});
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m.asString(u"CARI_KODU"), dealer);
    EXPECT_EQ(m.asString(u"PLA_KODU"), QStringLiteral("S02"));
    EXPECT_EQ(m.asString(u"ACIKLAMA"), QStringLiteral("4711"));
    EXPECT_EQ(m.asString(u"KDV_DAHILMI"), QStringLiteral("H"));
    EXPECT_EQ(m.asInt(u"FATKALEM_ADEDI"), 3);
    EXPECT_EQ(m.asDate(u"TARIH").date(), when.date());
    EXPECT_DOUBLE_EQ(m.asFloat(u"BRUTTUTAR"), 700);
    EXPECT_DOUBLE_EQ(m.asFloat(u"SAT_ISKT"), 70);
    EXPECT_DOUBLE_EQ(m.asFloat(u"KDV"), 126);
    EXPECT_DOUBLE_EQ(m.asFloat(u"GENELTOPLAM"), 630 + 126 + 50);
    // KAYITYAPANKUL records the user the company session was opened with.
    EXPECT_EQ(m.asString(u"KAYITYAPANKUL"), QStringLiteral("NETSIS"));

    RecordSet t = db->open(
        QStringLiteral("SELECT * FROM TBLSIPATRA WHERE FISNO = :N ORDER BY STRA_SIPKONT"), {{QStringLiteral("N"), no}});
    ASSERT_EQ(t.recordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        t.setRecNo(i);
        EXPECT_EQ(t.asString(u"STOK_KODU"), stocks[i]);
        EXPECT_EQ(t.asInt(u"STRA_SIPKONT"), i + 1);
        EXPECT_EQ(t.asString(u"STHAR_FTIRSIP"), QStringLiteral("6"));
        EXPECT_EQ(t.asString(u"STHAR_GCKOD"), QStringLiteral("C"));
        EXPECT_EQ(t.asString(u"STHAR_HTUR"), QStringLiteral("H"));
        // STHAR_ACIKLAMA carries the customer code; the line note set with setAciklama goes to
        // EKALAN1 instead.
        EXPECT_EQ(t.asString(u"STHAR_ACIKLAMA"), dealer);
        EXPECT_EQ(t.asString(u"STHAR_CARIKOD"), dealer);
        EXPECT_DOUBLE_EQ(t.asFloat(u"STHAR_GCMIK"), qty[i]);
        EXPECT_DOUBLE_EQ(t.asFloat(u"STHAR_BF"), 100);
        EXPECT_DOUBLE_EQ(t.asFloat(u"STHAR_NF"), 90);
        // STHAR_SATISK is stored scaled, and multiplying by Iskonto1Carpan gives back the 10% set
        // on discount 1.
        EXPECT_DOUBLE_EQ(t.asFloat(u"STHAR_SATISK") * ::Erp::Iskonto1Carpan, 10);
        EXPECT_EQ(t.asInt(u"DEPO_KODU"), i == 2 ? 1 : 0);
        EXPECT_EQ(t.asString(u"EKALAN1"), QStringLiteral("not %1").arg(i));
    }

    // Extra descriptions live in TBLFATUEK, keyed by number, customer code and FKOD "6". ACIK9 was
    // never set, so it must stay NULL rather than empty.
    const RecordSet ek = db->open(QStringLiteral("SELECT ACIK3, ACIK4, ACIK8, ACIK9, ACIK11, ACIK14 FROM TBLFATUEK"
                                                 " WHERE FATIRSNO = :N AND CKOD = :C AND FKOD = '6'"),
        {{QStringLiteral("N"), no}, {QStringLiteral("C"), dealer}});
    ASSERT_EQ(ek.recordCount(), 1);
    EXPECT_EQ(ek.text(0, 0), QStringLiteral("N"));
    EXPECT_EQ(ek.text(0, 1), QStringLiteral("ARAS KARGO"));
    EXPECT_EQ(ek.text(0, 2).size(), 100);
    EXPECT_TRUE(ek.isNull(0, 3));
    EXPECT_EQ(ek.text(0, 4), dealer);
    EXPECT_EQ(ek.text(0, 5), S(u"NAKLİYE YAZILACAK"));
}

TEST_F(Erp, DocumentRefusals)
{
    struct Case
    {
        const char *what;
        std::function<void(IBelge &)> fill;
        QString error;
    };
    // Each case fills a fresh order and must end in an ErpError with this exact message; finishing
    // without an error counts as a failure. The unknown stock is refused by newLine itself, the
    // others only at save.
    const std::vector<Case> cases {
        {"unknown stock", [](IBelge &d) { d.newLine(QStringLiteral("YOK-STOK-1")); },
            S(u"Stok kartı bulunamadı: YOK-STOK-1")},
        {"no number",
            [this](IBelge &d) {
                d.header().setCariKod(dealer);
                d.newLine(stocks[0]).setMiktar(1);
                d.save();
            },
            S(u"Belge numarası verilmedi.")},
        {"16 characters",
            [this](IBelge &d) {
                d.header().setBelgeNo(QStringLiteral("A000000000000001"));
                d.header().setCariKod(dealer);
                d.newLine(stocks[0]).setMiktar(1);
                d.save();
            },
            S(u"Belge numarası 15 karakterden uzun olamaz: A000000000000001")},
        {"unknown customer",
            [this](IBelge &d) {
                d.header().setBelgeNo(QStringLiteral("Z00000000000001"));
                d.header().setCariKod(QStringLiteral("999.99.999"));
                d.newLine(stocks[0]).setMiktar(1);
                d.save();
            },
            S(u"Cari kartı bulunamadı: 999.99.999")},
        {"no lines",
            [this](IBelge &d) {
                d.header().setBelgeNo(QStringLiteral("Z00000000000001"));
                d.header().setCariKod(dealer);
                d.save();
            },
            S(u"Belgede kalem yok.")},
        {"zero quantity",
            [this](IBelge &d) {
                d.header().setBelgeNo(QStringLiteral("Z00000000000001"));
                d.header().setCariKod(dealer);
                d.newLine(stocks[0]);
                d.save();
            },
            S(u"Kalem miktarı sıfırdan büyük olmalı: ") + stocks[0]},
    };
    // A new document for each case keeps one refusal's partial state out of the next.
    for (const Case &c : cases) {
        auto doc = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
        try {
            c.fill(*doc);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ErpError &e) {
            EXPECT_EQ(e.message(), c.error) << c.what;
        }
    }
    // Every refused case used a Z number, so no Z header means no refused save left a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS WHERE FATIRS_NO LIKE 'Z%'")), 0);
    // Kind 5 is not a document type yeniBelge accepts.
    EXPECT_THROW(erp->yeniBelge(*sirket, 5), ErpError);
}

TEST_F(Erp, NumbersFollowTheSeriesAndAreNeverReused)
{
    const qint64 before = lastNumber();
    const QString a = makeOrder(*erp, *sirket, dealer, 1);
    const QString b = makeOrder(*erp, *sirket, dealer, 1);
    // A number is the upper-case series letter followed by the counter padded to 14 digits. For
    // example, with the counter at 41 the next is "A00000000000042": 15 characters, the limit that
    // DocumentRefusals enforces.
    EXPECT_EQ(a, QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(b, QStringLiteral("A%1").arg(before + 2, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(a.size(), 15);
    // Each saved order moved the counter by one.
    EXPECT_EQ(lastNumber(), before + 2);

    // a number typed by the user: a duplicate is refused, a higher one moves the counter
    auto dup = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    dup->header().setBelgeNo(b);
    dup->header().setCariKod(dealer);
    dup->newLine(stocks[0]).setMiktar(1);
    try {
        dup->save();
        ADD_FAILURE() << "duplicate saved";
    } catch (const ErpError &e) {
        EXPECT_EQ(e.message(), b + S(u" numaralı belge daha önce kaydedilmiş."));
    }
    // A typed number ten above the counter is accepted. The counter jumps to it, so the next
    // generated number is before + 11 and the numbers between are never handed out.
    const QString typed = QStringLiteral("A%1").arg(before + 10, 14, 10, QLatin1Char('0'));
    auto manual = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    manual->header().setBelgeNo(typed);
    manual->header().setCariKod(dealer);
    manual->newLine(stocks[0]).setMiktar(1);
    manual->save();
    EXPECT_EQ(lastNumber(), before + 10);
    EXPECT_EQ(makeOrder(*erp, *sirket, dealer, 1), QStringLiteral("A%1").arg(before + 11, 14, 10, QLatin1Char('0')));

    // a series without a counter starts at 1; a number already taken is skipped
    db->execute(QStringLiteral("INSERT INTO TBLSIPAMAS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH) VALUES"
                               " ('6', 'K00000000000001', :C, '2026-01-01')"),
        {{QStringLiteral("C"), dealer}});
    auto k = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    // The series letter is upper-cased. Counting starts at 1, number 1 is already in use, so 2 is
    // returned.
    EXPECT_EQ(k->nextNumber(QStringLiteral("k")), QStringLiteral("K00000000000002"));
    // A series containing a quote is refused before any number is built.
    EXPECT_THROW(k->nextNumber(QStringLiteral("1'")), ErpError);
    // delivery notes count apart from orders
    auto irs = erp->yeniBelge(*sirket, ::Erp::Irsaliye);
    // Delivery notes have their own counter under type "3" and series I, unaffected by the orders
    // above.
    const qint64 irsBefore = lastNumber(QStringLiteral("3"), QStringLiteral("I"));
    EXPECT_EQ(irs->nextNumber(QStringLiteral("I")), QStringLiteral("I%1").arg(irsBefore + 1, 14, 10, QLatin1Char('0')));
}

TEST_F(Erp, TwoConnectionsNeverShareANumber)
{
    constexpr int perThread = 8;
    std::vector<QString> numbers[2];
    std::string errors[2];
    // Each thread opens its own connection to the same file with its own kernel and company
    // session. Every other order is saved inside a transaction the thread opened itself, so both
    // paths take numbers while competing with the other connection.
    auto work = [&](int t) {
        try {
            EmbeddedDb conn(file, QStringLiteral("t%1").arg(t));
            // A longer default timeout than the fixture's 30, since each connection waits on the
            // other's writes.
            conn.setDefaultTimeout(60);
            EmbeddedErp k(conn);
            auto s = k.yeniSirket(0, QStringLiteral("NORSEL"), QStringLiteral("TEMELSET"), QString(),
                QStringLiteral("NETSIS"), QStringLiteral("1234"), 0);
            for (int i = 0; i < perThread; ++i) {
                if (i % 2 == 0) {
                    Transaction tx(conn); // inside a caller's transaction
                    numbers[t].push_back(makeOrder(k, *s, dealer, 2));
                    tx.commit();
                } else {
                    numbers[t].push_back(makeOrder(k, *s, dealer, 2));
                }
            }
        } catch (const std::exception &e) {
            // Errors are stored per thread and checked after join; an exception escaping a
            // std::thread would terminate the whole test run.
            errors[t] = e.what();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    std::set<QString> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    // 16 distinct numbers for 16 orders means no number was handed to both connections.
    EXPECT_EQ(all.size(), size_t(2 * perThread));
    // Each number has exactly its own two lines, so no two orders wrote into the same number.
    for (const QString &no : all)
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = :N"), {{QStringLiteral("N"), no}}), 2)
            << no.toStdString();
}

TEST_F(Erp, FailureOnTheThirdLineRollsEverythingBack)
{
    const qint64 before = lastNumber();
    const qint64 headers = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS"));
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA"));
    // The oldest unapproved order; count() reads MIN() as an integer.
    const qint64 waiting = count(QStringLiteral("SELECT MIN(siparis_no) FROM tb_siparis WHERE onaylanmis = 'H'"));

    // From here saves fail while writing lines, and the three-line document below is refused.
    erp->failOnLine(3);
    // The approval update below belongs to the caller's transaction, so rolling it back must also
    // undo whatever the failed save wrote.
    db->beginTransaction(); // the caller's transaction
    db->execute(QStringLiteral("UPDATE tb_siparis SET onaylanmis = 'E' WHERE siparis_no = :N"),
        {{QStringLiteral("N"), waiting}});
    auto doc = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    doc->prepare(0);
    const QString no = doc->nextNumber(QStringLiteral("A"));
    doc->header().setBelgeNo(no);
    doc->header().setCariKod(dealer);
    doc->setManualPricing(true);
    for (int i = 0; i < 3; ++i)
        doc->newLine(stocks[i]).setMiktar(1);
    EXPECT_THROW(doc->save(), ErpError);
    // A failed save leaves the caller's transaction open; ending it is the caller's job.
    EXPECT_TRUE(db->inTransaction()); // the caller's transaction is still the caller's
    db->rollback();

    // The header keeps the number it was given, so the same number can be shown and used again.
    EXPECT_EQ(doc->header().belgeNo(), no); // what the number box shows again
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA")), lines);
    // The counter increase was inside the rolled-back transaction, so the counter is back where it
    // started.
    EXPECT_EQ(lastNumber(), before); // the number is free again
    EXPECT_EQ(scalar(QStringLiteral("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :N"),
                  {{QStringLiteral("N"), waiting}}),
        QStringLiteral("H"));

    // without a caller's transaction a failed save leaves nothing either
    auto again = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    // Reuses the freed number with four lines; the injected failure still applies, and this time
    // the save runs in no transaction of the caller's.
    again->header().setBelgeNo(no);
    again->header().setCariKod(dealer);
    for (int i = 0; i < 4; ++i)
        again->newLine(stocks[i]).setMiktar(1);
    EXPECT_THROW(again->save(), ErpError);
    // On failure the save leaves no transaction open behind it.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA")), lines);

    // a saved document is undone with the caller's rollback: the ERP never commits for it
    erp->failOnLine(0);
    db->beginTransaction();
    const QString saved = makeOrder(*erp, *sirket, dealer, 3);
    // Both failures gave the number back, so the next one from series A is the same number again.
    EXPECT_EQ(saved, no);
    EXPECT_TRUE(db->inTransaction());
    // The saved order disappears with the caller's rollback, which shows the save did not commit
    // on its own.
    db->rollback();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS WHERE FATIRS_NO = :N"), {{QStringLiteral("N"), no}}), 0);
}

TEST_F(Erp, RunnerMapsTheShortTableNames)
{
    // Short names SIPATRA and STHAR, in any letter case, get the TBL prefix when they stand as
    // whole words, including as a column qualifier. Already prefixed names, longer words such as
    // SIPATRAX, bracketed names, text inside quotes and -- comments stay as they are.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("UPDATE SIPATRA SET X = 1"), QStringLiteral("UPDATE TBLSIPATRA SET X = 1")},
        {QStringLiteral("update sthar set STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'STHAR'"),
            QStringLiteral("update TBLSTHAR set STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'STHAR'")},
        {QStringLiteral("SELECT * FROM TBLSTHAR, TBLSIPATRA, SIPATRAX, [SIPATRA]"),
            QStringLiteral("SELECT * FROM TBLSTHAR, TBLSIPATRA, SIPATRAX, [SIPATRA]")},
        {QStringLiteral("SELECT STHAR.STOK_KODU FROM STHAR -- STHAR\n"),
            QStringLiteral("SELECT TBLSTHAR.STOK_KODU FROM TBLSTHAR -- STHAR\n")},
        {QStringLiteral("WHERE A = 'it''s SIPATRA' AND B=SIPATRA.C"),
            QStringLiteral("WHERE A = 'it''s SIPATRA' AND B=TBLSIPATRA.C")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MapErpTableNames(in), out) << in.toStdString();

    // closing an order line through the runner, as the closing window does
    const QString no = makeOrder(*erp, *sirket, dealer, 2);
    db->execute(
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD,"
                       " STHAR_BGTIP, STHAR_SIPNUM, STRA_SIPKONT) VALUES (:S, 'I1', '2026-12-01', '3', 'C', 'I',"
                       " :N, 1)"),
        {{QStringLiteral("S"), stocks[0]}, {QStringLiteral("N"), no}});
    auto runner = erp->yeniSqlRunner(*sirket);
    // Quotes a value by doubling its single quotes, the way the closing window builds its SQL
    // text.
    auto q = [](const QString &v) -> QString {
        return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    runner->execute(
        QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = %1 AND STOK_KODU"
                       " = %2 AND STRA_SIPKONT = %3AND STHAR_ACIKLAMA = %4 AND STHAR_GCKOD = 'C'")
            .arg(q(no), q(stocks[0]), q(QStringLiteral("1")), q(dealer)));
    runner->execute(
        QStringLiteral("UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = %1 AND STOK_KODU = %2 AND"
                       " STRA_SIPKONT = %3AND STHAR_GCKOD = 'C'")
            .arg(q(no), q(stocks[0]), q(QStringLiteral("1"))));
    EXPECT_EQ(runner->openQuery(QStringLiteral("SELECT STHAR_HTUR, YEDEK17 FROM SIPATRA WHERE FISNO = '%1' ORDER BY"
                                               " STRA_SIPKONT")
                                    .arg(no)),
        2);
    EXPECT_EQ(runner->field(QStringLiteral("STHAR_HTUR")), QStringLiteral("K"));
    EXPECT_FALSE(runner->field(QStringLiteral("YEDEK17")).isEmpty());
    runner->next();
    EXPECT_EQ(runner->field(QStringLiteral("STHAR_HTUR")), QStringLiteral("H"));
    // Asking for a column the query did not return is an error, not an empty value.
    EXPECT_THROW(runner->field(QStringLiteral("YOK")), ErpError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT STHAR_SIP_TURU FROM TBLSTHAR WHERE FISNO = 'I1'")), QStringLiteral("K"));
    // Errors from the database surface as ErpError through the runner.
    EXPECT_THROW(runner->execute(QStringLiteral("UPDATE YOKTABLO SET A = 1")), ErpError);
}

TEST_F(Erp, BranchConditionFlag)
{
    // demo branches: 0 and 1 "E", 2 "H", 9 has no parameters
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}, {9, false}};
    for (const auto &[sube, flag] : cases)
        EXPECT_EQ(KosulluFiyatSube(*erp, *sirket, sube), flag) << sube;
    // The flag comes from C_YEDEK16 of the branch's TBLSFATUPRM row; NULL reads as false, like a
    // branch with no row.
    db->execute(QStringLiteral("UPDATE TBLSFATUPRM SET C_YEDEK16 = NULL WHERE SUBE_KODU = 0"));
    EXPECT_FALSE(KosulluFiyatSube(*erp, *sirket, 0));
}

TEST_F(Erp, ConditionPricingAndManualPricing)
{
    // Picks the first customer present in both customer tables whose condition gives a positive
    // first discount, so condition pricing really changes the price.
    const RecordSet c =
        db->open(QStringLiteral("SELECT C.CARI_KOD, C.KOSUL_KODU FROM tb_carisabit C JOIN TBLCASABIT E"
                                " ON E.CARI_KOD = C.CARI_KOD JOIN TB_KOSUL K ON K.KOSUL_KODU = C.KOSUL_KODU"
                                " WHERE K.ISK1 > 0 ORDER BY C.CARI_KOD"));
    ASSERT_FALSE(c.isEmpty());
    const QString cari = c.text(0, 0);
    const QString stok = stocks[7];
    // Pricing::priceFor computes the expected price independently on the same data; the document's
    // line must agree with it.
    const Pricing::Price p = Pricing::priceFor(*db, cari, stok);
    ASSERT_GT(p.listeFiat, 0);

    auto doc = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    doc->header().setBelgeNo(doc->nextNumber(QStringLiteral("A")));
    doc->header().setCariKod(cari);
    doc->header().setTarih(0, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // Condition pricing is enabled and applied before the line is added; conditionLineAt then
    // exposes the line as priced by the condition.
    doc->enableConditionPricing();
    doc->applyConditionPricing();
    doc->newLine(stok).setMiktar(3);
    IFatKalem &l = doc->conditionLineAt(0);
    EXPECT_DOUBLE_EQ(l.brutFiyat(), p.listeFiat);
    EXPECT_DOUBLE_EQ(l.kdvOrani(), p.kdvOrani);
    if (p.kampanya != 1) {
        EXPECT_DOUBLE_EQ(l.iskonto(1), p.oran[0]);
    }
    doc->save();
    const RecordSet t =
        db->open(QStringLiteral("SELECT STHAR_NF, STHAR_BF, KOSULKODU FROM TBLSIPATRA WHERE FISNO = :N"),
            {{QStringLiteral("N"), doc->header().belgeNo()}});
    ASSERT_EQ(t.recordCount(), 1);
    // The saved net price may differ from netMaliyet by rounding, so just over one hundredth is
    // allowed; KOSULKODU records the customer's condition code.
    EXPECT_NEAR(t.real(0, 0), p.netMaliyet, 0.011);
    EXPECT_EQ(t.text(0, 2), c.text(0, 1));

    // manual pricing keeps the caller's prices as they are
    auto man = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    man->header().setBelgeNo(man->nextNumber(QStringLiteral("A")));
    man->header().setCariKod(cari);
    man->setManualPricing(true);
    IFatKalem &m = man->newLine(stok);
    m.setMiktar(1);
    m.setBrutFiyat(10);
    m.setIskonto(1, 50);
    m.setNetFiyat(7.25);
    // conditionLineAt is only available after enableConditionPricing; this document uses manual
    // pricing.
    EXPECT_THROW(man->conditionLineAt(0), ErpError); // condition pricing was not turned on
    man->save();
    const RecordSet mt =
        db->open(QStringLiteral("SELECT STHAR_BF, STHAR_NF, STHAR_KDV FROM TBLSIPATRA WHERE FISNO = :N"),
            {{QStringLiteral("N"), man->header().belgeNo()}});
    EXPECT_DOUBLE_EQ(mt.real(0, 0), 10);
    EXPECT_DOUBLE_EQ(mt.real(0, 1), 7.25);
    // Manual pricing keeps gross 10 and net 7.25 exactly, although 10 less 50% would be 5; only
    // the missing VAT rate is filled in.
    EXPECT_DOUBLE_EQ(mt.real(0, 2), p.kdvOrani); // VAT from the stock card when not given

    // neither: the ERP computes the net price from gross price and discounts
    auto plain = erp->yeniBelge(*sirket, ::Erp::MusteriSiparisi);
    plain->header().setBelgeNo(plain->nextNumber(QStringLiteral("A")));
    plain->header().setCariKod(cari);
    // No gross price is given, so the expected value starts from the list price. The net of 1
    // passed in is replaced: for example, list 120.00 less 50% gives 60.00 after Pricing::money.
    IFatKalem &n = plain->newLine(stok);
    n.setMiktar(1);
    n.setIskonto(1, 50);
    n.setNetFiyat(1);
    plain->save();
    EXPECT_DOUBLE_EQ(db->open(QStringLiteral("SELECT STHAR_NF FROM TBLSIPATRA WHERE FISNO = :N"),
                           {{QStringLiteral("N"), plain->header().belgeNo()}})
                         .real(0, 0),
        Pricing::money(p.listeFiat * 0.5));
}

TEST_F(Erp, DeliveryNoteFromOrderLines)
{
    const QString order = makeOrder(*erp, *sirket, dealer, 3);
    auto doc = erp->yeniBelge(*sirket, ::Erp::Irsaliye);
    doc->prepare(0);
    const QString no = doc->nextNumber(QStringLiteral("I"));
    ErpBaslik &h = doc->header();
    h.setBelgeNo(no);
    h.setCariKod(dealer);
    const QDateTime when(QDate(2026, 12, 2), QTime(0, 0));
    // Only the first three dates are checked through TARIH; the last three get the current time.
    for (int i = 0; i < 3; ++i)
        h.setTarih(i, when);
    for (int i = 3; i < 6; ++i)
        h.setTarih(i, QDateTime::currentDateTime());
    h.setKdvDahil(false);
    // All 14 extra descriptions are set so that the last one, ACIK14, can be checked.
    for (int i = 1; i <= 14; ++i)
        h.setEkAciklama(i, QStringLiteral("E%1").arg(i));
    doc->setManualPricing(true);
    h.setPlasiyerKodu(QStringLiteral("S01"));
    // Each line points back to its order line by order number and control number 1 or 2; the third
    // order line is left unshipped.
    for (int i = 0; i < 2; ++i) { // two of the three order lines
        IFatKalem &l = doc->newLine(stocks[i]);
        l.setMiktar(1);
        l.setBrutFiyat(100 + i);
        l.setSiparisNo(order);
        l.setSiparisKontrolNo(i + 1);
        for (int d = 1; d <= 6; ++d)
            l.setIskonto(d, d == 1 ? 10 : 0);
        l.setNetFiyat(90);
        l.setDepoKodu(0);
        l.setAciklama(QString());
        l.setVadeTarihi(when.addDays(30));
        l.setOdemeGunu(30);
    }
    doc->save();

    // The delivery note header goes to TBLFATUIRS under type "3". It carries the line count 2, the
    // order number taken from the lines, and the 30 payment days.
    const RecordSet f = db->open(QStringLiteral("SELECT CARI_KODU, TARIH, FATKALEM_ADEDI, KDV_DAHILMI, PLA_KODU,"
                                                " SIPARIS_NO, ODEMEGUNU FROM TBLFATUIRS WHERE FTIRSIP = '3' AND"
                                                " FATIRS_NO = :N"),
        {{QStringLiteral("N"), no}});
    ASSERT_EQ(f.recordCount(), 1);
    EXPECT_EQ(f.text(0, 0), dealer);
    EXPECT_EQ(f.dateTime(0, 1).date(), when.date());
    EXPECT_EQ(f.integer(0, 2), 2);
    EXPECT_EQ(f.text(0, 3), QStringLiteral("H"));
    EXPECT_EQ(f.text(0, 4), QStringLiteral("S01"));
    EXPECT_EQ(f.text(0, 5), order);
    EXPECT_EQ(f.integer(0, 6), 30);

    // Delivery note lines are stock movements in TBLSTHAR under type "3", ordered by SIRA in the
    // order they were added.
    const RecordSet s = db->open(QStringLiteral("SELECT STOK_KODU, STHAR_GCKOD, STHAR_HTUR, STHAR_SIPNUM, STRA_SIPKONT,"
                                                " STHAR_CARIKOD, STHAR_NF, SIRA FROM TBLSTHAR WHERE FISNO = :N AND"
                                                " STHAR_FTIRSIP = '3' ORDER BY SIRA"),
        {{QStringLiteral("N"), no}});
    ASSERT_EQ(s.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.text(i, 0), stocks[i]);
        EXPECT_EQ(s.text(i, 1), QStringLiteral("C"));
        EXPECT_EQ(s.text(i, 2), QStringLiteral("H"));
        EXPECT_EQ(s.text(i, 3), order);
        EXPECT_EQ(s.integer(i, 4), i + 1);
        EXPECT_EQ(s.text(i, 5), dealer);
        EXPECT_DOUBLE_EQ(s.real(i, 6), 90);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACIK14 FROM TBLFATUEK WHERE FATIRSNO = :N AND FKOD = '3'"),
                  {{QStringLiteral("N"), no}}),
        QStringLiteral("E14"));
    // the shipped quantity is booked on the order lines it came from
    const RecordSet o =
        db->open(QStringLiteral("SELECT FIRMA_DOVTUT FROM TBLSIPATRA WHERE FISNO = :N ORDER BY STRA_SIPKONT"),
            {{QStringLiteral("N"), order}});
    // FIRMA_DOVTUT on the order lines holds the shipped quantity: 1 each for the two shipped
    // lines, 0 for the third.
    EXPECT_DOUBLE_EQ(o.real(0, 0), 1);
    EXPECT_DOUBLE_EQ(o.real(1, 0), 1);
    EXPECT_DOUBLE_EQ(o.real(2, 0), 0);
}

// Counts page objects in the raw PDF bytes without a PDF reader. Each pattern requires a newline,
// space, '>' or '/' after "Page", so "/Type /Pages" tree nodes are not counted.
int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>") + pdf.count("/Type /Page ")
        + pdf.count("/Type/Page\n") + pdf.count("/Type/Page/") + pdf.count("/Type /Page/"));
}

TEST_F(Erp, PrintWritesAPdfWithOnePagePerThirtyLines)
{
    // Setting BAYI_ERP_PDF_DIR writes the PDFs to that directory instead of the test's temporary
    // one, so they survive the test.
    const QString keep = qEnvironmentVariable("BAYI_ERP_PDF_DIR");
    if (!keep.isEmpty()) {
        ErpPrintOptions o = erp->printOptions();
        o.outputDir = keep;
        erp->setPrintOptions(o);
    }
    // Thirty lines fit on a page: 30 lines make 1 page, 31 make 2, and 65 make 3.
    const std::pair<int, int> cases[] = {{3, 1}, {30, 1}, {31, 2}, {65, 3}};
    for (const auto &[lines, pages] : cases) {
        const QString no = makeOrder(*erp, *sirket, dealer, lines);
        // print returns the path of the PDF it wrote for the given type, customer and number.
        const QString file = erp->yeniPrinter(*sirket)->print(::Erp::MusteriSiparisi, dealer, no);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF")) << lines;
        EXPECT_GT(pdf.size(), 1000);
        // pdfinfo gives the exact page count when it is installed; otherwise the byte-pattern
        // count in pdfPages is used.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (!pdfinfo.isEmpty()) {
            QProcess p;
            p.start(pdfinfo, {file});
            ASSERT_TRUE(p.waitForFinished(30000));
            const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(p.readAllStandardOutput()));
            ASSERT_TRUE(m.hasMatch());
            EXPECT_EQ(m.captured(1).toInt(), pages) << lines;
        } else {
            EXPECT_EQ(pdfPages(pdf), pages) << lines;
        }
    }

    // the printed document's data
    const QString no = makeOrder(*erp, *sirket, dealer, 2);
    const ErpPrintDocument d = ErpDocumentPrint::load(*db, ::Erp::MusteriSiparisi, dealer, no);
    EXPECT_EQ(d.lines.size(), 2u);
    EXPECT_FALSE(d.cariIsim.isEmpty());
    // With no freight on these orders, the grand total is gross less discount plus VAT.
    EXPECT_DOUBLE_EQ(d.genelToplam, d.brutToplam - d.iskonto + d.kdv);
    EXPECT_EQ(ErpDocumentPrint::pageCount(d), 1);

    auto printer = erp->yeniPrinter(*sirket);
    // Printing a number that was never saved must fail with the missing-document message, not
    // write an empty PDF.
    try {
        printer->print(::Erp::MusteriSiparisi, dealer, QStringLiteral("A99999999999999"));
        ADD_FAILURE() << "printed a missing document";
    } catch (const ErpError &e) {
        EXPECT_EQ(e.message(), S(u"Belge bulunamadı: A99999999999999"));
    }
}

TEST_F(Erp, ClosedSessionAndReleasedKernelRefuse)
{
    auto s = erp->yeniSirket(0, QStringLiteral("norsel"), QStringLiteral("TEMELSET"), QString(),
        QStringLiteral("netsis"), QStringLiteral("1234"), 0);
    // The lower-case company and user names open the same session as the upper-case ones in SetUp.
    ASSERT_TRUE(s); // company and user names are not case sensitive
    s->close();
    // A closed company session refuses to create documents.
    EXPECT_THROW(erp->yeniBelge(*s, ::Erp::MusteriSiparisi), ErpError);
    // After release, the kernel refuses even with the fixture's company session, which is still
    // open.
    erp->release();
    EXPECT_THROW(erp->yeniSqlRunner(*sirket), ErpError);
}

} // namespace
