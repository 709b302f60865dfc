#include "app/BayiApplication.h"
#include "app/Program.h"
#include "app/ScreenshotMode.h"
#include "app/TfrmListeMain.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "widgets/TfrmPreloader.h"
#include "web/WebView.h"
#include "widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>
#include <exception>

// Command line (all optional):
//   --config-dir DIR        settings folder (Ayarlar.ini) instead of the automatic choice
//   --database FILE         embedded database file, written to [Connect] Veritabani
//   --musteri CODE          installation values for this run, over Ayarlar.ini [Kurulum]
//   --terminal N
//   --mp 0|1                login kind: 0 salesman, 1 dealer
//   --demo dealer|salesman|support
//                           installs a demo user into [Kurulum] and points [Connect]
//                           Veritabani at --database (default demo/demo.db)
//   --sifrele host|stored|own VALUE
//                           prints the encrypted settings form of VALUE and exits
// Demo and test aids:
//   --auto-login PASSWORD   fills the login dialog's password and presses "Giriş"
//   --auto-pick-first       chooses the first row of the salesman's customer lookup
//   --screenshot-login FILE, --screenshot-message FILE, --screenshot-lookup FILE
//                           with --auto-login: grab the login dialog, the start-up
//                           message and the customer lookup before they are answered
//   --screenshot FILE [--screenshot-of WHAT]   see ScreenshotMode.h
namespace {

struct DemoUser
{
    const char *name;
    const char *musteri;
    const char *terminal;
    const char *mp;
};

constexpr DemoUser kDemoUsers[] = {
    {"dealer", "120.01.001", "1", "1"},
    {"salesman", "PLS01", "1", "0"},
    {"support", "DESTEK", "1", "0"},
};

// The value after `name`, or empty.
QString option(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    return i > 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

void writeIni(const QString &section, const QString &key, const QString &value)
{
    WriteIni(QString::fromUtf16(kAyarlarIni), section, key, value);
}

// An embedded database needs no server address, but the connection settings
// still read one: a local placeholder when none is set.
void ensureHostEntries()
{
    const QString ini = QString::fromUtf16(kAyarlarIni);
    for (const char *key : {"Host", "Host_Local"}) {
        if (ReadIni(ini, QStringLiteral("Connect"), QLatin1String(key), QString()).isEmpty())
            writeIni(QStringLiteral("Connect"), QLatin1String(key),
                EncryptForSettings(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    }
}

// Applies the settings switches; false (with a message on stderr) for a bad
// value. Every switch is checked before anything is written.
bool applySettingsSwitches(const QStringList &args)
{
    const QString configDir = option(args, QStringLiteral("--config-dir"));
    const QString demo = option(args, QStringLiteral("--demo"));
    QString database = option(args, QStringLiteral("--database"));
    const QString musteri = option(args, QStringLiteral("--musteri"));
    const QString terminal = option(args, QStringLiteral("--terminal")).trimmed();
    const QString mp = option(args, QStringLiteral("--mp"));

    const DemoUser *user = nullptr;
    if (!demo.isEmpty()) {
        for (const DemoUser &u : kDemoUsers)
            if (demo == QLatin1String(u.name))
                user = &u;
        if (!user) {
            std::fprintf(stderr, "--demo: dealer, salesman or support\n");
            return false;
        }
        if (database.isEmpty())
            database = QStringLiteral("demo/demo.db");
    }
    const QString file = database.isEmpty() ? QString() : QFileInfo(database).absoluteFilePath();
    if (!file.isEmpty() && !QFileInfo(file).isFile()) {
        std::fprintf(stderr, "--database: %s not found\n", qPrintable(QDir::toNativeSeparators(file)));
        return false;
    }
    if (!terminal.isEmpty()) {
        bool ok = false;
        const int n = terminal.toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "--terminal: a terminal number (1, 2, ...)\n");
            return false;
        }
    }
    if (!mp.isEmpty() && mp != u"0" && mp != u"1") {
        std::fprintf(stderr, "--mp: 0 or 1\n");
        return false;
    }

    if (!configDir.isEmpty()) {
        const QString path = QFileInfo(configDir).absoluteFilePath();
        QDir().mkpath(path);
        SetSettingsFolder(path);
    }
    bool written = true;
    const auto write = [&written](const QString &section, const QString &key, const QString &value) {
        QString error;
        if (written && !WriteIni(QString::fromUtf16(kAyarlarIni), section, key, value, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            written = false;
        }
    };
    if (user) {
        write(QStringLiteral("Kurulum"), QStringLiteral("Musteri"), QLatin1String(user->musteri));
        write(QStringLiteral("Kurulum"), QStringLiteral("TerminalNo"), QLatin1String(user->terminal));
        write(QStringLiteral("Kurulum"), QStringLiteral("MP"), QLatin1String(user->mp));
    }
    if (!file.isEmpty()) {
        write(QStringLiteral("Connect"), QStringLiteral("Veritabani"), file);
        if (written)
            ensureHostEntries();
    }
    if (!written)
        return false;

    TDataListeModul &dm = TDataListeModul::instance();
    if (!musteri.isEmpty())
        dm.setInstallValue(QStringLiteral("Musteri"), musteri);
    if (!terminal.isEmpty())
        dm.setInstallValue(QStringLiteral("TerminalNo"), terminal);
    if (!mp.isEmpty())
        dm.setInstallValue(QStringLiteral("MP"), mp);
    return true;
}

// --sifrele KIND VALUE: no window system needed.
int encryptAndPrint(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dorvin"));
    QCoreApplication::setApplicationName(QStringLiteral("bayisiparis"));
    const QStringList args = QCoreApplication::arguments();
    const int i = args.indexOf(QStringLiteral("--sifrele"));
    if (i < 0 || i + 2 >= args.size()) {
        std::fprintf(stderr, "--sifrele host|stored|own VALUE\n");
        return 2;
    }
    const QString configDir = option(args, QStringLiteral("--config-dir"));
    if (!configDir.isEmpty())
        SetSettingsFolder(QFileInfo(configDir).absoluteFilePath());
    try {
        std::printf("%s\n", qPrintable(EncryptForSettings(args.at(i + 1), args.at(i + 2))));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sifrele") == 0)
            return encryptAndPrint(argc, argv);

    WebView::prepareProcess();
    BayiApplication app(argc, argv);
    WebView::install();
    installQtTranslations();
    QApplication::setOrganizationName(QStringLiteral("Dorvin"));
    QApplication::setApplicationName(QStringLiteral("bayisiparis"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(BAYI_VERSION_MAJOR)
                                            .arg(BAYI_VERSION_MINOR)
                                            .arg(BAYI_VERSION_PATCH)
                                            .arg(BAYI_VERSION_TWEAK));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The screens were laid out for a small sans font (Tahoma 8 pt).
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.5);
    QApplication::setFont(font);

    const QStringList args = QApplication::arguments();
    try {
        if (!applySettingsSwitches(args))
            return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    installPrompter(std::make_unique<WidgetPrompter>());

    if (CheckPrevious(0, 1)) {
        ShowMessageDialog(QStringLiteral("Program zaten çalışıyor"), MessageKind::Attention);
        installPrompter(nullptr);
        return 0;
    }

    int rc = 0;
    {
        TfrmListeMain main;
        composeProgram(main);
        QObject::connect(&programInstance(), &SingleInstance::activationRequested, &main, [&main] {
            if (main.isMinimized())
                main.showMaximized();
            main.raise();
            main.activateWindow();
        });
        TfrmPreloader::instance();

        const int autoLogin = args.indexOf(QStringLiteral("--auto-login"));
        const QString shotFile = option(args, QStringLiteral("--screenshot"));
        const QString shotOf = option(args, QStringLiteral("--screenshot-of"));
        if (autoLogin > 0 && autoLogin + 1 < args.size()) {
            AutoDrive drive;
            drive.password = args.at(autoLogin + 1);
            drive.pickFirst = args.contains(QStringLiteral("--auto-pick-first"));
            drive.loginShot = option(args, QStringLiteral("--screenshot-login"));
            drive.messageShot = option(args, QStringLiteral("--screenshot-message"));
            drive.lookupShot = option(args, QStringLiteral("--screenshot-lookup"));
            scheduleAutoDrive(&main, drive);
        }
        if (!shotFile.isEmpty()) {
            scheduleScreenshot(&main, shotFile, shotOf);
            main.setGeometry(main.screen()->availableGeometry());
        }
        main.showMaximized();
        rc = QApplication::exec();
    }
    // The prompter's windows and sounds go before the application does.
    installPrompter(nullptr);
    return rc;
}
