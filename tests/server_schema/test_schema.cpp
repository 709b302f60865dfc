#include "SchemaFixture.h"

#include "db/DbError.h"
#include "server/schema/Schema.h"
#include "server/schema/SearchIndex.h"

#include <QFile>
#include <QSet>

namespace {

// Returns an empty array when the file can't be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open fails the test, but ASSERT_TRUE returns only from this helper, not from the
// calling test.
void writeAll(const QString &file, const QByteArray &data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Gives an empty string when ensure succeeds and the DbError message when it throws, so callers
// can test the prefix and the suffix. A Connection is passed here as a sqlite3 pointer.
QString ensureError(sqlite3 *db)
{
    try {
        Schema::ensure(db);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

// Wraps one SQL text as the single script of a Step at the given version; all of the text runs as
// that step.
Schema::Step step(int version, const char *sql)
{
    return Schema::Step {version, {Schema::Script {QStringLiteral("step"), QString::fromUtf8(sql), false}}};
}

} // namespace

using SchemaTest = TempDirTest;

TEST_F(SchemaTest, CreatesOnEmptyFileAndReopensUnchanged)
{
    const QString file = path(QStringLiteral("yeni.db"));
    // Declared outside the block so the count taken on first creation can be compared after the
    // file is closed and reopened.
    qint64 objects = 0;
    {
        Connection c(file);
        Schema::ensure(c);
        EXPECT_EQ(c.count("PRAGMA user_version"), Schema::currentVersion());
        EXPECT_EQ(c.scalar("SELECT PROGRAM FROM tb_schema_info"), QLatin1String(Schema::ProgramMarker));
        EXPECT_EQ(c.scalar("PRAGMA journal_mode"), QStringLiteral("wal"));
        objects = c.count("SELECT count(*) FROM sqlite_schema");
        EXPECT_GT(objects, 100);
        // the views are real views over the tables
        EXPECT_EQ(c.count("SELECT count(*) FROM VW_LISTE"), 0);
        // A row written after creation must survive the later ensure calls, which shows that
        // reopening does not recreate tb_ayarlar.
        c.exec("INSERT INTO tb_ayarlar (AYAR_ID, VERSIYON) VALUES (1, '1.0.0.1')");
    }
    Connection c(file);
    Schema::ensure(c);
    // Called twice on the same connection to show that ensure on a current file is repeatable and
    // leaves the single tb_schema_info row unchanged.
    Schema::ensure(c);
    EXPECT_EQ(c.count("SELECT count(*) FROM sqlite_schema"), objects);
    EXPECT_EQ(c.count("SELECT count(*) FROM tb_schema_info"), 1);
    EXPECT_EQ(c.scalar("SELECT VERSIYON FROM tb_ayarlar"), QStringLiteral("1.0.0.1"));
}

TEST_F(SchemaTest, UpgradesAnOlderVersionInOneStep)
{
    const QString file = path(QStringLiteral("eski.db"));
    // v1 and v2 share the same step 1. A file created with v1 then sits at version 1, and opening
    // it with v2 must leave only step 2 to do.
    const std::vector<Schema::Step> v1 = {step(1,
        "CREATE TABLE T (A TEXT COLLATE NOCASE_TR);"
        "INSERT INTO T VALUES ('eski');")};
    std::vector<Schema::Step> v2 = v1;
    v2.push_back(step(2,
        "ALTER TABLE T ADD COLUMN B INTEGER NOT NULL DEFAULT 7;"
        "CREATE INDEX IX_T ON T (A);"));
    {
        Connection c(file);
        Schema::ensureSteps(c, v1);
        EXPECT_EQ(c.count("PRAGMA user_version"), 1);
    }
    Connection c(file);
    Schema::ensureSteps(c, v2);
    EXPECT_EQ(c.count("PRAGMA user_version"), 2);
    EXPECT_EQ(c.count("SELECT SCHEMA_VERSION FROM tb_schema_info"), 2);
    // The existing row 'eski' gets B from the DEFAULT 7 of the added column, so the concatenation
    // is 'eski7'.
    EXPECT_EQ(c.scalar("SELECT A || B FROM T"), QStringLiteral("eski7"));

    // a newer database is refused by an older program
    try {
        // The file is now at version 2 and v1 knows only version 1, so ensureSteps must throw
        // instead of running or ignoring anything.
        Schema::ensureSteps(c, v1);
        ADD_FAILURE() << "newer database accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Veritabanı dosyası bu programın daha yeni"))) << e.what();
    }
}

