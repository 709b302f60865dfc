/*
 * Checks the demo database generator against a fixed configuration: 2000 products, a fixed seed
 * and a fixed data date. A single database is generated once for the suite into a shared temporary
 * directory. The read-only tests check its schema version, row counts, demo users, reference data
 * and cross-table references. Other tests generate further files in their own temporary directory
 * to show that generation repeats per seed, that cancelling or failing leaves no file behind, and
 * that an existing file is replaced only when overwriting is asked for. tableChecksums reduces a
 * database to one hash per table for these comparisons.
 */
#include "SchemaFixture.h"

#include "db/DbError.h"
#include "server/demo/DemoData.h"
#include "server/schema/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// The complementary-group member whose code holds a quote comes on top of the catalogue.
constexpr int kExtraProducts = 1;

// The data date is fixed so rows derived from "today" come out the same on every run; only the
// seed is varied between tests.
DemoOptions smallDemo(quint64 seed = 4242)
{
    DemoOptions o;
    o.products = 2000;
    o.seed = seed;
    o.today = QDate(2025, 3, 14);
    return o;
}

// Upper-case hex, the form the password columns hold.
QString md5(const char *password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(password), QCryptographicHash::Md5).toHex().toUpper());
}

// Checksum of every row of every table (the schema-info row carries the
// creation time and is left out).
QMap<QString, QByteArray> tableChecksums(const QString &file)
{
    Connection c(file);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    // Tables are listed by name, and sqlite's internal tables are skipped.
    sqlite3_prepare_v2(c,
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
        " AND name <> 'tb_schema_info' ORDER BY name",
        -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);

    QMap<QString, QByteArray> sums;
    for (const QString &t : tables) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        const QByteArray sql = "SELECT * FROM \"" + t.toUtf8() + "\"";
        EXPECT_EQ(sqlite3_prepare_v2(c, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const int type = sqlite3_column_type(st, i);
                // The column type goes into the hash before the value's bytes, and a separator
                // follows each value. This way an integer and a text with the same digits, or
                // values split at a different point, hash differently.
                h.addData(QByteArray::number(type));
                h.addData(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
                h.addData("|");
            }
        }
        sqlite3_finalize(st);
        sums.insert(t, h.result());
    }
    return sums;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class DemoDataTest : public TempDirTest
{
protected:
    // One generated database shared by the read-only checks.
    static void SetUpTestSuite()
    {
        // Static members last across the suite's tests. The directory is on the heap so
        // TearDownTestSuite can remove it and the shared file together.
        s_dir = new QTemporaryDir;
        s_file = s_dir->filePath(QStringLiteral("demo.db"));
        // The summary's product count leaves out the extra catalogue member, as the count checks
        // below show.
        s_summary = DemoData::generate(s_file, smallDemo());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static QTemporaryDir *s_dir;
    static QString s_file;
    static DemoData::Summary s_summary;
};

QTemporaryDir *DemoDataTest::s_dir = nullptr;
QString DemoDataTest::s_file;
DemoData::Summary DemoDataTest::s_summary;

TEST_F(DemoDataTest, IsADatabaseOfThisProgram)
{
    Connection c(s_file);
    // Running the schema setup on the generated file must succeed, and its user_version must
    // already be the current one.
    EXPECT_NO_THROW(Schema::ensure(c));
    EXPECT_EQ(c.count("PRAGMA user_version"), Schema::currentVersion());
    EXPECT_EQ(c.scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_STOKSABIT"), 2000 + kExtraProducts);
    EXPECT_EQ(s_summary.products, 2000);
    // The search table holds one row per product, the extra one included.
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_STOKARAMA"), 2000 + kExtraProducts);
    EXPECT_GT(c.count("SELECT count(*) FROM TBLEVRAK"), 100);
    EXPECT_EQ(c.count("SELECT count(*) FROM tb_carisabit"), s_summary.customers);
}

TEST_F(DemoDataTest, SameSeedGivesTheSameRowsAnotherSeedOthers)
{
    const QString again = path(QStringLiteral("again.db"));
    const QString other = path(QStringLiteral("other.db"));
    // The same seed written to a fresh file must reproduce every table exactly, while seed 99 must
    // at least change the products and the customers.
    DemoData::generate(again, smallDemo());
    DemoData::generate(other, smallDemo(99));
    const auto a = tableChecksums(s_file);
    const auto b = tableChecksums(again);
    const auto d = tableChecksums(other);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_EQ(it.value(), b.value(it.key())) << qPrintable(it.key());
    EXPECT_NE(a.value(QStringLiteral("TB_STOKSABIT")), d.value(QStringLiteral("TB_STOKSABIT")));
    EXPECT_NE(a.value(QStringLiteral("tb_carisabit")), d.value(QStringLiteral("tb_carisabit")));
}

TEST_F(DemoDataTest, HoldsTheDemoUsersWithTheirPasswordDigests)
{
    Connection c(s_file);
    const QString p1234 = md5("1234");
    // Pins the digest format against a known value, so the comparisons below test the stored data
    // rather than the helper.
    EXPECT_EQ(p1234, QStringLiteral("81DC9BDB52D04DC20036DBD8313ED055"));
    EXPECT_EQ(c.scalar("SELECT sifre1 FROM tb_carisabit WHERE CARI_KOD = '120.01.001'"), p1234);
    // scalar returns an empty string for NULL too, so this accepts either an empty or a missing
    // second password.
    EXPECT_EQ(c.scalar("SELECT sifre2 FROM tb_carisabit WHERE CARI_KOD = '120.01.001'"), QString());
    // one firm: three accounts under one AYNICARI, three terminals on the main one
    EXPECT_EQ(c.count("SELECT count(*) FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI = '120.01.010'"), 3);
    // The || concatenation yields NULL if any of the three is NULL, so a match also shows all
    // three passwords are set.
    EXPECT_EQ(
        c.scalar("SELECT sifre1 || ',' || sifre2 || ',' || sifre3 FROM tb_carisabit WHERE CARI_KOD = '120.01.010'"),
        p1234 + u',' + md5("2222") + u',' + md5("3333"));
    EXPECT_EQ(c.scalar("SELECT sifre1 FROM tb_carisabit WHERE CARI_KOD = '120.01.011'"), p1234);
    EXPECT_EQ(c.scalar("SELECT sifre1 FROM tb_carisabit WHERE CARI_KOD = '120.01.020'"),
        md5(DemoData::Users::InitialPassword));
    EXPECT_EQ(c.scalar("SELECT CARI_DURUMU FROM tb_carisabit WHERE CARI_KOD = '120.01.030'"), QStringLiteral("B"));
    EXPECT_EQ(c.scalar("SELECT CARI_DURUMU FROM tb_carisabit WHERE CARI_KOD = '120.01.031'"), QStringLiteral("C"));
    EXPECT_EQ(c.count("SELECT POS_ZORUNLU FROM tb_carisabit WHERE CARI_KOD = '120.01.040'"), 1);
    // other dealers have passwords nobody knows
    EXPECT_EQ(c.count("SELECT count(*) FROM tb_carisabit WHERE length(sifre1) <> 32"), 0);

    // KULLANICI_TIPI is appended to the digest, telling apart a type 1 and a type 2 user who share
    // a password.
    EXPECT_EQ(
        c.scalar("SELECT sifre || KULLANICI_TIPI FROM tb_plasiyer WHERE plasiyer_giris_kodu = 'PLS01'"), p1234 + u'1');
    EXPECT_EQ(
        c.scalar("SELECT sifre || KULLANICI_TIPI FROM tb_plasiyer WHERE plasiyer_giris_kodu = 'DESTEK'"), p1234 + u'2');
    EXPECT_GT(c.count("SELECT count(*) FROM tb_carisabit WHERE PLASIYER_KODU = 'PLS01'"), 5);
    EXPECT_EQ(
        c.scalar("SELECT SIFRE FROM TBLNETSISKULLANICI WHERE SIRKET = 'NORSEL' AND KULLANICI_ADI = 'NETSIS'"), p1234);
}

TEST_F(DemoDataTest, SettingsAndReferenceDataAreComplete)
{
    Connection c(s_file);
    EXPECT_EQ(c.count("SELECT count(*) FROM tb_ayarlar"), 1);
    EXPECT_EQ(
        c.scalar("SELECT VERSIYON || '|' || IS_COKLUSUBE || '|' || SUBE_KODU || '|' || DEPO_KODU || '|' || SUBE_ADI"
                 " || '|' || ISK1NAME || '|' || USTBANNER || '|' || ALTBANNER FROM tb_ayarlar"),
        QStringLiteral("1.0.0.1|0|0|0|MERKEZ|İSK 1|E|E"));
    EXPECT_GT(c.count("SELECT count(*) FROM TB_SUBELER"), 1);
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_DOVIZ WHERE DOVIZ_ID IN (1, 2) AND DOVIZ_DEGER > 0"), 2);
    // banners and footer pictures active on the data's day and long after
    EXPECT_GT(c.count("SELECT count(*) FROM TB_BANNER WHERE KONUM = 'L' AND BASLAMA_ZAMANI <= '2025-03-14 12:00:00'"
                      " AND BITIS_ZAMANI >= '2030-01-01' AND length(RESIM) > 0"),
        2);
    EXPECT_GT(c.count("SELECT count(*) FROM TB_FOOTER WHERE length(RESIM) > 0"), 2);
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_REKLAM WHERE YERI = 'A'"), 2);
}

// Every code a row refers to exists, and the derived states are valid.
TEST_F(DemoDataTest, RowsReferToExistingRecords)
{
    Connection c(s_file);
    // Each query counts the rows breaking one rule, so every result must be zero. The TB_STOKARAMA
    // check ties each search row's rowid to a product's STOK_ID.
    const char *orphans[] = {
        "SELECT count(*) FROM TB_STOKOEM WHERE STOK_KODU NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM TB_STOKDEPO WHERE STOK_KODU NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM TB_STOKARAC WHERE MODEL_ID NOT IN (SELECT MODEL_ID FROM TB_ARACMODEL)",
        "SELECT count(*) FROM TB_STOKSABIT WHERE MARKA NOT IN (SELECT MARKA FROM VW_MARKA)",
        "SELECT count(*) FROM TB_STOKSABIT WHERE KOD_1 NOT IN (SELECT ALTGRUP_KODU FROM TB_STOKALTGRUP)",
        "SELECT count(*) FROM tb_siparisdetay WHERE stok_kodu NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM tb_siparisdetay WHERE siparis_no NOT IN (SELECT siparis_no FROM tb_siparis)",
        "SELECT count(*) FROM tb_siparis WHERE cari_kodu NOT IN (SELECT CARI_KOD FROM tb_carisabit)",
        "SELECT count(*) FROM tb_siparis WHERE onaylanmis = 'E' AND entegre_no NOT IN"
        " (SELECT FATIRS_NO FROM TBLSIPAMAS WHERE FTIRSIP = '6')",
        "SELECT count(*) FROM TBLSIPATRA T WHERE NOT EXISTS (SELECT 1 FROM TBLSIPAMAS M WHERE M.FATIRS_NO = T.FISNO"
        " AND M.FTIRSIP = T.STHAR_FTIRSIP AND M.CARI_KODU = T.STHAR_ACIKLAMA)",
        "SELECT count(*) FROM TBLSTHAR H WHERE NOT EXISTS (SELECT 1 FROM TBLFATUIRS F WHERE F.FATIRS_NO = H.FISNO"
        " AND F.FTIRSIP = H.STHAR_FTIRSIP)",
        "SELECT count(*) FROM tb_carisabit WHERE PLASIYER_KODU NOT IN (SELECT PLASIYER_KODU FROM tb_plasiyer)",
        "SELECT count(*) FROM tb_carisabit WHERE KOSUL_KODU NOT IN (SELECT KOSUL_KODU FROM TB_KOSUL)",
        "SELECT count(*) FROM tb_tamamlayici_urundetay WHERE stok_kodu NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM TB_KAMPANYADETAY WHERE STOK_KODU NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM TBLEVRAK WHERE KOD NOT IN (SELECT STOK_KODU FROM TB_STOKSABIT)",
        "SELECT count(*) FROM TB_STOKARAMA A WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE S.STOK_ID = A.rowid)",
        "SELECT count(*) FROM VW_LISTE WHERE STOK_DURUM NOT IN ('1VAR','2KRT','3YOL','3ARA','3MAL','4SU','5YOK')",
        "SELECT count(*) FROM tb_siparis WHERE kilitli NOT IN ('E', 'H') OR onaylanmis NOT IN ('H', 'E', 'S', 'X')",
    };
    for (const char *sql : orphans)
        EXPECT_EQ(c.count(sql), 0) << sql;
    // the queue and the status filter have something to show
    EXPECT_GT(c.count("SELECT count(*) FROM tb_siparis WHERE onaylanmis = 'H'"), 0);
    // All seven stock states allowed above occur at least once.
    EXPECT_EQ(c.count("SELECT count(DISTINCT STOK_DURUM) FROM VW_LISTE"), 7);
    EXPECT_GT(c.count("SELECT count(*) FROM TB_STOKSABIT WHERE MUADILID > 0"), 500);
}

TEST_F(DemoDataTest, FailedOrRefusedGenerationLeavesNoFile)
{
    const QString target = path(QStringLiteral("iptal.db"));
    int calls = 0;
    try {
        // The callback accepts progress below 30 percent and refuses it from then on, which must
        // abort generation with DbError.
        DemoData::generate(target, smallDemo(), [&](int percent, const QString &) {
            ++calls;
            return percent < 30;
        });
        ADD_FAILURE() << "cancelled generation succeeded";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Demo veritabanı oluşturma iptal edildi."));
    }
    // More than one call shows progress was reported and accepted before the refusal. No partial
    // or temporary file may remain in the directory.
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(filesIn(m_dir.path()).isEmpty()) << qPrintable(filesIn(m_dir.path()).join(u' '));

    // an existing file is kept unless overwriting was asked for
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    // Without overwrite, an existing target raises DbError and its content stays untouched.
    EXPECT_THROW(DemoData::generate(target, smallDemo()), DbError);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eski"));
    // Closed first so no handle stays open on the file about to be replaced.
    f.close();
    DemoOptions o = smallDemo();
    o.overwrite = true;
    DemoData::generate(target, o);
    Connection c(target);
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_STOKSABIT"), 2000 + kExtraProducts);
    // Only the target remains afterwards, with no side files left over.
    EXPECT_EQ(filesIn(m_dir.path()), QStringList {QStringLiteral("iptal.db")});

    // A missing parent directory is not created; generation fails with DbError.
    EXPECT_THROW(DemoData::generate(path(QStringLiteral("yok/demo.db")), smallDemo()), DbError);
}
