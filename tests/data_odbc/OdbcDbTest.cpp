// OdbcDb against real drivers: the SQLite ODBC driver (always, when installed)
// and, when BAYI_TEST_SQLSERVER holds an ODBC connection string, a SQL Server.

#include "data/OdbcDb.h"
#include "data/DbFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Returns the first path, in list order, that exists on disk, or an empty string when none does,
// which the callers treat as the library not being installed.
QString firstExisting(std::initializer_list<const char *> paths)
{
    for (const char *p : paths)
        if (QFileInfo::exists(QString::fromUtf8(p)))
            return QString::fromUtf8(p);
    return {};
}

// Install locations of the SQLite ODBC driver on common Linux layouts; an empty result makes the
// fixture skip every SqliteOdbc test.
QString sqliteOdbcDriver()
{
    return firstExisting(
        {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
            "/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so"});
}

// The same lookup for the FreeTDS driver, used only by the connection-failure test.
QString freeTdsDriver()
{
    return firstExisting(
        {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so",
            "/usr/lib/odbc/libtdsodbc.so", "/usr/lib64/libtdsodbc.so", "/usr/local/lib/libtdsodbc.so"});
}

// Carries milliseconds, so comparing it after a round trip checks that fractional seconds survive
// binding and fetching.
const QDateTime kWhen(QDate(2024, 3, 15), QTime(12, 30, 45, 123));

// Each test gets a fresh SQLite database file in its own temporary directory, opened through
// OdbcDb with the default text API, and a table urun with one column for each value kind the tests
// bind.
class SqliteOdbc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_driver = sqliteOdbcDriver();
        // GTEST_SKIP returns from SetUp, leaving m_dir and db null; the test body is then not run,
        // so no test dereferences them after a skip.
        if (m_driver.isEmpty())
            GTEST_SKIP() << "SQLite ODBC driver (package libsqliteodbc) is not installed";
        // A Turkish folder name: the connection string is not plain ASCII.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/odbc-Çağrı-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        db = std::make_unique<OdbcDb>(connectionString());
        db->execute(QStringLiteral("create table urun (id integer primary key, ad text, miktar integer, fiyat double,"
                                   " aktif integer, tarih timestamp, resim blob, notu text)"));
    }

    QString file() const { return m_dir->filePath(QStringLiteral("test.db")); }
    // Opening a second OdbcDb with this same string gives an independent connection to the same
    // file, which Transactions uses to see only committed data.
    QString connectionString() const { return u"Driver=" + m_driver + u";Database=" + file(); }
    // Reads column "N" although the alias is "n", so this relies on RecordSet matching column
    // names without regard to case.
    int count(Db &d) { return d.open(QStringLiteral("select count(*) as n from urun")).asInt(u"N"); }
    // Sets only id and ad; calling it twice with one id breaks the primary key, which
    // ServerMessagesReachTheCaller relies on.
    void insert(Db &d, int id)
    {
        d.execute(QStringLiteral("insert into urun (id, ad) values (:ID, :AD)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("AD"), QStringLiteral("x")}});
    }

    QString m_driver;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Members are destroyed in reverse order of declaration, so the connection closes before m_dir
    // removes the directory holding the file.
    std::unique_ptr<OdbcDb> db;
};

} // namespace

