/*
 * Provides an in-memory keychain, a once-per-process cache of generated demo databases, and the
 * start/stop pair that prepares and undoes a test's environment. start() copies a cached template
 * into the test's folder and points settings at it. It then installs the prompter and, by the
 * options, the session objects and the keychain. stop() checks that connections are idle and then
 * restores the rest.
 */
#include "DemoSession.h"

#include "app/AppState.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "data/TDataListeModul.h"
#include "db/ConnectionWatch.h"
#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <gtest/gtest.h>

PasswordStore::Status MapPasswordStore::read(const QString &key, QString &password, QString *)
{
    // A missing key gives NotFound and leaves password unchanged.
    if (!entries.contains(key))
        return Status::NotFound;
    password = entries.value(key);
    return Status::Ok;
}

PasswordStore::Status MapPasswordStore::write(const QString &key, const QString &password, QString *)
{
    entries.insert(key, password);
    return Status::Ok;
}

PasswordStore::Status MapPasswordStore::remove(const QString &key, QString *)
{
    // NotFound when the key had no entry.
    return entries.remove(key) ? Status::Ok : Status::NotFound;
}

DemoSession::DemoSession(DemoSessionOptions o) : options(std::move(o))
{}

DemoSession::~DemoSession()
{
    stop();
}

QString DemoSession::demoTemplate(int products, int maxPictures)
{
    // The static folder lives for the whole process, so each generated file can be reused by later
    // tests.
    static QTemporaryDir shared;
    static QMap<std::pair<int, int>, QString> files;
    const auto key = std::make_pair(products, maxPictures);
    auto it = files.find(key);
    // Keyed by size: a first call with (300, 0) generates demo-300-0.db, and later calls with the
    // same pair return that path without generating it again.
    if (it != files.end())
        return *it;
    const QString file = shared.filePath(QStringLiteral("demo-%1-%2.db").arg(products).arg(maxPictures));
    DemoOptions demo;
    demo.products = products;
    demo.maxPictures = maxPictures;
    DemoData::generate(file, demo);
    files.insert(key, file);
    return file;
}

bool DemoSession::start()
{
    if (!dir.isValid())
        return false;
    const QString file = dbFile();
    // QFile::copy does not overwrite, so start() needs a fresh folder to succeed.
    if (!QFile::copy(demoTemplate(options.products, options.maxPictures), file))
        return false;
    // Makes the copy readable and writable by its owner, whatever permissions the template has.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Set only after the copy succeeds, so stop() after a failed start() does nothing.
    m_started = true;
    SetSettingsFolder(dir.path());
    // Redirects the user-scope native settings into the temporary folder as well.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    if (options.ini) {
        const QString ini = QString::fromUtf16(kAyarlarIni);
        WriteIni(ini, QStringLiteral("Connect"), QStringLiteral("Veritabani"), file);
        WriteIni(ini, QStringLiteral("Connect"), QStringLiteral("Host"),
            EncryptForSettings(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    }
    if (options.resetAppState)
        appState() = AppState {};
    if (options.sessionObjects) {
        // These objects are owned here; sessionState() only receives raw pointers to them.
        props = std::make_unique<TProperties>();
        user = std::make_unique<TProgramUser>();
        stok = std::make_unique<TStokBilgi>();
        user->KullaniciTipi = options.userKind;
        user->KullaniciKodu = options.userCode;
        sessionState().Properties = props.get();
        sessionState().ProgramUser = user.get();
        sessionState().StokBilgi = stok.get();
    }
    prompter = std::make_unique<TestPrompter>();
    if (options.passwordStore) {
        auto store = std::make_unique<MapPasswordStore>();
        passwords = store.get();
        // The replaced store is kept so stop() can reinstall it.
        m_previousStore = installPasswordStore(std::move(store));
    }
    return true;
}

void expectConnectionsIdle()
{
    // What the last action queued runs first, as it would in the program; work
    // running on a thread of its own (banners) is given time to end.
    QStringList held;
    QElapsedTimer waited;
    waited.start();
    // Each round runs deferred deletes and posted events three times, then checks for held
    // connections; a retry comes every 20 ms for up to 5 seconds before the test fails.
    do {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        held = ConnectionWatch::held();
        if (held.isEmpty())
            return;
        QThread::msleep(20);
    } while (waited.elapsed() < 5000);
    EXPECT_TRUE(held.isEmpty()) << "connections not idle: " << held.join(QStringLiteral("; ")).toStdString();
}

void DemoSession::stop()
{
    if (!m_started)
        return;
    m_started = false;
    // The idle check comes first, while the connections still exist to be inspected.
    expectConnectionsIdle();
    if (options.dataModule) {
        TDataListeModul::instance().tmrKontrol.stop();
        TDataListeModul::instance().closeConnections();
    }
    if (options.passwordStore) {
        installPasswordStore(std::move(m_previousStore));
        passwords = nullptr;
    }
    prompter.reset();
    if (options.sessionObjects) {
        // The pointers are cleared before the objects are freed, so sessionState() never points at
        // freed memory.
        sessionState().Properties = nullptr;
        sessionState().ProgramUser = nullptr;
        sessionState().StokBilgi = nullptr;
        stok.reset();
        user.reset();
        props.reset();
    }
    if (options.resetAppState)
        appState() = AppState {};
    SetSettingsFolder(QString());
}