TEST_F(SchemaTest, FailedUpgradeStepLeavesTheOlderVersion)
{
    const QString file = path(QStringLiteral("yarim.db"));
    const std::vector<Schema::Step> v1 = {step(1, "CREATE TABLE T (A TEXT);")};
    std::vector<Schema::Step> v2 = v1;
    // The ADD COLUMN succeeds, but the second CREATE TABLE T fails because T already exists. The
    // step as a whole must then be undone.
    v2.push_back(step(2, "ALTER TABLE T ADD COLUMN B INTEGER; CREATE TABLE T (X);"));
    Connection c(file);
    Schema::ensureSteps(c, v1);
    EXPECT_THROW(Schema::ensureSteps(c, v2), DbError);
    EXPECT_EQ(c.count("PRAGMA user_version"), 1);
    EXPECT_EQ(c.count("SELECT SCHEMA_VERSION FROM tb_schema_info"), 1);
    // A non-empty prepare error means column B does not exist, so the successful first statement
    // of the failed step was undone too.
    EXPECT_FALSE(c.prepareError("SELECT B FROM T").isEmpty()); // the half step was rolled back
    // The file still reads as version 1, so the older step list accepts it again without error.
    EXPECT_NO_THROW(Schema::ensureSteps(c, v1));
}

TEST_F(SchemaTest, RefusesForeignAndBrokenFilesWithoutTouchingThem)
{
    const QString foreign = path(QStringLiteral("baska.db"));
    {
        Connection c(foreign);
        c.exec("CREATE TABLE musteriler (kod TEXT); INSERT INTO musteriler VALUES ('x');");
    }
    const QString stampOnly = path(QStringLiteral("damga.db"));
    {
        Connection c(stampOnly);
        // Has the tb_schema_info table and a user_version, but the PROGRAM value is not this
        // program's marker, so it must still be refused.
        c.exec("CREATE TABLE tb_schema_info (PROGRAM TEXT, SCHEMA_VERSION INTEGER);"
               "INSERT INTO tb_schema_info VALUES ('baska-program', 1); PRAGMA user_version = 1;");
    }
    const QString garbage = path(QStringLiteral("cop.db"));
    QByteArray junk;
    // A fixed 5000-byte pattern whose first byte is 11 (i = 0), so it never starts with the SQLite
    // header.
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 37 + 11) % 251));
    writeAll(garbage, junk);
    const QString truncated = path(QStringLiteral("kesik.db"));
    // A 16-byte header text plus 40 filler bytes gives 56 bytes, fewer than the 100-byte SQLite
    // database header.
    writeAll(truncated, QByteArray("SQLite format 3").append('\0').append(QByteArray(40, '\x7f')));

    struct Case
    {
        QString file;
        QString message;
    };
    // The two readable databases share one message prefix, and the two unreadable files share the
    // other.
    const Case cases[] = {
        {foreign, QStringLiteral("Veritabanı dosyası bu programa ait değil: ")},
        {stampOnly, QStringLiteral("Veritabanı dosyası bu programa ait değil: ")},
        {garbage, QStringLiteral("Veritabanı dosyası bozuk: ")},
        {truncated, QStringLiteral("Veritabanı dosyası bozuk: ")},
    };
    for (const Case &k : cases) {
        const QByteArray before = readAll(k.file);
        {
            Connection c(k.file);
            const QString msg = ensureError(c);
            EXPECT_TRUE(msg.startsWith(k.message)) << qPrintable(k.file) << ": " << qPrintable(msg);
            // The message must end with the bare file name, without its directory.
            EXPECT_TRUE(msg.endsWith(QFileInfo(k.file).fileName())) << qPrintable(msg);
        }
        EXPECT_EQ(readAll(k.file), before) << qPrintable(k.file);
        EXPECT_FALSE(QFile::exists(k.file + QStringLiteral("-wal"))) << qPrintable(k.file);
    }
}

TEST_F(SchemaTest, RequiresTheCollation)
{
    // A bare in-memory handle opened with sqlite3_open has no NOCASE_TR collation. ensure must
    // detect this and throw instead of creating tables that name it.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_FALSE(Schema::hasCollation(db));
    EXPECT_THROW(Schema::ensure(db), DbError);
    sqlite3_close(db);
}

