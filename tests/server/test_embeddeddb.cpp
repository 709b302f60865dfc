/*
 * Exercises the embedded server connection. It covers parameter binding and reading columns, the
 * statement cache, dispatching EXEC texts to registered procedures with their output parameters,
 * nested and scoped transactions, timeouts, simulated connection loss, and file databases shared
 * by several connections. The fixture tests use a private in-memory database with one table t and
 * their own procedure registry, so each test registers the procedures it calls. The EmbeddedDbFile
 * tests open real files in a temporary folder, and some of them get the server schema through
 * openOrCreate.
 */
#include "ServerTestUtil.h"

#include "server/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh in-memory database with table t. ad uses the Turkish collation, and tarih
// is plain TEXT that dates are written into.
class EmbeddedDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // procs is declared before db, so members are destroyed in reverse order: the database
        // goes first and never outlives the registry it was given.
        db = makeTestDb(&procs);
        db->execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, ad TEXT COLLATE NOCASE_TR, fiyat REAL, "
                                   "resim BLOB, tarih TEXT, aktif INTEGER)"));
    }
    int count() { return scalar(*db, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
    // Only the id is set; the other columns stay NULL.
    void insert(int id)
    {
        db->execute(QStringLiteral("INSERT INTO t (id) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
    }

    ProcedureRegistry procs;
    std::unique_ptr<EmbeddedDb> db;
};

// A Latin-1 shorthand, used only for ASCII parameter and procedure names.
QString p(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// Parameter names match regardless of case (:Ad binds from "AD", :aktif from "AKTIF"), and column
// lookups do the same. A QDateTime is stored as "yyyy-MM-dd HH:mm:ss" text and reads back through
// asDate. The blob keeps its embedded zero byte because its length of 6 is given explicitly.
TEST_F(EmbeddedDbTest, BindsValuesAndReadsColumnsByAnyCase)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 15));
    const qint64 n = db->execute(
        QStringLiteral(
            "INSERT INTO t (id, ad, fiyat, resim, tarih, aktif) VALUES (:ID, :Ad, :FIYAT, :RESIM, :TARIH, :aktif)"),
        {{p("id"), 1}, {p("AD"), QStringLiteral("Şaft")}, {p("fiyat"), 12.5}, {p("resim"), QByteArray("\x89PNG\0x", 6)},
            {p("tarih"), when}, {p("AKTIF"), true}});
    EXPECT_EQ(n, 1);
    // a missing parameter and a null QVariant both send NULL; a QDate is midnight
    db->execute(QStringLiteral("INSERT INTO t (id, ad, fiyat, tarih) VALUES (:ID, :AD, :FIYAT, :TARIH)"),
        {{p("ID"), 2}, {p("AD"), QVariant()}, {p("TARIH"), QDate(2024, 3, 6)}});

    RecordSet rs = db->open(QStringLiteral("SELECT * FROM t ORDER BY id"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.first();
    EXPECT_EQ(rs.asInt(u"ID"), 1);
    EXPECT_EQ(rs.asString(u"Ad"), QStringLiteral("Şaft"));
    EXPECT_DOUBLE_EQ(rs.asFloat(u"FIYAT"), 12.5);
    EXPECT_EQ(rs.asBlob(u"resim"), QByteArray("\x89PNG\0x", 6));
    EXPECT_EQ(rs.asString(u"tarih"), QStringLiteral("2024-03-05 14:30:15"));
    EXPECT_EQ(rs.asDate(u"TARIH"), when);
    EXPECT_TRUE(rs.asBool(u"aktif"));
    rs.next();
    // Null columns read as defaults: an empty string, 0.0 and false. A column that does not exist
    // throws instead.
    EXPECT_TRUE(rs.isNull(u"ad"));
    EXPECT_EQ(rs.asString(u"AD"), QString());
    EXPECT_EQ(rs.asFloat(u"fiyat"), 0.0);
    EXPECT_FALSE(rs.asBool(u"aktif"));
    EXPECT_EQ(rs.asString(u"tarih"), QStringLiteral("2024-03-06 00:00:00"));
    EXPECT_THROW(rs.asString(u"yok"), DbError);

    // UPDATE counts rows; a SELECT through execute reports -1
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE t SET fiyat = 1")), 2);
    EXPECT_EQ(db->execute(QStringLiteral("SELECT * FROM t")), -1);
    // Two statements in one text report their combined count of changed rows: 1 + 1 = 2.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO t (id) VALUES (3); INSERT INTO t (id) VALUES (4)")), 2);
}

// A cached statement must take new bound values on each use. It must still work after 100 distinct
// texts have passed through the cache, and after an ALTER TABLE changes what SELECT * returns (6
// columns, then a seventh named yeni, found as YENI).
TEST_F(EmbeddedDbTest, CachedStatementsTakeNewValuesAndSurviveSchemaChanges)
{
    const QString sel = QStringLiteral("SELECT ad FROM t WHERE id = :ID");
    db->execute(QStringLiteral("INSERT INTO t (id, ad) VALUES (1, 'bir'), (2, 'iki')"));
    EXPECT_EQ(scalar(*db, sel, {{p("ID"), 1}}).toString(), QStringLiteral("bir"));
    EXPECT_EQ(scalar(*db, sel, {{p("ID"), 2}}).toString(), QStringLiteral("iki"));
    for (int i = 0; i < 100; ++i) // more texts than the cache holds
        scalar(*db, QStringLiteral("SELECT %1").arg(i));
    EXPECT_EQ(scalar(*db, sel, {{p("ID"), 1}}).toString(), QStringLiteral("bir"));

    const QString all = QStringLiteral("SELECT * FROM t");
    EXPECT_EQ(db->open(all).columnCount(), 6);
    db->execute(QStringLiteral("ALTER TABLE t ADD COLUMN yeni TEXT"));
    EXPECT_TRUE(db->open(all).hasColumn(u"YENI"));
}

TEST_F(EmbeddedDbTest, ExecTextsDispatchToProcedures)
{
    // Inside a procedure, parameter names match with or without an @ or : prefix and in any case.
    // The EXEC text's :CARIKOD therefore reaches the procedure as CARIKOD, and c.str(u"@carikod")
    // reads it. isNull on :YOK, which was never passed, gives true, which shows as 1 in the third
    // column.
    procs.registerProc(p("ap_Test"), [](ProcContext &c) {
        c.exec(QStringLiteral("INSERT INTO t (id, ad) VALUES (:ID, :AD)"),
            {{p("ID"), c.integer(u"TERMINALNO")}, {p("AD"), c.str(u"@carikod")}});
        return c.query(QStringLiteral("SELECT id, ad AS CARI, :N AS NULLMU FROM t"), {{p("N"), c.isNull(u":YOK")}});
    });
    RecordSet rs = db->open(
        QStringLiteral("EXEC ap_Test :CARIKOD,:TERMINALNO"), {{p("carikod"), p("C001")}, {p("TerminalNo"), 3}});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(0, 0), 3);
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("C001"));
    EXPECT_EQ(rs.integer(0, 2), 1);

    // lower-case exec, and the bare form
    procs.registerProc(p("AP_ECHO"), [](ProcContext &c) {
        // ProcContext::result builds a one-row record set from name/value pairs. paramAt reads by
        // position, so index 1 is the literal 'sabit'.
        return ProcContext::result({{p("A"), c.param(u"A")}, {p("B"), c.paramAt(1)}, {p("ADET"), c.paramCount()}});
    });
    // The procedure was registered as AP_ECHO but is called as ap_echo, so procedure names are
    // matched without regard to case.
    rs = db->open(QStringLiteral("exec ap_echo :A, 'sabit'"), {{p("A"), 5}});
    EXPECT_EQ(rs.integer(0, 0), 5);
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("sabit"));
    // In the bare form, :A is given no value, so the parameter is NULL, yet it still counts as one
    // parameter.
    rs = db->open(QStringLiteral("ap_Echo :A"));
    EXPECT_TRUE(rs.isNull(0, 0));
    EXPECT_EQ(rs.integer(0, 2), 1);

    // procedures run in the caller's transaction
    db->beginTransaction();
    db->open(QStringLiteral("EXEC ap_Test :CARIKOD,:TERMINALNO"), {{p("CARIKOD"), p("C2")}, {p("TERMINALNO"), 4}});
    EXPECT_EQ(count(), 2);
    db->rollback();
    EXPECT_EQ(count(), 1);
}

