/*
 * Tests the text that describes a server connection and the factory that opens a database. A
 * ServerLogin becomes ADO text with a fixed key order, and that text is translated into an ODBC
 * string for a given driver. FreeTDS gets Server and Port as separate keys plus charset, TDS
 * version and timeout keys; other drivers keep "host,port" in Server. Both forms are parsed back
 * and compared value by value. The file also checks that errors never carry the password, that the
 * factory prefers an embedded file, and how failure messages are classified.
 */
#include "data/ConnectionText.h"
#include "data/DbFactory.h"
#include "db/DbError.h"
#include "server/EmbeddedDb.h"
#include "server/schema/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString u16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// A login with every field set, including a port, so that both the "host,port" form and the
// separate Port key come into play.
ServerLogin typicalLogin()
{
    ServerLogin l;
    l.user = QStringLiteral("b2buser");
    l.database = QStringLiteral("NORSEL2024");
    l.host = QStringLiteral("85.105.12.34");
    l.port = 1433;
    l.password = QStringLiteral("Gizli123");
    l.appName = QStringLiteral("120.0034.t3.v1.0.0.1");
    return l;
}

// Case-insensitive lookup where the first matching key wins. The "<absent>" marker differs from
// any tested value, so a missing key fails visibly even in the row where the expected value is
// empty.
QString attr(const ConnectionAttributes &attrs, const QString &key)
{
    for (const auto &kv : attrs)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return QStringLiteral("<absent>");
}

} // namespace

TEST(ConnectionText, AdoTextHasTheFixedKeyOrder)
{
    // Data Source joins host and port with a comma. With port 0 the host is written alone,
    // instance backslash included.
    EXPECT_EQ(adoConnectionText(typicalLogin()),
        QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=b2buser;"
                       "Initial Catalog=NORSEL2024;Data Source=85.105.12.34,1433;Password=Gizli123;"
                       "Application Name=120.0034.t3.v1.0.0.1"));

    // The ERP's second server: host without a port.
    ServerLogin netsis = typicalLogin();
    netsis.host = QStringLiteral("NETSISSRV\\SQL2019");
    netsis.port = 0;
    netsis.appName = QStringLiteral("B2B");
    EXPECT_EQ(adoConnectionText(netsis),
        QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=b2buser;"
                       "Initial Catalog=NORSEL2024;Data Source=NETSISSRV\\SQL2019;Password=Gizli123;"
                       "Application Name=B2B"));
}

TEST(ConnectionText, TranslatesToOdbcForEachDriver)
{
    const QString ado = adoConnectionText(typicalLogin());
    // The same ADO text gives two layouts: for FreeTDS, Server and Port are separate keys, and
    // ClientCharset, TDS_Version and LoginTimeout follow; for the Microsoft driver, Server keeps
    // "host,port" and no extra keys are added.
    EXPECT_EQ(odbcConnectionString(ado, QStringLiteral("FreeTDS")),
        QStringLiteral("Driver={FreeTDS};Server=85.105.12.34;Port=1433;UID=b2buser;PWD=Gizli123;"
                       "Database=NORSEL2024;APP=120.0034.t3.v1.0.0.1;ClientCharset=UTF-8;TDS_Version=7.4;"
                       "LoginTimeout=5"));
    EXPECT_EQ(odbcConnectionString(ado, QStringLiteral("ODBC Driver 18 for SQL Server")),
        QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=85.105.12.34,1433;UID=b2buser;"
                       "PWD=Gizli123;Database=NORSEL2024;APP=120.0034.t3.v1.0.0.1"));
    // A driver given by its library path is still FreeTDS.
    EXPECT_TRUE(odbcConnectionString(ado, QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"))
                    .contains(u";Server=85.105.12.34;Port=1433;"));

    ServerLogin netsis = typicalLogin();
    netsis.host = QStringLiteral("NETSISSRV");
    netsis.port = 0;
    netsis.appName = QStringLiteral("B2B");
    // Without a port, FreeTDS output has no Port key at all, and other drivers write the bare host
    // in Server.
    const QString noPort = odbcConnectionString(adoConnectionText(netsis), QStringLiteral("FreeTDS"));
    EXPECT_TRUE(noPort.startsWith(u"Driver={FreeTDS};Server=NETSISSRV;UID=b2buser;")) << qPrintable(noPort);
    EXPECT_FALSE(noPort.contains(u"Port="));
    EXPECT_TRUE(odbcConnectionString(adoConnectionText(netsis), QStringLiteral("ODBC Driver 17 for SQL Server"))
                    .contains(u";Server=NETSISSRV;UID="));

    // Without a driver the chosen default is used.
    EXPECT_TRUE(odbcConnectionString(ado).startsWith(u"Driver={" + defaultSqlServerDriver() + u"};"));
}