TEST_F(SqliteOdbc, BindsAndReadsEveryType)
{
    // The database file lands exactly where the non-ASCII path says.
    EXPECT_TRUE(QFileInfo::exists(file()));
    // This driver has no wide API: texts go as UTF-8.
    EXPECT_FALSE(db->usesWideApi());

    const QString turkish = QStringLiteral("Şanzıman Yağı İçin Ölçü ğüşiöç ĞÜŞİÖÇ");
    // 11 bytes with embedded and trailing zero bytes; the explicit length keeps them, where a
    // C-string construction would stop at the first zero.
    QByteArray blob("\x00\x01\x02\xff\xfe PNG\x00", 11);
    // Five billion exceeds the 32-bit range, so MIKTAR checks a 64-bit bind and the asInt64 fetch.
    const qint64 big = 5'000'000'000LL;
    // The keys test name matching: ":ID" keeps its colon and "ad" is lower case, yet both bind to
    // :ID and :AD in the statement.
    Params p {{QStringLiteral(":ID"), 1}, {QStringLiteral("ad"), turkish}, {QStringLiteral("MIKTAR"), big},
        {QStringLiteral("FIYAT"), 1234.56}, {QStringLiteral("AKTIF"), true}, {QStringLiteral("TARIH"), kWhen},
        {QStringLiteral("RESIM"), blob}};
    // NOTU is not given: NULL
    EXPECT_EQ(
        db->execute(
            QStringLiteral("insert into urun values (:ID, :AD, :MIKTAR, :FIYAT, :AKTIF, :TARIH, :RESIM, :NOTU)"), p),
        1);

    // typed NULLs and an empty (not NULL) text
    Params nulls {{QStringLiteral("ID"), 2}, {QStringLiteral("AD"), QString()},
        {QStringLiteral("MIKTAR"), QVariant(QMetaType::fromType<int>())},
        {QStringLiteral("FIYAT"), QVariant(QMetaType::fromType<double>())},
        {QStringLiteral("AKTIF"), QVariant(QMetaType::fromType<bool>())}, {QStringLiteral("TARIH"), QDateTime()},
        {QStringLiteral("RESIM"), QVariant(QMetaType::fromType<QByteArray>())},
        {QStringLiteral("NOTU"), QVariant(QMetaType::fromType<QString>())}};
    // A null QString for AD binds as an empty text, while a QVariant with QString metatype (NOTU)
    // binds as NULL; the reads for row 2 below check both.
    db->execute(
        QStringLiteral("insert into urun values (:ID, :AD, :MIKTAR, :FIYAT, :AKTIF, :TARIH, :RESIM, :NOTU)"), nulls);

    // a bound Turkish text finds the row; a name used twice binds twice
    RecordSet rs = db->open(QStringLiteral("select * from urun where ad = :AD or (id = :ID and id = :id) order by id"),
        {{QStringLiteral("AD"), turkish}, {QStringLiteral("ID"), 99}});
    // Row 2 fails both branches: its ad is empty, and its id is 2, not 99. So only row 1 comes
    // back.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.asInt(u"ID"), 1);
    EXPECT_EQ(rs.asString(u"ad"), turkish);
    EXPECT_EQ(rs.asInt64(u"MIKTAR"), big);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"FIYAT"), 1234.56);
    EXPECT_TRUE(rs.asBool(u"AKTIF"));
    EXPECT_EQ(rs.asDate(u"TARIH"), kWhen);
    EXPECT_EQ(rs.asBlob(u"RESIM"), blob);
    EXPECT_TRUE(rs.isNull(u"NOTU"));
    // The integer, double, timestamp and blob columns must come back as Int, Float, DateTime and
    // Blob cells, not as text.
    EXPECT_EQ(rs.cellType(0, rs.columnIndex(u"MIKTAR")), RecordSet::CellType::Int);
    EXPECT_EQ(rs.cellType(0, rs.columnIndex(u"FIYAT")), RecordSet::CellType::Float);
    EXPECT_EQ(rs.cellType(0, rs.columnIndex(u"TARIH")), RecordSet::CellType::DateTime);
    EXPECT_EQ(rs.cellType(0, rs.columnIndex(u"RESIM")), RecordSet::CellType::Blob);

    rs = db->open(QStringLiteral("select * from urun where id = :ID"), {{QStringLiteral("ID"), 2}});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs.isNull(u"AD"));
    EXPECT_EQ(rs.asString(u"AD"), QString());
    for (const char16_t *c : {u"MIKTAR", u"FIYAT", u"AKTIF", u"TARIH", u"RESIM", u"NOTU"})
        EXPECT_TRUE(rs.isNull(QStringView(c))) << QString::fromUtf16(c).toStdString();

    // an empty blob is a value, not NULL
    db->execute(QStringLiteral("update urun set resim = :R where id = 2"), {{QStringLiteral("R"), QByteArray()}});
    // Both checks hold only if a zero-length QByteArray binds as a zero-length value rather than
    // NULL.
    rs = db->open(QStringLiteral("select resim from urun where id = 2"));
    EXPECT_FALSE(rs.isNull(u"RESIM"));
    EXPECT_TRUE(rs.asBlob(u"RESIM").isEmpty());

    // Turkish in the statement text and in column names
    rs = db->open(QStringLiteral("select 'Çağrı İşçi' as ŞUBE_ADI, count(*) as adet from urun"));
    // A lower-case key finds ŞUBE_ADI, so column lookup also ignores case for non-ASCII letters.
    EXPECT_EQ(rs.asString(u"şube_adi"), QStringLiteral("Çağrı İşçi"));
    // Rows 1 and 2 exist at this point.
    EXPECT_EQ(rs.asInt(u"ADET"), 2);
}

