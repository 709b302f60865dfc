/*
 * Exercises the global exception handler from start to finish. HandleException writes one log line
 * per error and opens the error dialog through the fixture's showDialog hook. Errors that
 * HataKontrol accepts go to the reconnect or endSession hooks instead, and secrets are scrubbed
 * before anything is logged or shown. Later tests route exceptions through
 * BayiApplication::dispatchSafely the way Qt event delivery would, and one runs the handler on a
 * worker thread. Each fixture test starts from reset hooks, a temporary log file and a fresh
 * recording prompter, so counts of log lines and shown dialogs are per test.
 */
#include "MessagesFixture.h"

#include "app/BayiApplication.h"
#include "core/BayiError.h"
#include "core/Settings.h"
#include "db/DbError.h"
#include "widgets/TfrmPreloader.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <stdexcept>

namespace {

// Splits one log line into fields: a digits-only date and time, then ' : ' separators. Group 1 is
// the active form name, then comes an always-empty field (hence the two spaces between colons),
// group 2 is the exception class and group 3 is the message.
const QRegularExpression kLogLine(
    QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d : (.*) :  : (.*) : (.*)$"));

} // namespace

TEST_F(MessagesTest, TwoErrorsGiveTwoLogLinesInOrder)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Bayi Sipariş"));
    // The hook supplies the main window, which becomes the dialog's parent and whose title becomes
    // the dialog caption checked below.
    errorHooks().mainWindow = [&main]() -> QWidget * { return &main; };
    // Only used as a sender object, so that the dialog records its class name "QTimer".
    QTimer sender;

    HandleException(&sender, DbError(QStringLiteral("Invalid column name 'X'.")));
    HandleException(nullptr, std::runtime_error("ilk satır\r\nikinci satır"));

    // Lines follow call order. The \r\n inside the second message is collapsed to a single space,
    // so 'ilk satır\r\nikinci satır' is logged as 'ilk satır ikinci satır' and the line count
    // stays 2.
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    const auto first = kLogLine.match(lines[0]);
    const auto second = kLogLine.match(lines[1]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(second.hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(first.captured(1), QString()); // no active form in the offscreen test
    EXPECT_EQ(first.captured(2), QStringLiteral("DbError"));
    EXPECT_EQ(first.captured(3), QStringLiteral("Invalid column name 'X'."));
    EXPECT_EQ(second.captured(2), QStringLiteral("std::runtime_error"));
    EXPECT_EQ(second.captured(3), QStringLiteral("ilk satır ikinci satır")); // one line per error

    // The hook returns at once, so no dialog is open when the second error arrives and both errors
    // get a dialog.
    ASSERT_EQ(shown.size(), 2u);
    const ShownDialog &d = shown[0];
    EXPECT_EQ(d.parent, &main);
    EXPECT_EQ(d.sender, QStringLiteral("QTimer"));
    EXPECT_EQ(d.className, QStringLiteral("DbError"));
    EXPECT_EQ(d.caption, QStringLiteral("Bayi Sipariş"));
    EXPECT_EQ(d.version, ProgramVersionText());
    EXPECT_EQ(
        d.hata, QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\nInvalid column name 'X'."));
    // the boxes show the fields
    EXPECT_EQ(d.gonderen, d.sender);
    EXPECT_EQ(d.sinif, d.className);
    EXPECT_EQ(d.baslik, d.caption);
    EXPECT_EQ(d.versiyon, d.version);
    EXPECT_EQ(d.memo, QStringLiteral("DİKKAT! Hata Algılandı!\nTespit Edilen hata türü : \nInvalid column name 'X'."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(d.zaman)
                    .hasMatch());
    // A null sender leaves the sender class name empty.
    EXPECT_EQ(shown[1].sender, QString());
    EXPECT_EQ(shown[1].className, QStringLiteral("std::runtime_error"));
    // Ordinary errors produce no prompter message, only the log line and the dialog.
    EXPECT_TRUE(prompter->messages().isEmpty());
}

TEST_F(MessagesTest, ActiveFormNameIsLogged)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmSiparisDetay"));
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    // The form name is only logged for the application's active window, so the test cannot run
    // where the platform refuses activation.
    if (QApplication::activeWindow() != &form)
        GTEST_SKIP() << "the platform plugin does not activate windows";
    HandleException(nullptr, BayiError(QStringLiteral("Invalid file format")));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" : frmSiparisDetay :  : BayiError : Invalid file format")))
        << lines[0].toStdString();
}