// Awkward values survive both texts unchanged; the ODBC form quotes only
// where the syntax needs it.
TEST(ConnectionText, AwkwardValuesRoundTrip)
{
    struct Case
    {
        const char16_t *value;
        const char16_t *odbc; // expected PWD value in the ODBC string
    };
    // The expected ODBC form braces a value that contains ';', starts with '{' or '=', or has
    // leading or trailing spaces, and doubles each '}' inside the braces. Quotes, inner spaces and
    // '=' after the first character need no braces, so "a=b==c" stays bare while "==" is braced.
    const Case cases[] = {
        {u"plain", u"plain"},
        {u"a;b", u"{a;b}"},
        {u"x}y", u"{x}}y}"},
        {u"{start", u"{{start}"},
        {u" padded ", u"{ padded }"},
        {u"in side", u"in side"},
        {u"şifreĞÜİıöç", u"şifreĞÜİıöç"},
        {u"q\"uote", u"q\"uote"},
        {u"\"lead", u"\"lead"},
        {u"it's;both\"", u"{it's;both\"}"},
        {u"a=b==c", u"a=b==c"},
        {u"==", u"{==}"},
        {u"=lead", u"{=lead}"},
        {u"=x;}", u"{=x;}}}"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        ServerLogin l = typicalLogin();
        l.password = u16(c.value);
        // User and database take the same awkward value, except that an empty value is tried only
        // as the password. The application name holds ';' and non-ASCII letters, so it needs
        // quoting in every row.
        l.user = u16(c.value).isEmpty() ? QStringLiteral("u") : u16(c.value);
        l.database = u16(c.value).isEmpty() ? QStringLiteral("DB") : u16(c.value);
        l.appName = QStringLiteral("Uygulama Adı;1");
        const QString ado = adoConnectionText(l);
        const ConnectionAttributes parsed = parseAdoConnectionText(ado);
        EXPECT_EQ(attr(parsed, QStringLiteral("Password")), l.password) << qPrintable(ado);
        EXPECT_EQ(attr(parsed, QStringLiteral("User ID")), l.user) << qPrintable(ado);
        EXPECT_EQ(attr(parsed, QStringLiteral("Initial Catalog")), l.database) << qPrintable(ado);
        EXPECT_EQ(attr(parsed, QStringLiteral("Application Name")), l.appName);
        // The ADO parser hands Data Source back as one "host,port" value, while the ODBC form
        // splits it, so the port is checked as its own key.
        EXPECT_EQ(attr(parsed, QStringLiteral("Data Source")), QStringLiteral("85.105.12.34,1433"));

        const QString odbc = odbcConnectionString(ado, QStringLiteral("FreeTDS"));
        EXPECT_TRUE(odbc.contains(u";PWD=" + u16(c.odbc) + u";Database=")) << qPrintable(odbc);
        const ConnectionAttributes back = parseOdbcConnectionString(odbc);
        EXPECT_EQ(attr(back, QStringLiteral("PWD")), l.password) << qPrintable(odbc);
        EXPECT_EQ(attr(back, QStringLiteral("UID")), l.user);
        EXPECT_EQ(attr(back, QStringLiteral("Database")), l.database);
        EXPECT_EQ(attr(back, QStringLiteral("APP")), l.appName);
        EXPECT_EQ(attr(back, QStringLiteral("Port")), QStringLiteral("1433"));
    }
}

TEST(ConnectionText, FailuresNeverShowThePassword)
{
    const QString secret = QStringLiteral("S3cr3t-Şifre");
    // Each text either lacks a usable server (none, or one made only of spaces) or is malformed.
    const QString texts[] = {
        // no server at all
        u"Provider=SQLOLEDB.1;User ID=sa;Password=" + secret + u";Initial Catalog=X",
        u"Provider=SQLOLEDB.1;User ID=sa;Password=" + secret + u";Data Source=  ;Application Name=a",
        // malformed: unterminated quote, text after the quote, key without value
        u"Provider=SQLOLEDB.1;Data Source=h;Password=\"" + secret,
        u"Provider=SQLOLEDB.1;Data Source=h;Password=\"" + secret + u"\"tail",
        u"Provider=SQLOLEDB.1;Data Source=h;Password=x;" + secret,
    };
    // Every text must be refused with DbConnectionError, marked as a connection failure, and the
    // secret must appear in neither message() nor what().
    for (const QString &t : texts) {
        try {
            odbcConnectionString(t, QStringLiteral("FreeTDS"));
            ADD_FAILURE() << "accepted: " << qPrintable(t);
        } catch (const DbConnectionError &e) {
            EXPECT_FALSE(e.message().contains(secret)) << qPrintable(e.message());
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
            EXPECT_TRUE(e.isConnectionFailure());
        }
    }
    // The ODBC parser also refuses an opening brace that is never closed.
    EXPECT_THROW(parseOdbcConnectionString(QStringLiteral("Driver={x;PWD={") + secret), DbConnectionError);
}

TEST(DbFactory, SqlServerSettings)
{
    ConnectionSettings s;
    s.host = QStringLiteral("  srv.example.com ");
    s.port = 14330;
    s.user = QStringLiteral("sa");
    s.password = QStringLiteral("p;w");
    s.database = QStringLiteral("DB");
    s.appName = QStringLiteral("banner");
    s.odbcDriver = QStringLiteral("FreeTDS");
    // The host is trimmed of surrounding spaces, and a password containing ';' is braced.
    EXPECT_EQ(sqlServerOdbcString(s),
        QStringLiteral("Driver={FreeTDS};Server=srv.example.com;Port=14330;UID=sa;PWD={p;w};Database=DB;"
                       "APP=banner;ClientCharset=UTF-8;TDS_Version=7.4;LoginTimeout=5"));

    // No embedded file, no raw string and no host: refused before any attempt.
    ConnectionSettings empty;
    empty.password = QStringLiteral("S3cr3t!");
    try {
        openDatabase(empty);
        ADD_FAILURE() << "opened without a host";
    } catch (const DbConnectionError &e) {
        // The message is fixed text, and it does not contain the password set on the settings.
        EXPECT_EQ(e.message(), QStringLiteral("No server address is configured."));
    }
}

TEST(DbFactory, PrefersTheEmbeddedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ConnectionSettings s;
    s.embeddedFile = dir.filePath(QStringLiteral("demo.db"));
    s.host = QStringLiteral("127.0.0.1"); // ignored while a file is given
    // The raw string names a driver that does not exist, so any open through it would fail.
    s.rawOdbc = QStringLiteral("Driver={Yok};PWD=x");
    s.appName = QStringLiteral("test");
    // The client never makes a database: a missing file stays missing.
    EXPECT_THROW(openDatabase(s), DatabaseFileError);
    EXPECT_FALSE(QFile::exists(s.embeddedFile));

    // Once openOrCreate has made the file, the same settings open it through the embedded backend.
    EmbeddedDb::openOrCreate(s.embeddedFile, QStringLiteral("setup"));
    const std::unique_ptr<Db> db = openDatabase(s);
    EXPECT_EQ(db->backendName(), QStringLiteral("embedded"));
    EXPECT_TRUE(db->isConnected());
}

TEST(ConnectionText, ConnectionFailureTexts)
{
    const struct
    {
        const char16_t *text;
        bool failure;
    } cases[] = {
        {u"[DBNETLIB][ConnectionWrite (send()).]General network error.", true},
        {u"Socket Error # 10054 Connection reset by peer.", true},
        {u"Socket Error # 10053", true},
        {u"Bağlantı başarısız oldu", true},
        {u"Parametre nesnesi hatalı tanımlanmış. Tutarsız ya da eksik bilgi sağlandı.", true},
        {u"Cannot perform this operation on a closed dataset", false}, // case-sensitive
        {u"cannot perform this operation on a closed dataset", true},
        {u"Invalid object name 'tb_sepet'.", false},
        {u"bağlantı başarısız oldu", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isConnectionFailureText(u16(c.text)), c.failure) << qPrintable(u16(c.text));
}