TEST_F(SqliteOdbc, LongValuesArriveWhole)
{
    // 20000 pieces of 5 characters (three Turkish letters, a digit, a semicolon) make 100000
    // UTF-16 units, or 160000 bytes as UTF-8. The read must join many pieces to return it whole.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("ÇğŞ%1;").arg(i % 10);
    // 3 MiB plus 17 bytes, so the size is not a round power of two; the pattern (i*131)&0xff takes
    // every byte value, zero included.
    QByteArray blob(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < blob.size(); ++i)
        blob[i] = char((i * 131) & 0xff);
    db->execute(QStringLiteral("insert into urun (id, notu, resim) values (1, :N, :R)"),
        {{QStringLiteral("N"), text}, {QStringLiteral("R"), blob}});
    RecordSet rs = db->open(QStringLiteral("select notu, resim from urun"));
    EXPECT_EQ(rs.asString(u"NOTU"), text);
    EXPECT_EQ(rs.asBlob(u"RESIM"), blob);
}

// The wide path SQL Server drivers take: UTF-16 binding and fetching. The
// driver converts SQL_C_WCHAR data itself; the statement text stays ASCII
// because its wide API goes through the driver manager's lossy conversion.
TEST_F(SqliteOdbc, WideTextBindingAndFetching)
{
    QTemporaryDir asciiDir; // the wide connection string must be ASCII for this driver
    ASSERT_TRUE(asciiDir.isValid());
    // TextApi::Wide forces the UTF-16 path on a driver that otherwise reports no wide API (see
    // usesWideApi in the first test).
    OdbcDb wide(
        u"Driver=" + m_driver + u";Database=" + asciiDir.filePath(QStringLiteral("wide.db")), OdbcDb::TextApi::Wide);
    ASSERT_TRUE(wide.usesWideApi());
    wide.execute(QStringLiteral("create table t (id integer, ad text)"));
    QString longText;
    for (int i = 0; i < 5000; ++i)
        longText += QStringLiteral("İğüşöç ĞÜŞÖÇ ı%1 ").arg(i);
    const QString shortText = QStringLiteral("Şanzıman Yağı");
    // 4095 units fill the first 8 KiB fetch buffer to the last unit; 4096 need a second piece
    const QString exactBuffer = QString(4095, QChar(u'Ş'));
    const QString oneOver = QString(4096, QChar(u'ğ'));
    // The last entry is an empty text, which must come back as not NULL and empty; rows are read
    // in id order, so row i holds texts[i].
    const QString texts[] = {shortText, exactBuffer, oneOver, longText, QString()};
    int id = 0;
    for (const QString &t : texts)
        wide.execute(QStringLiteral("insert into t values (:ID, :AD)"),
            {{QStringLiteral("ID"), ++id}, {QStringLiteral("AD"), t}});
    // Finding the row by equality shows that the bound UTF-16 parameter compares equal to the
    // stored value.
    RecordSet rs = wide.open(QStringLiteral("select ad from t where ad = :AD"), {{QStringLiteral("AD"), shortText}});
    ASSERT_EQ(rs.recordCount(), 1);
    rs = wide.open(QStringLiteral("select id, ad from t order by id"));
    ASSERT_EQ(rs.recordCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(rs.isNull(row, 1));
        EXPECT_EQ(rs.text(row, 1), texts[row]) << row;
    }
}