TEST_F(SchemaTest, SettingsTableHasEveryColumnTheClientReads)
{
    Connection c(QStringLiteral(":memory:"));
    Schema::ensure(c);
    const char *columns[] = {"teccat_adres", "ISKATALOG", "KATALOG_NAME", "VTSUNUCU_ADRES", "VTSUNUCU_USER",
        "VTSUNUCU_PASSWORD", "vtsunucu_dbase", "WEBADRESI", "SERINO", "VERSIYON", "YAZIHIZI", "ISK1NAME", "ISK2NAME",
        "ISK3NAME", "ISK4NAME", "ISK5NAME", "ISK6NAME", "ISK7NAME", "KMPISKONTOSU", "CEPISKNAME", "DOVIZ_ISVISIBLE",
        "HDOKUM_ISPASSWORD", "ISIRSALIYE", "FATURA_KILIT", "ISSEPETSORGU", "ISPRINTCHECK", "FATURA_MESAJ", "TUM_KILIT",
        "TUM_MESAJ", "PRG_BASLIK", "ISMINSIPARIS", "ISPLSCHANGE", "IS_SIPARISLIMIT", "IS_KARGOLIMIT",
        "SIPARIS_LIMITMESAJ", "KARGO_LIMITMESAJ", "SIPARIS_LIMITTUTAR", "KARGO_LIMITTUTAR", "YASLANDIRMA",
        "IRSALIYE_OZELDIZAYN", "KDVDAHIL", "ISSIPARISBAKIYE", "WEBOEM", "BANNER_SURE", "BANNER_TEKRAR", "YAZI_TEKRAR",
        "VADE_UYARI", "VADE_ALTLIMIT", "VADE_GECMISGUN", "VADE_MESAJ", "ISBAKIYETAKIBI", "ISKALEMNOT", "COKLUCARI",
        "PROJE_KODU", "IS_PROJE", "AKTARIM_TIPI", "DEK_SERINO", "IS_AKTARIM", "MUADILVARYOK", "EKRAN_KARARTMA",
        "MUADIL_AYRIEKRAN", "PRG_BILGI", "IS_COKLUSUBE", "PUAN_AKTIF", "PUAN_URUN", "MUADILCOKLUEKLEME",
        "SIPARIS_DEGISIM", "SIPARIS_ISKONTODEGISTIREMESIN", "SANALPOS_EXTERNAL", "IADE_AKTIF", "CEKSENET_BUGUN_UYARI",
        "IADEURL", "SEPET_HIZLICARI", "KATALOG_GORUNUM", "RENK1", "RENK2", "SANALPOS_ISACTIVE",
        "SANALPOS_WEB_ADRESYENI", "SERIOTOGELSIN", "MUHASEBEONAY", "YASLANDIRMACIKSIN", "MUSTERIISIM", "YURUYENYAZI",
        "POS_IMAGE", "ALTBANNER", "FIYATSEKMESI", "MUADILGELSIN", "SIPARIS_UYARISI", "USTBANNER", "SUBE_KODU",
        "DEPO_KODU", "SUBE_ADI", "PROGRAMMUSTERI_ISPASSIVE", "PROGRAMPLASIYER_ISPASSIVE", "PROGRAMPASSIVE_MESSAGE"};
    // An empty prepare error proves that the column exists. Failing columns are named in the test
    // output.
    for (const char *col : columns)
        EXPECT_EQ(c.prepareError(QByteArray("SELECT ") + col + " FROM tb_ayarlar"), QString()) << col;
    // exactly one row: a second one is refused
    c.exec("INSERT INTO tb_ayarlar (AYAR_ID) VALUES (1)");
    // Raw sqlite3_exec is used so the refused second row shows up as a return code rather than as
    // an exception.
    EXPECT_NE(sqlite3_exec(c, "INSERT INTO tb_ayarlar (AYAR_ID) VALUES (2)", nullptr, nullptr, nullptr), SQLITE_OK);
}

