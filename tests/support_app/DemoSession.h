#pragma once

#include "TestPrompter.h"
#include "dialogs/PasswordStore.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TProgramUser;
class TProperties;
class TStokBilgi;

// Keychain stand-in.
class MapPasswordStore final : public PasswordStore
{
public:
    QHash<QString, QString> entries;
    Status read(const QString &key, QString &password, QString *) override;
    Status write(const QString &key, const QString &password, QString *) override;
    Status remove(const QString &key, QString *) override;
};

struct DemoSessionOptions
{
    int products = 300;
    int maxPictures = 0;
    // A fresh AppState before the test and after it.
    bool resetAppState = true;
    // Ayarlar.ini in the settings folder pointing at the test's database.
    bool ini = false;
    // The keychain stand-in installed for the test.
    bool passwordStore = false;
    // Own session objects installed into sessionState() for tests without a
    // main window, the user set to this kind and code.
    bool sessionObjects = false;
    int userKind = 0;
    QString userCode;
    // The data module's timer stopped and its connections closed on tear-down.
    bool dataModule = false;
};

// Fails the running test when a connection still holds a statement or a
// transaction once the event loop is idle (a write there stays invisible to
// other workstations). DemoSession::stop() runs it.
void expectConnectionsIdle();

// The environment of a test on the demo server: a temporary folder holding a
// copy of the demo database (made once per process for each size), the
// settings folder on it, a recording prompter and, by the options, the ini,
// the keychain stand-in and the session objects. stop() undoes it in reverse
// order; the destructor calls it when the test did not.
class DemoSession
{
public:
    explicit DemoSession(DemoSessionOptions options = {});
    ~DemoSession();
    DemoSession(const DemoSession &) = delete;
    DemoSession &operator=(const DemoSession &) = delete;

    // The demo database of this size, generated on first use in this process.
    static QString demoTemplate(int products, int maxPictures);

    // False when the folder or the copy could not be made.
    bool start();
    void stop();

    QString dbFile() const { return dir.filePath(QStringLiteral("server.db")); }

    DemoSessionOptions options;
    QTemporaryDir dir;
    std::unique_ptr<TestPrompter> prompter;
    MapPasswordStore *passwords = nullptr; // the installed stand-in, if any
    std::unique_ptr<TProperties> props;
    std::unique_ptr<TProgramUser> user;
    std::unique_ptr<TStokBilgi> stok;

private:
    std::unique_ptr<PasswordStore> m_previousStore;
    bool m_started = false;
};