TEST_F(EmbeddedDbTest, ProcedureObjectsGetOutputParameters)
{
    procs.registerProc(p("ap_CariHareket"), [](ProcContext &c) {
        // Output names match with or without @. 1.5 times 10 gives the 15.0 checked below.
        c.setOutput(p("@TBORC"), c.real(u"KATSAYI") * 10);
        c.setOutput(p("TALACAK"), QStringLiteral("7"));
        c.setOutput(p("CARIISIM"), QStringLiteral("Uzun Bir Müşteri Adı"));
        return ProcContext::result(QStringList {p("CARI")}, {{c.str(u"CARIKOD")}});
    });
    ProcParams pp;
    // Each output is converted to the type declared here. TALACAK is set as the string "7" and
    // reads back as Double 7.0. CARIISIM is declared with size 9, so the text is cut to "Uzun Bir
    // " (nine characters, trailing blank included). HIC is never set and reads as null.
    pp.addIn(p("@CARIKOD"), p("C9"), QMetaType::QString)
        .addIn(p("@KATSAYI"), 1.5)
        .addOut(p("@TBORC"), QMetaType::Double)
        .addOut(p("@TALACAK"), QMetaType::Double)
        .addOut(p("@CARIISIM"), QMetaType::QString, 9)
        .addOut(p("@HIC"), QMetaType::Int);
    RecordSet rs = db->callProc(p("ap_CariHareket"), pp);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("C9"));
    EXPECT_DOUBLE_EQ(pp.value(u"TBORC").toDouble(), 15.0);
    EXPECT_EQ(pp.value(u"@TALACAK").metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(pp.value(u"@TALACAK").toDouble(), 7.0);
    EXPECT_EQ(pp.value(u"CARIISIM").toString(), QStringLiteral("Uzun Bir "));
    EXPECT_TRUE(pp.value(u"HIC").isNull());
}