// Client statements that join tables and name columns unqualified (T-SQL-only
// pieces replaced: ISNULL -> IFNULL, dbo. and WITH (NOLOCK) dropped, system
// views by their stand-ins). Each must prepare without "ambiguous column", and
// a statement whose result is read by name must not repeat a column name.
TEST_F(SchemaTest, JoinedStatementsResolveUnqualifiedColumns)
{
    Connection c(QStringLiteral(":memory:"));
    Schema::ensure(c);
    // The shared FROM, WHERE and ORDER BY tail of one case. It joins three sources and uses many
    // unqualified column names that must each resolve to exactly one of them.
    const QByteArray openLinesTail =
        " FROM TBLSIPAMAS,VW_LISTE,TBLSIPATRA WHERE (STHAR_HTUR = 'H') AND (IFNULL(TBLSIPAMAS.UPDATE_KODU ,  '' )  <> 'Y')"
        " AND ((TBLSIPAMAS.TIPI <> 1) AND (TBLSIPAMAS.TIPI <> 3)) AND (TBLSIPATRA.STOK_KODU = VW_LISTE.STOK_KODU)"
        " AND (STHAR_GCKOD='C') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))"
        "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))"
        "AND(TBLSIPATRA.L_YEDEK9=-1))) AND (TBLSIPATRA.FISNO = TBLSIPAMAS.FATIRS_NO) AND (TBLSIPATRA.STHAR_FTIRSIP ="
        " TBLSIPAMAS.FTIRSIP) AND (TBLSIPATRA.STHAR_ACIKLAMA = TBLSIPAMAS.CARI_KODU) AND ( IFNULL(TBLSIPATRA.C_YEDEK6, "
        " '' ) <> 'P') AND (MARKA =:MKOD) AND (TBLSIPATRA.SUBE_KODU =:SUBEKODU) ORDER BY TBLSIPATRA.FISNO,"
        "TBLSIPATRA.STRA_SIPKONT";
    struct Case
    {
        const char *id;
        QByteArray sql;
        bool uniqueNames;
    };
    const Case cases[] = {
        {"Q3.4-08",
            "SELECT  tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi  FROM tb_tamamlayici_urundetay,"
            "tb_stoksabit where  tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu and "
            "tamamlayici_id=:tamamlayici_id",
            true},
        {"Q4.5-09",
            "SELECT CASE WHEN TBLSIPATRA.STHAR_HTUR = 'K' THEN 'Kapalı' WHEN TBLSIPATRA.STHAR_HTUR = 'H' THEN 'Açık' END"
            " AS SIPDURUM,TBLSIPATRA.*,(STHAR_SATISK*100000) AS STHAR_SATISK1,TBLSIPAMAS.TIPI,TBLSIPAMAS.KOD2,"
            "TBLSIPAMAS.ACIKLAMA,STOK_ADI,FIRMA_DOVTUT AS TESLIMMIK,CASE WHEN (STHAR_GCMIK-FIRMA_DOVTUT)> STOK_BAKIYE "
            "THEN STOK_BAKIYE ELSE (STHAR_GCMIK-FIRMA_DOVTUT) END AS KESILECEKMIK,(STHAR_GCMIK-FIRMA_DOVTUT) AS KALANMIK,"
            "STOK_BAKIYE AS BAKIYE"
                + openLinesTail,
            true},
        {"Q4.5-08",
            "SELECT TB_SIPARISBAKIYEISLEM.INC_KEY_NO,TBLSIPATRA.*,(STHAR_SATISK*100000) AS STHAR_SATISK1,"
            "TBLSIPAMAS.TIPI,TBLSIPAMAS.KOD2,TBLSIPAMAS.ACIKLAMA,VW_LISTE.STOK_ADI,FIRMA_DOVTUT AS TESLIMMIK,"
            "(STHAR_GCMIK-FIRMA_DOVTUT) AS KALANMIK,STOK_BAKIYE AS BAKIYE FROM TBLSIPAMAS,VW_LISTE,TBLSIPATRA,"
            "TB_SIPARISBAKIYEISLEM WHERE (TBLSIPATRA.SUBE_KODU =:SUBE_KODU) AND (STHAR_HTUR = 'H') AND "
            "(TBLSIPAMAS.CARI_KODU = :CKOD1) AND (TBLSIPATRA.STOK_KODU = VW_LISTE.STOK_KODU) AND "
            "(TBLSIPAMAS.CARI_KODU = TB_SIPARISBAKIYEISLEM.CARI_KOD) AND (TBLSIPATRA.STOK_KODU =  "
            "TB_SIPARISBAKIYEISLEM.STOK_KODU) AND (TBLSIPATRA.FISNO = TB_SIPARISBAKIYEISLEM.SIPARIS_NO) AND "
            "(DURUM = 'A') AND (ISLEM = 'IPTAL') AND (STHAR_GCKOD='C') AND (KKMALF <> FIRMA_DOVMAL) AND "
            "(STHAR_CARIKOD= :CKOD2) AND (STHAR_MALFISK <> FIRMA_DOVMAL) AND (STHAR_GCMIK2 <> FIRMA_DOVTUT)",
            true},
        {"Q4.6-02",
            "SELECT TBLSIPATRA.*,(STHAR_SATISK*100000) AS STHAR_SATISK1,TBLSIPAMAS.TIPI,TBLSIPAMAS.KOD2,"
            "TBLSIPAMAS.ACIKLAMA,STOK_ADI,FIRMA_DOVTUT AS TESLIMMIK,CASE WHEN (STHAR_GCMIK-FIRMA_DOVTUT)> STOK_BAKIYE "
            "THEN STOK_BAKIYE ELSE (STHAR_GCMIK-FIRMA_DOVTUT) END AS KESILECEKMIK,TBLSIPAMAS.FATIRS_NO,"
            "TBLSIPAMAS.CARI_KODU,(STHAR_GCMIK-FIRMA_DOVTUT) AS KALANMIK,((STHAR_GCMIK-FIRMA_DOVTUT) * STHAR_NF) AS "
            "NETTUTAR,STOK_BAKIYE AS BAKIYE FROM TBLSIPAMAS,DORVIN_VW_STOKSABIT,TBLSIPATRA WHERE "
            "(TBLSIPATRA.SUBE_KODU =:SUBE_KODU) AND (STHAR_HTUR = 'H') AND (TBLSIPATRA.STOK_KODU = "
            "DORVIN_VW_STOKSABIT.STOK_KODU) AND (TBLSIPATRA.FISNO = TBLSIPAMAS.FATIRS_NO) AND (TBLSIPATRA.FISNO=:FISNO) "
            "ORDER BY TBLSIPATRA.STHAR_TARIH DESC,TBLSIPATRA.INCKEYNO DESC",
            true},
        {"Q4.8-01",
            "select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,URETICI_KODU from "
            "tb_stoktakiplistesi,vw_liste where tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu \n"
            "  and cari_kodu=:cari_kodu and stok_durum  IN ('1VAR','2KRT')",
            true},
        {"Q4.10-01",
            "select CAST((CASE WHEN IFNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,"
            "siparis_no,cari_kodu,cari_isim,tarih,plasiyermi,tb_siparis.plasiyer_kodu,muhasebe_onay,"
            "tb_siparis.kosul_kodu,ISNAKLIYE,\ntb_carisabit.plasiyer_kodu as kart_plasiyer_kodu,siparis_not,brut_toplam,"
            "tb_siparis.iskonto,CARICARPAN,SUBE_KODU,DEPO_KODU,NAKLIYE_TUTAR,\n(tb_siparis.iskonto-genel_isk1t-"
            "genel_isk2t-genel_isk3t) as satir_isk,(brut_toplam-tb_siparis.iskonto) as aratoplam,\nkdv,genel_toplam,vade,"
            "genel_isk1t,genel_isk2t,genel_isk3t,genel_isk1o,genel_isk2o\n,genel_isk3o,kayit_carikodu,SEVKTIPI,SEVKFIRMA "
            "from tb_siparis,tb_carisabit where siparis_no=:siparis_no\nand tb_siparis.cari_kodu=tb_carisabit.cari_kod",
            true},
        {"Q4.10-05",
            "select sum(netfiyat*miktar) nettoplam,sum(alis_fiat1*miktar) as alistoplam from tb_siparisdetay,tb_stoksabit "
            "where siparis_no=:siparis_no\nand tb_siparisdetay.stok_kodu=tb_stoksabit.stok_kodu",
            true},
        {"Q5.4-01",
            "SELECT TB_CARISABIT.CARI_KOD,TB_CARISABIT.CARI_ISIM,TB_CARISABIT.ADRES1,TB_CARISABIT.IL,"
            "coalesce(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,\nTB_CARISABIT.ILCE,TBLFATUIRS.GENELTOPLAM - "
            "TBLFATUIRS.KDV AS ARATOPLAM,TBLFATUIRS.* FROM TBLFATUIRS,TB_CARISABIT \nWHERE TB_CARISABIT.CARI_KOD =  "
            "TBLFATUIRS.CARI_KODU\nAND FATIRS_NO=:NO AND CARI_KODU=:KOD\nAND TARIH =:TARIH",
            true},
        {"Q5.4-02",
            "SELECT  TBLSTHAR.STOK_KODU,STOK_ADI,URETICI_KODU,STHAR_GCMIK,STHAR_BF,STHAR_NF,STHAR_SATISK,STHAR_SATISK2,\n"
            "    STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,\nSTHAR_GCMIK*STHAR_BF AS BRUT_TUTAR,\n"
            "STHAR_GCMIK*STHAR_NF AS NETTUTAR\n        FROM VW_LISTE,TBLSTHAR \nWHERE TBLSTHAR.STHAR_FTIRSIP =:FTIRSIP\n"
            "AND TBLSTHAR.STHAR_GCKOD = :GCKOD\nAND TBLSTHAR.STHAR_BGTIP = :BGTIP\nAND TBLSTHAR.FISNO = :FATIRS_NO\n"
            "AND TBLSTHAR.SUBE_KODU = :SUBEKODU\nAND TBLSTHAR.STHAR_ACIKLAMA=:CARIKOD\n"
            "AND VW_LISTE.STOK_KODU = TBLSTHAR.STOK_KODU\nORDER BY TBLSTHAR.SIRA ",
            true},
        {"Q5.1-03 Online",
            "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE from VW_CARIBAKIYE WHERE 1=1\n"
            "AND CARI_KOD IN (SELECT CARI_KOD from sys_dm_exec_connections\ninner join sys_sysprocesses on "
            "(spid = session_id)\nINNER JOIN TB_CARISABIT ON (substr(program_name,0,instr(program_name,'.t')) = "
            "TB_CARISABIT.CARI_KOD)\nAND dbid=:DBFILTER AND dbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\n"
            "AND PLASIYER_KODU='PLS01'\nORDER BY CARI_KOD",
            true},
    };
    for (const Case &k : cases) {
        sqlite3_stmt *st = nullptr;
        // A length of -1 makes SQLite read the statement up to its terminating NUL. The :NAME
        // parameters only need to parse, since nothing is bound or stepped.
        const int rc = sqlite3_prepare_v2(c, k.sql.constData(), -1, &st, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << k.id << ": " << sqlite3_errmsg(c);
        if (rc == SQLITE_OK && k.uniqueNames) {
            QSet<QString> names;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // Names are upper-cased before the check, so 'stok_kodu' and 'STOK_KODU' count as
                // the same column, just as a by-name lookup on the client side would see them.
                const QString n = QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
                EXPECT_FALSE(names.contains(n)) << k.id << ": column " << qPrintable(n) << " twice";
                names.insert(n);
            }
        }
        // Runs even when the prepare failed; sqlite3_finalize on a null statement does nothing.
        sqlite3_finalize(st);
    }
}