TEST_F(SqliteOdbc, RowCountsAndStatementsWithoutRows)
{
    // Makes ids 1..3; the update with id >= 2 then touches rows 2 and 3, so it returns 2.
    for (int id = 1; id <= 3; ++id)
        insert(*db, id);
    EXPECT_EQ(
        db->execute(QStringLiteral("update urun set miktar = 5 where id >= :ID"), {{QStringLiteral("ID"), 2}}), 2);
    // A statement that matches no rows returns 0 rather than throwing.
    EXPECT_EQ(db->execute(QStringLiteral("delete from urun where id > 100")), 0);
    // open on a statement without a result set returns a RecordSet with no columns instead of
    // throwing; the delete still runs, so two rows remain.
    RecordSet none = db->open(QStringLiteral("delete from urun where id = 3"));
    EXPECT_FALSE(none.hasColumns());
    EXPECT_EQ(count(*db), 2);
    // A query that matches nothing is different: it has columns and is at eof at once.
    RecordSet empty = db->open(QStringLiteral("select id from urun where id > 100"));
    EXPECT_TRUE(empty.hasColumns());
    EXPECT_TRUE(empty.eof());
}

TEST_F(SqliteOdbc, Transactions)
{
    db->beginTransaction();
    insert(*db, 1);
    EXPECT_TRUE(db->inTransaction());
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(*db), 0);

    {
        // The guard is never committed, so leaving the scope rolls row 2 back.
        Transaction t(*db);
        insert(*db, 2);
    } // rolled back by the destructor
    EXPECT_EQ(count(*db), 0);

    // Opened before the nested begins; its counts show when the outer commit becomes visible
    // outside this connection.
    OdbcDb other(connectionString());
    db->beginTransaction();
    // Begins nest by depth, and only the commit that closes the outermost one commits.
    db->beginTransaction();
    insert(*db, 3);
    db->commit(); // inner: nothing is committed yet
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(count(other), 0);
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(other), 1);

    // an inner rollback dooms the whole transaction
    db->beginTransaction();
    db->beginTransaction();
    insert(*db, 4);
    db->rollback();
    EXPECT_THROW(db->commit(), DbError);
    EXPECT_FALSE(db->inTransaction());
    // Only row 3 remains: row 4 went with the failed transaction.
    EXPECT_EQ(count(*db), 1);
    EXPECT_THROW(db->commit(), DbError); // none active

    // autocommit is back after the transaction
    insert(*db, 5);
    // The other connection sees row 5 at once, so it was committed without any commit call; the
    // rows are now 3 and 5.
    EXPECT_EQ(count(other), 2);
}

TEST_F(SqliteOdbc, ServerMessagesReachTheCaller)
{
    try {
        // The failing statement carries a bound parameter, so the error is raised on the
        // parameterised path.
        db->open(QStringLiteral("select * from yok_tablo where a = :A"), {{QStringLiteral("A"), 1}});
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.isConnectionFailure());
        EXPECT_EQ(dynamic_cast<const DbTimeoutError *>(&e), nullptr);
        EXPECT_TRUE(e.message().contains(u"no such table: yok_tablo")) << e.message().toStdString();
        // The bracketed driver prefix is stripped, leaving only the server's own text.
        EXPECT_FALSE(e.message().startsWith(u'[')) << e.message().toStdString();
    }
    insert(*db, 1);
    try {
        insert(*db, 1);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"UNIQUE", Qt::CaseInsensitive)
            || e.message().contains(u"constraint", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // the connection is still usable after errors
    EXPECT_TRUE(db->isConnected());
    EXPECT_EQ(count(*db), 1);

    // prepareOnly compiles without running, so an unknown column already throws at prepare time.
    db->prepareOnly(QStringLiteral("select ad from urun where id = :ID"));
    EXPECT_THROW(db->prepareOnly(QStringLiteral("select yok_kolon from urun")), DbError);

    // A procedure name is spliced into the call text: anything but a name is refused.
    ProcParams pp;
    pp.addIn(QStringLiteral("@A"), 1);
    EXPECT_THROW(db->callProc(QStringLiteral("ap_x(1); drop table urun; --"), pp), DbError);
    // The table and its one row are untouched after the refused call.
    EXPECT_EQ(count(*db), 1);
}

