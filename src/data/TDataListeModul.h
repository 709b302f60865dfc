#pragma once

#include "data/DbFactory.h"
#include "data/Presence.h"
#include "db/Db.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class ProcedureRegistry;
class TProgramUser;

// Result codes of KullaniciGirisTest besides the server's SONUC.
namespace LoginResult {
inline constexpr int Accepted = 0;
inline constexpr int ConnectionFailed = 1;
inline constexpr int FaultyDefinitions = 2;
inline constexpr int HostUnreachable = 3;
inline constexpr int WrongUser = 6;
inline constexpr int WrongPassword = 7;
inline constexpr int NoAnswer = 8;
} // namespace LoginResult

// The data module: owns the company database connection (dbSirket), the
// presence client with its keep-alive timer, the installation values of this
// workstation, the login check and the dealer's permissions.
// Uses the session objects Properties() and ProgramUser().
class TDataListeModul : public QObject
{
    Q_OBJECT
public:
    // The program's one instance (created on first use, owned by the application).
    static TDataListeModul &instance();

    explicit TDataListeModul(QObject *parent = nullptr);
    ~TDataListeModul() override;

    // The company database; throws DbConnectionError("Connection failure") when not connected.
    Db &dbSirket();
    bool isConnected() const;
    // Closes the connection and the presence client (shutdown).
    void closeConnections();

    // Installation values "Musteri", "TerminalNo", "MP": section [Kurulum] of
    // Ayarlar.ini unless set by setInstallValue; absent: "", "1", "1".
    // Unknown names give "".
    QString dorvininfo(const QString &name) const;
    void setInstallValue(const QString &name, const QString &value);

    // Closes and reopens dbSirket with the settings of the last login. On failure
    // shows "Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz", ends the
    // session and answers false.
    bool BaglantiKontrol();
    // Connection text for a background thread (SQL Server; application name
    // "banner"). Empty with an embedded database: use BannerSettings().
    QString BannerConnection();
    // Connection settings for a background thread, for both kinds of database.
    ConnectionSettings BannerSettings();

    // The login check; result codes in LoginResult, other values are the server's.
    // Connects dbSirket on the way and fills ProgramUser() from the answer.
    int KullaniciGirisTest(const QString &userCode, const QString &password, int loginKind, bool recheck);
    // After result ConnectionFailed: the message for a database file that was
    // refused (missing, empty, foreign, corrupt, newer), naming the file and
    // the reason; empty for an ordinary connection failure. The reason of every
    // failure goes to the error log.
    const QString &LoginFailureMessage() const { return m_loginFailure; }
    // A dealer's permissions for this terminal (ap_CariYetkiGetir).
    void YetkiYukle(const QString &cariKodu, int terminalNo);
    // Opens the presence connection and identifies (only when DorvinHost is off).
    void AppUserKontrol();
    // One keep-alive tick (tmrKontrol).
    void tmrKontrolTimer();

    Presence &presence() { return m_presence; }

    // Keep-alive timer: 60 000 ms, started by the session set-up.
    QTimer tmrKontrol;
    // Ends the session after a lost connection (SessionActive false and the main
    // window closed); SessionActive is cleared before it is called.
    std::function<void()> endSession;

    // Procedures an embedded database runs (tests); null: the built-in ones.
    void setProcedureRegistry(ProcedureRegistry *registry) { m_procedures = registry; }

private:
    std::unique_ptr<Db> openConnection(const ConnectionSettings &settings) const;
    void reopen();
    void fillUser(TProgramUser &user, const RecordSet &rs, const QString &userCode, bool salesman);
    void show(const QString &control, bool visible);

    std::unique_ptr<Db> m_db;
    ConnectionSettings m_settings;
    bool m_haveSettings = false;
    Presence m_presence;
    QHash<QString, QString> m_installValues;
    ProcedureRegistry *m_procedures = nullptr;
    // A salesman session runs with terminal 1; a repeated login still sends the
    // installation's terminal number.
    const TProgramUser *m_salesmanUser = nullptr;
    int m_installTerminal = 0;
    QString m_loginFailure;
};

// The operating system's product identifier sent with the login: product name
// and a hash of the machine id; the same on every call on one machine.
QString OsProductId();