TEST(SearchIndexTest, NormalisesTextAndCodes)
{
    struct Case
    {
        QString in, text, code;
    };
    // Text keeps punctuation but trims ends, collapses whitespace runs (tab included) to one space
    // and folds Turkish letters to upper-case ASCII. Code also drops spaces and punctuation, so '0
    // 986-494.01' becomes '098649401'.
    const Case cases[] = {
        {QStringLiteral("ön fren balatası"), QStringLiteral("ON FREN BALATASI"), QStringLiteral("ONFRENBALATASI")},
        {QStringLiteral("  AMORTİSÖR   arka\tSOL "), QStringLiteral("AMORTISOR ARKA SOL"),
            QStringLiteral("AMORTISORARKASOL")},
        {QStringLiteral("0 986-494.01"), QStringLiteral("0 986-494.01"), QStringLiteral("098649401")},
        {QStringLiteral("çğışüöÇĞİŞÜÖ"), QStringLiteral("CGISUOCGISUO"), QStringLiteral("CGISUOCGISUO")},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(SearchIndex::normalizeText(k.in), k.text);
        EXPECT_EQ(SearchIndex::normalizeCode(k.in), k.code);
    }
    // 'FR-1001' and 'fr 1001' both normalise to FR1001, which appears only once. The empty OEM
    // entry adds nothing, and the codes are joined by single spaces.
    EXPECT_EQ(SearchIndex::codesColumn(QStringLiteral("FR-1001"), QStringLiteral("fr 1001"),
                  {QStringLiteral("77 01 206 343"), QStringLiteral("")}),
        QStringLiteral("FR1001 7701206343"));
}