TEST_F(MessagesTest, ConnectionFailuresReconnectSilently)
{
    struct Case
    {
        const char *label;
        std::function<void()> raise;
    };
    // Each case reaches HataKontrol by a different route: the exception type, driver text inside a
    // DbError, socket text inside a std::runtime_error, and closed-dataset text inside a
    // BayiError.
    const Case cases[] = {
        {"DbConnectionError", [] { throw DbConnectionError(QStringLiteral("server gone")); }},
        {"DBNETLIB text",
            [] {
                throw DbError(QStringLiteral(
                    "[Microsoft][ODBC SQL Server Driver][DBNETLIB][ConnectionWrite (send()).]General network error."));
            }},
        {"socket text in a std error",
            [] { throw std::runtime_error("Socket Error # 10054\nConnection reset by peer."); }},
        {"closed dataset",
            [] { throw BayiError(QStringLiteral("cannot perform this operation on a closed dataset")); }},
    };
    int reconnects = 0;
    errorHooks().reconnect = [&] { ++reconnects; };
    TfrmPreloader::instance()->show();
    for (const Case &c : cases) {
        try {
            // Thrown and caught as std::exception, so HataKontrol and HandleException only see the
            // base-class reference, as they would from a real catch site.
            c.raise();
        } catch (const std::exception &e) {
            EXPECT_TRUE(HataKontrol(e)) << c.label;
            HandleException(nullptr, e);
        }
    }
    // One reconnect per case. The file, dialog and prompter checks that follow prove that these
    // errors leave no log file, dialog or message behind.
    EXPECT_EQ(reconnects, 4);
    EXPECT_FALSE(TfrmPreloader::instance()->isVisible());
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(prompter->log.empty());

    // ordinary errors are no connection failures; the texts are case-sensitive
    EXPECT_FALSE(HataKontrol(DbError(QStringLiteral("Invalid object name 'TB_X'."))));
    // Lower-case text does not match, because the recognised texts are compared case-sensitively.
    EXPECT_FALSE(HataKontrol(std::runtime_error("[dbnetlib][connection")));
    // A timeout is its own error type and is not treated as a lost connection.
    EXPECT_FALSE(HataKontrol(DbTimeoutError(QStringLiteral("Query timeout expired"))));
}