TEST_F(SqliteOdbc, ClosedConnection)
{
    // After close, any use throws with isConnectionFailure set; reconnect opens the same file
    // again.
    db->close();
    EXPECT_FALSE(db->isConnected());
    try {
        count(*db);
        ADD_FAILURE();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionFailure());
    }
    db->reconnect();
    EXPECT_TRUE(db->isConnected());
    // The table made in SetUp is still in the file after reconnecting, and it is empty.
    EXPECT_EQ(count(*db), 0);
}

TEST_F(SqliteOdbc, StatementTimeout)
{
    // The SQLite ODBC driver accepts SQL_ATTR_QUERY_TIMEOUT but never enforces
    // it; the timeout path is covered by the SQL Server tests below.
    GTEST_SKIP() << "the SQLite ODBC driver does not enforce statement timeouts";
}

TEST_F(SqliteOdbc, CancelStopsTheRunningStatementFromAnotherThread)
{
    // 50 rows, so the count after clearing the cancel state has a known value.
    for (int i = 1; i <= 50; ++i)
        insert(*db, i);
    // Seconds of work unless stopped: a long count, and a long result being read.
    const QString slow = QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c"
                                        " where x < 300000000) select count(*) as n from c");
    const QString wide = QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c"
                                        " where x < 300000000) select x from c");
    // slow is cancelled while the server computes a single aggregate; wide is cancelled while rows
    // are streaming out during the fetch.
    for (const QString &sql : {slow, wide}) {
        SCOPED_TRACE(sql.right(20).toStdString());
        std::atomic<bool> started {false};
        std::optional<RecordSet> result;
        QString error;
        // result is set only if open returns; error records which exception escaped, and the
        // DbCancelledError catch must come before std::exception.
        std::thread worker([&] {
            started = true;
            try {
                result = db->open(sql);
            } catch (const DbCancelledError &e) {
                error = QStringLiteral("cancelled");
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
        });
        // Waits until the worker is running, then gives it 150 ms to get into the statement before
        // cancel is called from this thread.
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        db->cancel();
        // join also orders the worker's writes to result and error before the reads below.
        worker.join();
        // Nothing half read: no result at all.
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(error, QStringLiteral("cancelled"));

        // Refused until cleared, then the connection works as before.
        EXPECT_THROW(count(*db), DbCancelledError);
        // The cancelled state stays on the connection and refuses every call until clearCancel
        // resets it.
        db->clearCancel();
        EXPECT_TRUE(db->isConnected());
        EXPECT_EQ(count(*db), 50);
    }
}

TEST(OdbcConnect, FailuresAreConnectionErrorsWithoutThePassword)
{
    const QString secret = QStringLiteral("Gizli-Şifre-42");
    // One string names an unknown driver, the other a missing driver path with a braced password
    // that holds a semicolon. The whole braced value must stay out of the message.
    const QString strings[] = {
        u"Driver={Bayi Olmayan Sürücü};Server=x;UID=sa;PWD=" + secret,
        u"Driver=/nonexistent/libnothing.so;PWD={" + secret + u";x}",
    };
    for (const QString &s : strings) {
        try {
            OdbcDb db(s);
            ADD_FAILURE() << "connected";
        } catch (const DbConnectionError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(u"PWD")) << e.message().toStdString();
        }
    }

    const QString tds = freeTdsDriver();
    if (tds.isEmpty())
        GTEST_SKIP() << "FreeTDS (package tdsodbc) is not installed";
    // Goes through openDatabase with a real driver and a port with no listener, so the failure
    // comes from the driver, not from the driver manager.
    ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 1; // nothing listens there
    s.user = QStringLiteral("sa");
    s.password = secret;
    s.database = QStringLiteral("NORSEL");
    s.appName = QStringLiteral("test");
    s.odbcDriver = tds;
    try {
        openDatabase(s);
        ADD_FAILURE() << "connected";
    } catch (const DbConnectionError &e) {
        EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
        EXPECT_FALSE(e.message().startsWith(u'[')) << e.message().toStdString();
    }
}