TEST(SearchIndexTest, FindsASubstringOfCodesAndNames)
{
    Connection c(QStringLiteral(":memory:"));
    Schema::ensure(c);
    c.exec("INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, URETICI_KODU) VALUES"
           " (1, 'FR-10234', 'ÖN FREN BALATASI', '0 986 494 010'),"
           " (2, 'YG-20001', 'YAĞ FİLTRESİ', 'W 712/95');"
           "INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO) VALUES ('FR-10234', '77 01 206 343');");
    // Fills TB_STOKARAMA from TB_STOKSABIT and TB_STOKOEM. The search rows use STOK_ID as their
    // rowid, which the joins below rely on.
    SearchIndex::rebuild(c);
    // '1206343' sits inside the normalised OEM number 7701206343, so a MATCH on part of a code
    // finds FR-10234.
    EXPECT_EQ(c.scalar("SELECT S.STOK_KODU FROM TB_STOKARAMA A JOIN TB_STOKSABIT S ON S.STOK_ID = A.rowid"
                       " WHERE A.KODLAR MATCH '\"1206343\"'"),
        QStringLiteral("FR-10234"));
    // The stored name is normalised, so an ASCII pattern without Turkish letters matches the
    // original 'YAĞ FİLTRESİ'.
    EXPECT_EQ(c.scalar("SELECT S.STOK_KODU FROM TB_STOKARAMA A JOIN TB_STOKSABIT S ON S.STOK_ID = A.rowid"
                       " WHERE A.ADI LIKE '%YAG FILT%'"),
        QStringLiteral("YG-20001"));
    c.exec("UPDATE TB_STOKSABIT SET STOK_ADI = 'YAĞ FİLTRESİ UZUN ÖMÜR' WHERE STOK_KODU = 'YG-20001'");
    SearchIndex::update(c, QStringLiteral("YG-20001"));
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_STOKARAMA WHERE ADI MATCH '\"UZUN OMUR\"'"), 1);
    EXPECT_EQ(c.count("SELECT count(*) FROM TB_STOKARAMA"), 2);
}