TEST_F(MessagesTest, ConnectionFailureWithoutReconnectionEndsTheSession)
{
    appState().SessionActive = true;
    int ended = 0;
    errorHooks().endSession = [&] {
        ++ended;
        appState().SessionActive = false;
    };
    // The fixture leaves the reconnect hook unset, so the handler prompts and ends the session
    // instead of reconnecting.
    HandleException(nullptr, DbConnectionError(QStringLiteral("Bağlantı başarısız oldu")));
    EXPECT_EQ(prompter->messages(),
        QStringList {QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz")});
    // The prompter records kind 1 here, the same kind it records when the error mail fails in
    // MailSendTest.
    EXPECT_EQ(prompter->log.at(0).kind, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(QFile::exists(logPath));
}

TEST_F(MessagesTest, UnwritableLogStillShowsTheDialog)
{
    // A plain file is created where the log's parent folder would have to be, so no folder can be
    // made under it.
    QFile blocker(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setErrorLogPath(dir.filePath(QStringLiteral("plainfile/sub/bayisiparis.log"))); // parent is a file
    // Confirms that the log really cannot be written before checking that the dialog appears
    // anyway.
    EXPECT_FALSE(appendErrorLog(QStringLiteral("x")));
    HandleException(nullptr, std::logic_error("bozuk"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("std::logic_error"));
}

TEST_F(MessagesTest, SecretsNeverReachLogOrDialog)
{
    // Keywords match without regard to case (Password, PWD, Pwd, password), and the spacing around
    // '=' is kept. A value ends at the next ';', or after a quoted part plus whatever follows it
    // up to ';'. Double-quoted, single-quoted with '' as an escape, and braced with }} as an
    // escape are all handled. An unclosed brace swallows the rest of the text, and text without
    // '=' after the keyword is left untouched.
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("Login failed: Password=geheim;User ID=sa"),
            QStringLiteral("Login failed: Password=***;User ID=sa")},
        {QStringLiteral("DRIVER={FreeTDS};PWD={a;b}}c};UID=x"), QStringLiteral("DRIVER={FreeTDS};PWD=***;UID=x")},
        // values end where the connection-text readers end them: after the
        // quoted part, at the next ';'
        {QStringLiteral("password = \"x;y\" and more"), QStringLiteral("password = ***")},
        {QStringLiteral("Password='x\"y;secretTail';Data Source=h"), QStringLiteral("Password=***;Data Source=h")},
        {QStringLiteral("Password='it''s;secretTail'"), QStringLiteral("Password=***")},
        {QStringLiteral("PWD=\"new\"ser;UID=x"), QStringLiteral("PWD=***;UID=x")},
        {QStringLiteral("Password=line\nbreak;User ID=sa"), QStringLiteral("Password=***;User ID=sa")},
        {QStringLiteral("PWD={never closed;UID=x"), QStringLiteral("PWD=***")},
        {QStringLiteral("Pwd=abc"), QStringLiteral("Pwd=***")},
        {QStringLiteral("Passwords differ"), QStringLiteral("Passwords differ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scrubSecrets(c.in), c.out) << c.in.toStdString();

    // A whole connection text inside a DbError must be scrubbed both in the log line and in the
    // dialog's memo.
    HandleException(nullptr, DbError(QStringLiteral("Provider=SQLOLEDB.1;User ID=sa;Password=s3cr3t;Data Source=h")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(logLines().join(u' ').contains(QStringLiteral("s3cr3t")));
    EXPECT_FALSE(shown[0].memo.contains(QStringLiteral("s3cr3t")));
}

TEST_F(MessagesTest, ErrorsWhileTheDialogIsOpenAreLoggedOnly)
{
    // Raises a second error from inside the dialog hook, as if the dialog were still open.
    whileShown = [](TfrmHata &) { HandleException(nullptr, std::runtime_error("ikinci")); };
    HandleException(nullptr, std::runtime_error("birinci"));
    // Only the outer error got a dialog, while both were logged in the order they arrived.
    EXPECT_EQ(shown.size(), 1u);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" : birinci")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" : ikinci")));
    // the next error after the dialog closed is shown again
    whileShown = nullptr;
    HandleException(nullptr, std::runtime_error("üçüncü"));
    EXPECT_EQ(shown.size(), 2u);
}

TEST(ErrorLogPath, NextToTheProgramWithItsName)
{
    // An empty path restores the default: the program's folder plus its complete base name and
    // '.log', so /opt/x/bayi gives /opt/x/bayi.log.
    setErrorLogPath(QString());
    const QFileInfo program(QCoreApplication::applicationFilePath());
    EXPECT_EQ(errorLogPath(),
        program.absolutePath() + QStringLiteral("/") + program.completeBaseName() + QStringLiteral(".log"));
}

// ---- exceptions escaping event handlers

TEST_F(MessagesTest, TimerSlotExceptionReachesTheHandler)
{
    QTimer timer;
    timer.setObjectName(QStringLiteral("tmrReklam"));
    // The slot throws while the timeout signal is being emitted, that is, inside event delivery.
    QObject::connect(&timer, &QTimer::timeout, [] { throw DbError(QStringLiteral("banner okunamadı")); });
    // Starting the timer gives it a valid timerId, which the timer event below must carry for
    // QTimer to emit timeout.
    timer.start(60000);
    QTimerEvent tick(timer.timerId());
    // dispatchSafely catches what escapes notify, passes it to the handler and reports the event
    // as not handled.
    const bool handled = BayiApplication::dispatchSafely(&timer, [&] { return qApp->notify(&timer, &tick); });
    EXPECT_FALSE(handled);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].sender, QStringLiteral("QTimer"));
    EXPECT_EQ(shown[0].className, QStringLiteral("DbError"));
    ASSERT_EQ(logLines().size(), 1);
    // The form field and the always-empty field are both blank here, hence the two empty
    // separators.
    EXPECT_TRUE(logLines()[0].endsWith(QStringLiteral(" :  : DbError : banner okunamadı")));
}

TEST_F(MessagesTest, ButtonClickExceptionReachesTheHandler)
{
    QPushButton button(QStringLiteral("Bul"));
    button.setObjectName(QStringLiteral("btnBul"));
    button.resize(80, 24);
    button.show();
    // A non-standard exception type, which the handler can only report as unknown.
    QObject::connect(&button, &QPushButton::clicked, [] { throw 42; });
    const QPointF at(10, 10);
    // clicked is only emitted on a release that follows a press inside the button, so both events
    // are sent at the same point.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, at, button.mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        BayiApplication::dispatchSafely(&button, [&] { return qApp->notify(&button, &ev); });
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].sender, QStringLiteral("QPushButton"));
    // With no exception object to inspect, the class name and the message tail fall back to fixed
    // texts.
    EXPECT_EQ(shown[0].className, QStringLiteral("unknown exception"));
    EXPECT_TRUE(shown[0].hata.endsWith(QStringLiteral("Bilinmeyen hata")));
}

TEST_F(MessagesTest, ConnectionFailureInAHandlerReconnects)
{
    int reconnects = 0;
    errorHooks().reconnect = [&] { ++reconnects; };
    QObject target;
    // The lambda always throws. Its bool return type only matches what dispatchSafely expects.
    BayiApplication::dispatchSafely(&target, [&]() -> bool {
        throw DbError(
            QStringLiteral("[Microsoft][ODBC Driver][DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist"));
    });
    // Driver text marking a lost connection reconnects once and leaves neither a dialog nor a log
    // line.
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MessagesTest, BackgroundThreadErrorsAreLoggedWithoutADialog)
{
    int reconnects = 0;
    errorHooks().reconnect = [&] { ++reconnects; };
    // Both errors are raised on a thread other than the GUI thread.
    QThread *worker = QThread::create([] {
        HandleException(nullptr, std::runtime_error("banner thread"));
        HandleException(nullptr, DbConnectionError(QStringLiteral("lost")));
    });
    worker->start();
    // Waits up to 10 seconds. QThread::create gives a thread with no parent, so it is deleted by
    // hand.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_TRUE(shown.empty());
    // Off the GUI thread the connection error neither reconnects nor logs, and the ordinary error
    // is logged but gets no dialog.
    EXPECT_EQ(reconnects, 0);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" :  :  : std::runtime_error : banner thread")))
        << lines[0].toStdString();
}