TEST(OdbcDiagnostics, ClassifiedAndCleaned)
{
    // Each case gives diagnostic records in the order returned, the expected class, and the
    // expected combined message.
    struct Case
    {
        std::vector<OdbcDiag> diags;
        OdbcDb::Failure failure;
        const char16_t *message;
    };
    // The cases show the rules. A connection SQLSTATE wins even when a timeout follows it. HYT00
    // alone is a timeout, but HYT01 counts as a connection failure. Bracketed prefixes are
    // removed, duplicates collapse, and messages are joined with a space.
    const Case cases[] = {
        {{{QStringLiteral("42S02"), 208,
             QStringLiteral("[unixODBC][FreeTDS][SQL Server]Invalid object name 'tb_yok'.")}},
            OdbcDb::Failure::Error, u"Invalid object name 'tb_yok'."},
        {{{QStringLiteral("HYT00"), 0, QStringLiteral("[FreeTDS][SQL Server]Query timeout expired")}},
            OdbcDb::Failure::Timeout, u"Query timeout expired"},
        {{{QStringLiteral("08S01"), 20004, QStringLiteral("[FreeTDS][SQL Server]Read from the server failed")},
             {QStringLiteral("HYT00"), 0, QStringLiteral("[FreeTDS][SQL Server]Query timeout expired")}},
            OdbcDb::Failure::Connection, u"Read from the server failed Query timeout expired"},
        {{{QStringLiteral("HYT01"), 0,
             QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]Login timeout expired")}},
            OdbcDb::Failure::Connection, u"Login timeout expired"},
        {{{QStringLiteral("08001"), 0, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source")}},
            OdbcDb::Failure::Connection, u"Unable to connect to data source"},
        {{{QStringLiteral("HY000"), 0, QStringLiteral("[DBNETLIB][ConnectionRead (recv()).]General network error.")}},
            OdbcDb::Failure::Connection, u"General network error."},
        // PRINT output (01000) is left out when there is an error; two errors are both kept
        {{{QStringLiteral("01000"), 0, QStringLiteral("[FreeTDS][SQL Server]Kontrol başladı")},
             {QStringLiteral("23000"), 2627,
                 QStringLiteral("[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_X'.")},
             {QStringLiteral("01000"), 3621,
                 QStringLiteral("[FreeTDS][SQL Server]The statement has been terminated.")}},
            OdbcDb::Failure::Error, u"Violation of PRIMARY KEY constraint 'PK_X'."},
        {{{QStringLiteral("42S22"), 207, QStringLiteral("[SQL Server]Invalid column name 'a'.")},
             {QStringLiteral("42S22"), 207, QStringLiteral("[SQL Server]Invalid column name 'a'.")},
             {QStringLiteral("42000"), 8180, QStringLiteral("[SQL Server]Statement(s) could not be prepared.")}},
            OdbcDb::Failure::Error, u"Invalid column name 'a'. Statement(s) could not be prepared."},
        // only warnings (the driver manager's "Can't open lib" comes as 01000)
        {{{QStringLiteral("01000"), 0,
             QStringLiteral("[unixODBC][Driver Manager]Can't open lib 'x' : file not found")}},
            OdbcDb::Failure::Error, u"Can't open lib 'x' : file not found"},
        // a message that is only brackets stays as it is
        {{{QStringLiteral("HY000"), 0, QStringLiteral("[SQLite]")}}, OdbcDb::Failure::Error, u"[SQLite]"},
    };
    for (const Case &c : cases) {
        // Every case has at least one record, so front() is always valid.
        EXPECT_EQ(OdbcDb::classify(c.diags), c.failure) << c.diags.front().message.toStdString();
        EXPECT_EQ(OdbcDb::messageOf(c.diags), QString::fromUtf16(c.message))
            << OdbcDb::messageOf(c.diags).toStdString();
    }
}

// ---------------------------------------------------------------- SQL Server

namespace {

class SqlServerOdbc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs only when the variable is set; its value is used as the connection string
        // unchanged.
        const QString cs = qEnvironmentVariable("BAYI_TEST_SQLSERVER");
        if (cs.isEmpty())
            GTEST_SKIP() << "set BAYI_TEST_SQLSERVER to an ODBC connection string of a SQL Server to run";
        db = std::make_unique<OdbcDb>(cs);
    }
    std::unique_ptr<OdbcDb> db;
};

} // namespace

TEST_F(SqlServerOdbc, TimeoutIsATimeoutError)
{
    // The statement waits three seconds, longer than the timeout passed as the third argument; the
    // query after it shows the connection survives the timeout.
    EXPECT_THROW(db->execute(QStringLiteral("WAITFOR DELAY '00:00:03'"), {}, 1), DbTimeoutError);
    EXPECT_EQ(db->open(QStringLiteral("select 1 as n")).asInt(u"N"), 1);
}

TEST_F(SqlServerOdbc, ProcedureOutputsAndResults)
{
    // The # name makes a temporary procedure that lasts only for this session, so nothing is left
    // on the server.
    db->execute(
        QStringLiteral("CREATE PROCEDURE #ap_Test @AD nvarchar(50), @SAYI int OUTPUT, @METIN nvarchar(100) OUTPUT AS\n"
                       "BEGIN\n"
                       "  SELECT @AD + N' İşçi' AS SONUC, @SAYI AS GELEN;\n"
                       "  SET @SAYI = @SAYI * 2; SET @METIN = N'Çağrı ' + @AD;\n"
                       "  RETURN 7;\n"
                       "END"));
    ProcParams p;
    // RETURN_VALUE receives the procedure's RETURN 7.
    p.addOut(QStringLiteral("RETURN_VALUE"), QMetaType::Int);
    p.addIn(QStringLiteral("@AD"), QStringLiteral("Şule"));
    p.addIn(QStringLiteral("@SAYI"), 21);
    // find with the bare name SAYI locates "@SAYI"; switching it to InOut sends 21 in and brings
    // the doubled 42 back into p.
    p.find(u"SAYI")->dir = ParamDir::InOut;
    p.addOut(QStringLiteral("@METIN"), QMetaType::QString, 100);
    // Both the SELECT rows and the output values arrive: the outputs are written back into p.
    RecordSet rs = db->callProc(QStringLiteral("#ap_Test"), p);
    EXPECT_EQ(rs.asString(u"SONUC"), QStringLiteral("Şule İşçi"));
    EXPECT_EQ(rs.asInt(u"GELEN"), 21);
    EXPECT_EQ(p.value(u"SAYI").toInt(), 42);
    EXPECT_EQ(p.value(u"METIN").toString(), QStringLiteral("Çağrı Şule"));
    EXPECT_EQ(p.value(u"RETURN_VALUE").toInt(), 7);

    // row counts before the rows do not hide them
    RecordSet r2 = db->open(
        QStringLiteral("CREATE TABLE #t (a int); INSERT INTO #t VALUES (1),(2); SELECT a FROM #t WHERE a > :A"),
        {{QStringLiteral("A"), 1}});
    // The CREATE and INSERT produce row counts before the SELECT, and open skips past them; only a
    // = 2 satisfies a > 1.
    EXPECT_EQ(r2.recordCount(), 1);
    EXPECT_TRUE(db->usesWideApi());
}