// A file whose NOCASE_TR indexes were built in the earlier order (i, ı, I and
// İ one letter) is indexed again on opening, so look-ups find every row.
TEST_F(SchemaTest, IndexesBuiltInTheEarlierCollationOrderAreRebuilt)
{
    const QString file = path(QStringLiteral("eski.db"));
    const char *words[] = {"HAVA", "İNCE", "IZGARA", "ışık", "İSKELE", "ILIK", "iğne", "JANT", "ızgara2", "İZMİR"};
    {
        sqlite3 *db = nullptr;
        // Opened raw, so NOCASE_TR is whatever this block registers, not the comparison the
        // program normally uses.
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const auto earlier = [](void *, int alen, const void *a, int blen, const void *b) {
            const auto fold = [](const void *p, int n) {
                QString s = QString::fromUtf8(static_cast<const char *>(p), n);
                for (QChar &c : s)
                    if (c == u'ı' || c == u'İ' || c == u'i')
                        c = u'I';
                return s.toUpper();
            };
            // QString::compare gives the negative, zero or positive result that SQLite expects
            // from a collation callback.
            return fold(a, alen).compare(fold(b, blen));
        };
        sqlite3_create_collation_v2(db, Collation::Name, SQLITE_UTF8, nullptr, earlier, nullptr);
        std::vector<Schema::Step> before;
        for (const Schema::Step &s : Schema::steps())
            if (s.version <= 2)
                before.push_back(s);
        Schema::ensureSteps(db, before);
        // The primary key builds an index ordered by the collation registered above, which differs
        // from the order used when the file is reopened.
        sqlite3_exec(db, "CREATE TABLE t (ad TEXT COLLATE NOCASE_TR PRIMARY KEY)", nullptr, nullptr, nullptr);
        for (const char *w : words)
            sqlite3_exec(db, QByteArray(QByteArray("INSERT INTO t VALUES ('") + w + "')").constData(), nullptr, nullptr,
                nullptr);
        sqlite3_close_v2(db);
    }
    Connection c(file);
    Schema::ensure(c);
    EXPECT_EQ(c.count("PRAGMA user_version"), Schema::currentVersion());
    // Reports 'ok' only if the stored index order agrees with the collation in effect now.
    EXPECT_EQ(c.scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    // Each word is inserted once, so every equality lookup through the index must find exactly one
    // row.
    for (const char *w : words)
        EXPECT_EQ(c.count(QByteArray(QByteArray("SELECT count(*) FROM t WHERE ad = '") + w + "'").constData()), 1) << w;
}