// The procedure's second insert repeats key 10, and its first insert must vanish with it. Only the
// row inserted before the call remains, and no transaction is left open afterwards.
TEST_F(EmbeddedDbTest, FailingProcedureLeavesNoPartialWrites)
{
    procs.registerProc(p("ap_Yarim"), [](ProcContext &c) -> RecordSet {
        c.exec(QStringLiteral("INSERT INTO t (id) VALUES (10)"));
        c.exec(QStringLiteral("INSERT INTO t (id) VALUES (10)")); // duplicate key
        return {};
    });
    insert(1);
    try {
        db->execute(QStringLiteral("EXEC ap_Yarim"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("UNIQUE"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->inTransaction());
}

// The bare and the EXEC form give the same message through both open and prepareOnly. callProc
// with an @-prefixed unknown name also throws. prepareOnly accepts a registered procedure,
// matching the name without regard to case, and the procedure's body is not run.
TEST_F(EmbeddedDbTest, UnknownProcedureGivesServerMessage)
{
    const QString msg = QStringLiteral("Could not find stored procedure 'ap_Yok'.");
    for (const QString &sql : {QStringLiteral("EXEC ap_Yok :A"), QStringLiteral("ap_Yok")}) {
        try {
            db->open(sql);
            FAIL() << sql.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), msg);
        }
        try {
            db->prepareOnly(sql);
            FAIL() << sql.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), msg);
        }
    }
    ProcParams pp;
    EXPECT_THROW(db->callProc(p("@ap_Yok"), pp), DbError);
    procs.registerProc(p("ap_Var"), [](ProcContext &) { return RecordSet(); });
    EXPECT_NO_THROW(db->prepareOnly(QStringLiteral("EXEC ap_VAR :A")));
}

// prepareOnly adapts and prepares a text without running it. The ISNULL in the DELETE is rewritten
// and accepted. An unknown column gives the SQLite message word for word. CONVERT is refused by
// the adapter before it reaches SQLite.
TEST_F(EmbeddedDbTest, PrepareOnlyChecksStatementsWithoutRunningThem)
{
    EXPECT_NO_THROW(db->prepareOnly(QStringLiteral("DELETE FROM t WHERE ISNULL(ad,'') = :AD")));
    EXPECT_EQ(count(), 0);
    try {
        db->prepareOnly(QStringLiteral("SELECT adi FROM t"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such column: adi"));
    }
    try {
        db->open(QStringLiteral("SELECT CONVERT(VARCHAR, id) FROM t"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Desteklenmeyen SQL yapısı: CONVERT"));
    }
}

// Only the inner rollback's row 2 is lost, and the outer transaction stays open. A new inner level
// then commits row 3, and the outer commit makes "1,3" permanent. Once no transaction is open,
// commit and rollback both throw.
TEST_F(EmbeddedDbTest, NestedTransactionRollsBackOnlyTheInnerPart)
{
    db->beginTransaction();
    insert(1);
    db->beginTransaction();
    insert(2);
    EXPECT_EQ(count(), 2);
    db->rollback();
    EXPECT_TRUE(db->inTransaction());
    db->beginTransaction();
    insert(3);
    db->commit();
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT group_concat(id) FROM t")).toString(), QStringLiteral("1,3"));
    EXPECT_THROW(db->commit(), DbError);
    EXPECT_THROW(db->rollback(), DbError);
}

// Leaving a scope without commit rolls the Transaction back. An uncommitted inner object drops
// only its own row 3, and the outer commit keeps row 2.
TEST_F(EmbeddedDbTest, TransactionObjectRollsBackUnlessCommitted)
{
    {
        Transaction tr(*db);
        insert(1);
    }
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(db->inTransaction());
    {
        Transaction tr(*db);
        insert(2);
        {
            Transaction inner(*db);
            insert(3);
        }
        tr.commit();
    }
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT group_concat(id) FROM t")).toString(), QStringLiteral("2"));
}

TEST_F(EmbeddedDbTest, LongQueryTimesOut)
{
    // The recursive query has no end condition, so it only stops when the timeout interrupts it.
    const QString endless =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c");
    try {
        // The third argument gives a timeout of 1 for this call only.
        db->open(endless, {}, 1);
        FAIL() << "no timeout";
    } catch (const DbTimeoutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Query timeout expired"));
        EXPECT_FALSE(e.isConnectionFailure());
    }
    // the connection stays usable; the default timeout applies too
    EXPECT_EQ(count(), 0);
    // Calls without their own timeout now use this default.
    db->setDefaultTimeout(1);
    EXPECT_THROW(db->open(endless), DbTimeoutError);

    // a procedure's statements share its deadline
    procs.registerProc(p("ap_Uzun"), [&](ProcContext &c) { return c.query(endless); });
    db->setDefaultTimeout(60);
    // The default is back at 60, but the EXEC call's own timeout of 1 also limits the query run
    // inside the procedure.
    EXPECT_THROW(db->open(QStringLiteral("EXEC ap_Uzun"), {}, 1), DbTimeoutError);
}

TEST_F(EmbeddedDbTest, WriteTimingOutInsideATransactionIsReportedAtCommit)
{
    // SQLite ends the whole transaction when a write is interrupted; committing must not pretend otherwise
    db->beginTransaction();
    insert(1);
    // The insert's recursive source never ends, so the write is cut off by the timeout.
    EXPECT_THROW(
        db->execute(QStringLiteral("INSERT INTO t (id) WITH RECURSIVE c(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM c) "
                                   "SELECT x FROM c"),
            {}, 1),
        DbTimeoutError);
    try {
        db->commit();
        FAIL() << "commit succeeded";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The transaction has been rolled back."));
    }
    EXPECT_FALSE(db->inTransaction());
    // Row 1, written before the timed-out statement, is gone as well.
    EXPECT_EQ(count(), 0);
    insert(3); // the connection carries on
    EXPECT_EQ(count(), 1);
}

// After a simulated loss, reads, writes and beginTransaction each fail with the connection-failure
// flag and the same message, until reconnect restores the connection.
TEST_F(EmbeddedDbTest, LostConnectionRaisesConnectionFailure)
{
    db->simulateConnectionLoss();
    EXPECT_FALSE(db->isConnected());
    for (auto call : {std::function<void()>([&] { db->open(QStringLiteral("SELECT 1")); }),
             std::function<void()>([&] { db->execute(QStringLiteral("DELETE FROM t")); }),
             std::function<void()>([&] { db->beginTransaction(); })}) {
        try {
            call();
            FAIL();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isConnectionFailure());
            EXPECT_EQ(e.message(), QStringLiteral("Connection failure"));
        }
    }
    db->reconnect();
    EXPECT_TRUE(db->isConnected());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 1")).toInt(), 1);
}

// Two connections open one file under different application names. Rows that a has not committed
// yet stay invisible to b. Committed writes from either connection are seen by the other, and the
// file runs in WAL mode.
TEST(EmbeddedDbFile, ConnectionsShareCommittedRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("server.db"));
    EmbeddedDb::Options o;
    o.createSchema = false;
    o.create = true;
    EmbeddedDb a(file, QStringLiteral("ui"), o);
    a.execute(QStringLiteral("CREATE TABLE t (id INTEGER, ad TEXT)"));
    EmbeddedDb b(file, QStringLiteral("banner"), o);
    EXPECT_EQ(scalar(a, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    a.beginTransaction();
    a.execute(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
    EXPECT_EQ(scalar(b, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0); // not committed yet
    a.commit();
    EXPECT_EQ(scalar(b, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    b.execute(QStringLiteral("INSERT INTO t VALUES (2, 'b')"));
    EXPECT_EQ(scalar(a, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);

    // a lost connection to a file comes back with the data
    a.simulateConnectionLoss();
    a.reconnect();
    EXPECT_EQ(scalar(a, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
}

// Resident file pages of this process, in KiB (Linux).
static qint64 residentFileKb()
{
    // Returns -1 where this file cannot be read or has no RssFile line, such as off Linux.
    // Otherwise the first token after the label is the number; for "RssFile:    1234 kB" that is
    // 1234.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("RssFile:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Past its limit a connection gives back the pages a long read mapped, the
// mapping stays on for the next read, and nothing happens inside a transaction.
TEST(EmbeddedDbFile, ReleasingMemoryUnmapsWhatAReadMappedAndKeepsTheMapping)
{
    QTemporaryDir dir;
    EmbeddedDb::Options o;
    o.createSchema = false;
    o.create = true;
    // A keepMapped of 0 means any mapped amount is past the limit, so releaseMemory always has
    // work to do outside a transaction.
    o.keepMapped = 0; // above any limit
    EmbeddedDb db(dir.filePath(QStringLiteral("big.db")), QStringLiteral("ui"), o);
    db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, ad TEXT)"));
    // 40000 rows of 300 characters each, a table of roughly 12 MB.
    db.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40000)"
                              " INSERT INTO t SELECT x, printf('%.300c', 'a') FROM c"));
    db.open(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); // read from the file, not the log
    auto readAll = [&db] { return db.open(QStringLiteral("SELECT id, ad FROM t")).recordCount(); };
    ASSERT_EQ(readAll(), 40000);
    // Measured right after reading every row, while the pages are resident.
    const qint64 mapped = residentFileKb();

    db.beginTransaction();
    // Called inside the open transaction; the measurement only follows the second call, made after
    // the commit.
    db.releaseMemory(); // not inside a transaction
    db.commit();
    db.releaseMemory();
    const qint64 released = residentFileKb();
    // The memory check runs only where /proc gave a figure, and it expects more than 8 MiB to have
    // been given back.
    if (mapped >= 0) {
        EXPECT_GT(mapped - released, 8 * 1024) << mapped << " KiB before, " << released << " KiB after";
    }
    // mmap_size is unchanged after the release, so the next full read still goes through the
    // mapping.
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA mmap_size")).toLongLong(), 2147418112);
    EXPECT_EQ(readAll(), 40000);
}

// An SQLite file of some other program, without a journal beside it.
static void makeForeignDatabase(const QString &file)
{
    EmbeddedDb::Options o;
    o.createSchema = false;
    o.create = true;
    EmbeddedDb other(file, QStringLiteral("other"), o);
    other.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    other.execute(QStringLiteral("CREATE TABLE notlar (id INTEGER)"));
}

// Two files are refused without the create flag: 8192 bytes of 'x', and a path inside folders that
// do not exist. Each is refused with DatabaseFileError carrying the file name and no
// connection-failure flag. With the create flag, the missing folder becomes a connection failure
// instead.
TEST(EmbeddedDbFile, UnusableFilesAreRefusedByName)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    EmbeddedDb::Options o;
    o.createSchema = false;
    for (const QString &file : {junk, dir.filePath(QStringLiteral("yok/alt/server.db"))}) {
        try {
            EmbeddedDb db(file, QStringLiteral("ui"), o);
            FAIL() << file.toStdString();
        } catch (const DatabaseFileError &e) {
            // reopening gives the same: not a connection the handler could restore
            EXPECT_FALSE(e.isConnectionFailure()) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
    }
    // A folder that cannot hold the file is a failure to open, not a refusal.
    o.create = true;
    try {
        EmbeddedDb db(dir.filePath(QStringLiteral("yok/alt/server.db")), QStringLiteral("ui"), o);
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionFailure()) << e.message().toStdString();
    }
}

// Without the create flag a file that is not a current database of this
// program is refused with its name and the reason, and keeps its bytes.
TEST(EmbeddedDbFile, OnlyTheCreateFlagMakesADatabase)
{
    QTemporaryDir dir;
    const auto bytesOf = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };

    // The file is made with the current schema, and then both tb_schema_info and user_version are
    // raised one above Schema::currentVersion(), so it looks written by a newer program. The
    // DELETE journal means no -wal file is left beside it.
    const QString newer = dir.filePath(QStringLiteral("yeni.db"));
    {
        auto db = EmbeddedDb::openOrCreate(newer, QStringLiteral("setup"));
        db->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db->execute(QStringLiteral("UPDATE tb_schema_info SET SCHEMA_VERSION = SCHEMA_VERSION + 1"));
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(Schema::currentVersion() + 1));
    }
    const QString empty = dir.filePath(QStringLiteral("bos.db"));
    write(empty, {});
    const QString corrupt = dir.filePath(QStringLiteral("bozuk.db"));
    // Starts with the SQLite header text but is followed by filler bytes.
    write(corrupt, QByteArray("SQLite format 3") + QByteArray(5000, '\x7f'));
    const QString foreign = dir.filePath(QStringLiteral("baska.db"));
    makeForeignDatabase(foreign);

    const struct
    {
        QString file;
        const char16_t *reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("yok.db")), u"Veritabanı dosyası bulunamadı: "},
        {empty, u"Veritabanı dosyası boş: "},
        {corrupt, u"Veritabanı dosyası bozuk: "},
        {foreign, u"Veritabanı dosyası bu programa ait değil: "},
        {newer, u"Veritabanı dosyası bu programın daha yeni bir sürümüyle oluşturulmuş: "},
    };
    // Each refusal must name the reason and the path in native separators, leave the file's bytes
    // as they were, and create no -wal file.
    for (const auto &c : cases) {
        const QByteArray before = bytesOf(c.file);
        try {
            EmbeddedDb db(c.file, QStringLiteral("ui"));
            ADD_FAILURE() << "opened " << c.file.toStdString();
        } catch (const DatabaseFileError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf16(c.reason) + QDir::toNativeSeparators(c.file));
        }
        EXPECT_EQ(bytesOf(c.file), before) << c.file.toStdString();
        EXPECT_FALSE(QFile::exists(c.file + QStringLiteral("-wal"))) << c.file.toStdString();
    }

    // The flag turns a missing or empty file into a new database.
    for (const QString &file : {dir.filePath(QStringLiteral("yeni-yok.db")), empty}) {
        EXPECT_NO_THROW(EmbeddedDb::openOrCreate(file, QStringLiteral("setup")));
        EXPECT_NO_THROW(EmbeddedDb(file, QStringLiteral("ui")));
    }
}

TEST(EmbeddedDbFile, OnlineFilterListsConnectedCustomers)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("server.db"));
    {
        auto setup = EmbeddedDb::openOrCreate(file, QStringLiteral("setup")); // with the server schema
        setup->execute(QStringLiteral("INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM) VALUES "
                                      "('C001', 'Ankara Oto'), ('C002', 'Bursa Yedek'), ('C003', 'Çorum Parça')"));
        setup->execute(QStringLiteral("INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, HAREKET_TURU, BORC) "
                                      "VALUES ('C002', :T, :V, 'F', 250)"),
            {{p("T"), QDate::currentDate().addDays(-100)}, {p("V"), QDate::currentDate().addDays(-90)}});
    }
    // The application names stand in for program_name in the filter. C002.t1... belongs to
    // customer C002. banner has no ".t" in it. P01 is not in tb_carisabit, so only C002 can be
    // listed.
    EmbeddedDb dealer(file, QStringLiteral("C002.t1.v1.0.0.1"));
    EmbeddedDb banner(file, QStringLiteral("banner"));
    EmbeddedDb salesman(file, QStringLiteral("P01.t1.v1.0.0.1"));
    const QString panel = QStringLiteral(
        "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n"
        "AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\n"
        "inner join master.sys.sysprocesses on (spid = session_id)\n"
        "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)\n"
        "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\n"
        "ORDER BY CARI_KOD");
    // With DBFILTER NORSEL the filter matches C002. The 250 of its single invoice comes back both
    // as BAKIYE and as GECIKME.
    RecordSet rs = salesman.open(panel, {{p("VADE"), 30}, {p("DBFILTER"), p("NORSEL")}});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("C002"));
    EXPECT_DOUBLE_EQ(rs.asFloat(u"BAKIYE"), 250.0);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"GECIKME"), 250.0);
    // another company database name lists nobody
    EXPECT_TRUE(salesman.open(panel, {{p("VADE"), 30}, {p("DBFILTER"), p("BASKA")}}).isEmpty());
    dealer.close();
    // Once the dealer's connection closes, C002 is no longer listed.
    EXPECT_TRUE(salesman.open(panel, {{p("VADE"), 30}, {p("DBFILTER"), p("NORSEL")}}).isEmpty());

    // the "Ara" filter concatenates the two text columns
    rs = salesman.open(
        QStringLiteral("SELECT CARI_KOD FROM VW_CARIBAKIYE WHERE CARI_KOD + CARI_ISIM LIKE '%003çorum%'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("C003"));
}

TEST(EmbeddedDbFile, ProcedureRerunsWhenAnotherConnectionWroteSinceItsFirstRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("server.db"));
    ProcedureRegistry procs;
    EmbeddedDb::Options o;
    o.createSchema = false;
    o.create = true;
    o.procedures = &procs;
    EmbeddedDb a(file, QStringLiteral("ui"), o);
    EmbeddedDb b(file, QStringLiteral("banner"), o);
    a.execute(QStringLiteral("CREATE TABLE t (id INTEGER)"));
    int attempts = 0;
    // On the first attempt, a separate connection b writes after the procedure's first read, so
    // a's own insert would work from an outdated snapshot. The procedure therefore runs a second
    // time, and both rows end up in the table. The second attempt skips the extra write, so 100
    // appears only once.
    procs.registerProc(p("ap_Yaz"), [&](ProcContext &c) {
        ++attempts;
        c.query(QStringLiteral("SELECT COUNT(*) FROM t")); // the procedure's snapshot starts here
        if (attempts == 1)
            b.execute(QStringLiteral("INSERT INTO t VALUES (100)"));
        c.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        return RecordSet();
    });
    a.execute(QStringLiteral("EXEC ap_Yaz"));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(scalar(a, QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM t ORDER BY id)")).toString(),
        QStringLiteral("1,100"));
    EXPECT_FALSE(a.inTransaction());
}

// The foreign file is refused with DbError, and its bytes are compared before and after. No -wal
// file may appear, because even opening the file in WAL mode would leave one behind.
TEST(EmbeddedDbFile, ForeignDatabaseIsRefusedAndLeftUntouched)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("baska.db"));
    makeForeignDatabase(file);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_THROW(EmbeddedDb(file, QStringLiteral("ui")), DbError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
}
