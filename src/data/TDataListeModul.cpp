/*
 * Owns the company database connection and the presence link for one workstation, both driven by
 * the login check. KullaniciGirisTest builds the connection settings from Properties() and
 * ProgramUser(), stores them, opens the database, runs the login query and fills the user from its
 * first row. reopen and BaglantiKontrol depend on those stored settings, so a login has to come
 * first or they throw. The presence link is started by AppUserKontrol and kept alive by the
 * tmrKontrol ticks, which ping or reconnect it.
 */
#include "data/TDataListeModul.h"

#include "core/Ciphers.h"
#include "core/ErrorLogFile.h"
#include "core/MachineId.h"
#include "core/Probes.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/ConnectionText.h"
#include "data/LoginSql.h"
#include "data/OdbcDb.h"
#include "server/EmbeddedDb.h"
#include "server/schema/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QSysInfo>

namespace {

// Section of the settings file that dorvininfo reads installation values from.
const QString KurulumSection = QStringLiteral("Kurulum");

// Used when the ini has no entry: "TerminalNo" and "MP" fall back to "1", "Musteri" to empty.
QString installDefault(const QString &name)
{
    if (name == u"TerminalNo" || name == u"MP")
        return QStringLiteral("1");
    return {};
}

// Only these three names are read or stored; dorvininfo answers empty for any other, and
// setInstallValue ignores it.
bool knownInstallValue(const QString &name)
{
    return name == u"Musteri" || name == u"TerminalNo" || name == u"MP";
}

} // namespace

// Computed once per process in a function-local static, so every call returns the same text. Qt's
// machine id comes first, and /etc/machine-id is read only when Qt gives none.
QString OsProductId()
{
    static const QString id = []() -> QString {
        QByteArray machine = QSysInfo::machineUniqueId();
        if (machine.isEmpty()) {
            QFile f(QStringLiteral("/etc/machine-id"));
            if (f.open(QIODevice::ReadOnly))
                machine = f.readAll().trimmed();
        }
        // The SHA-1 hex digest has 40 characters; the first 16 are kept and uppercased, giving
        // "<product name> " followed by 16 hex digits.
        const QByteArray hash = QCryptographicHash::hash(machine, QCryptographicHash::Sha1).toHex().left(16).toUpper();
        return QSysInfo::prettyProductName() + u' ' + QString::fromLatin1(hash);
    }();
    return id;
}

TDataListeModul &TDataListeModul::instance()
{
    // The QPointer turns null if the module is destroyed, so a later call builds a new one instead
    // of handing out a dangling reference.
    static QPointer<TDataListeModul> module;
    if (!module)
        module = new TDataListeModul(QCoreApplication::instance());
    return *module;
}

TDataListeModul::TDataListeModul(QObject *parent) : QObject(parent), m_presence(this)
{
    setObjectName(QStringLiteral("DataListeModul"));
    tmrKontrol.setObjectName(QStringLiteral("tmrKontrol"));
    // Each timeout runs one keep-alive tick; the timer is only configured here, not started.
    tmrKontrol.setInterval(60000);
    connect(&tmrKontrol, &QTimer::timeout, this, &TDataListeModul::tmrKontrolTimer);
}

TDataListeModul::~TDataListeModul()
{
    // The timer is stopped before closing, so no further tick can reopen the presence link during
    // destruction.
    tmrKontrol.stop();
    closeConnections();
}

Db &TDataListeModul::dbSirket()
{
    // Throwing DbConnectionError instead of returning null lets callers' handlers treat a missing
    // connection like a lost one.
    if (!m_db || !m_db->isConnected())
        throw DbConnectionError(QStringLiteral("Connection failure"));
    return *m_db;
}

bool TDataListeModul::isConnected() const
{
    return m_db && m_db->isConnected();
}

void TDataListeModul::closeConnections()
{
    m_presence.disconnectFromService();
    // Close errors are swallowed so shutdown goes on; m_db itself is kept, not reset.
    if (m_db) {
        try {
            m_db->close();
        } catch (...) {}
    }
}

// Lookup order: a value set by setInstallValue, then the ini entry, then the default. Example:
// "TerminalNo" never set and absent from the ini gives "1".
QString TDataListeModul::dorvininfo(const QString &name) const
{
    if (!knownInstallValue(name))
        return {};
    const auto it = m_installValues.constFind(name);
    if (it != m_installValues.constEnd())
        return *it;
    return ReadIni(QString::fromUtf16(kAyarlarIni), KurulumSection, name, installDefault(name)).trimmed();
}

void TDataListeModul::setInstallValue(const QString &name, const QString &value)
{
    // Stored trimmed, like the ini read; a stored empty value still wins over the ini because
    // dorvininfo finds the key.
    if (knownInstallValue(name))
        m_installValues.insert(name, value.trimmed());
}

std::unique_ptr<Db> TDataListeModul::openConnection(const ConnectionSettings &s) const
{
    // A non-empty embedded file picks the embedded backend and ignores host, user and password;
    // the database name overrides only when given.
    if (!s.embeddedFile.isEmpty()) {
        EmbeddedDb::Options options;
        options.procedures = m_procedures;
        if (!s.database.isEmpty())
            options.databaseName = s.database;
        return std::make_unique<EmbeddedDb>(s.embeddedFile, s.appName, options);
    }
    return openDatabase(s);
}

void TDataListeModul::reopen()
{
    // Needs the settings a login stored; without them it fails like dbSirket does.
    if (!m_haveSettings)
        throw DbConnectionError(QStringLiteral("Connection failure"));
    // Embedded and ODBC connections reconnect in place; any other backend is closed and replaced
    // by a new object, which invalidates references from dbSirket.
    if (m_db) {
        // the same object stays, so references handed out earlier remain valid
        if (auto *embedded = dynamic_cast<EmbeddedDb *>(m_db.get())) {
            embedded->close();
            embedded->reconnect();
            return;
        }
        if (auto *odbc = dynamic_cast<OdbcDb *>(m_db.get())) {
            odbc->close();
            odbc->reconnect();
            return;
        }
        m_db->close();
    }
    // Also reached when m_db is null, for example after a failed login reset it.
    m_db = openConnection(m_settings);
}

bool TDataListeModul::BaglantiKontrol()
{
    try {
        reopen();
    } catch (const std::exception &) {
        // Any std::exception from reopen, DbError included, counts as a lost connection.
        ShowMessageDialog(
            QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz"), MessageKind::Attention);
        sessionState().SessionActive = false;
        if (endSession)
            endSession();
        return false;
    }
    // The presence link is restarted only when neither connected nor connecting; its failures do
    // not change the true result.
    if (!m_presence.isActive()) {
        try {
            AppUserKontrol();
        } catch (...) {}
    }
    return true;
}

ConnectionSettings TDataListeModul::BannerSettings()
{
    TProperties &p = Properties();
    ConnectionSettings s;
    // Same source values as the login, but with application name "banner"; an embedded database
    // returns with only the file and database name filled.
    s.appName = QStringLiteral("banner");
    s.database = p.DecryptedDatabase();
    const QString embedded = p.EmbeddedDatabase();
    if (!embedded.isEmpty()) {
        s.embeddedFile = embedded;
        return s;
    }
    s.user = p.DecryptedUserName();
    s.password = p.DecryptedPassword();
    s.host = p.HostName();
    s.port = p.Port();
    return s;
}

QString TDataListeModul::BannerConnection()
{
    const ConnectionSettings s = BannerSettings();
    // The connection text describes a server login only, so an embedded database gives none.
    if (!s.embeddedFile.isEmpty())
        return {};
    ServerLogin login;
    login.user = s.user;
    login.database = s.database;
    login.host = s.host;
    login.port = s.port;
    login.password = s.password;
    login.appName = s.appName;
    return adoConnectionText(login);
}

// Steps: the user code must equal the registered code exactly unless rechecking, the server must
// be reachable, then the settings are built, stored and opened before the login query runs.
int TDataListeModul::KullaniciGirisTest(const QString &userCode, const QString &password, int loginKind, bool recheck)
{
    TProperties &props = Properties();
    TProgramUser &user = ProgramUser();

    // the code this workstation is registered for, letter case included
    if (!recheck && userCode != user.KullaniciKodu)
        return LoginResult::WrongUser;

    const QString embeddedFile = props.EmbeddedDatabase();
    // an unreachable server ends the login at once; an embedded file has no host
    if (!props.DorvinHost && embeddedFile.isEmpty() && !PortReachable(props.ServisHost(), props.Port()))
        return LoginResult::HostUnreachable;

    // loginKind 0 is treated as a salesman login; every other value as a dealer login.
    const bool salesman = loginKind == 0;
    int terminal = user.TerninalNo;
    // fillUser sets a salesman's terminal to 1; on a repeated login of the same user the
    // remembered terminal is sent instead. Example: installation terminal 3, first login sends 3
    // and the user becomes terminal 1, the second login still sends 3.
    if (m_salesmanUser == &user && user.IsSalesman() && user.TerninalNo == 1)
        terminal = m_installTerminal;

    ConnectionSettings s;
    // Example: code "P01" on terminal 3 gives "P01.t3.v" plus the program version, the same form
    // as Presence::identificationLine.
    s.appName =
        userCode + QStringLiteral(".t") + QString::number(terminal) + QStringLiteral(".v") + ProgramVersionText();
    props.KDatabase = props.DecryptedDatabase();
    s.database = props.KDatabase;
    if (!embeddedFile.isEmpty()) {
        s.embeddedFile = embeddedFile;
    } else {
        s.user = props.DecryptedUserName();
        s.password = props.DecryptedPassword();
        s.host = props.HostName();
        s.port = props.Port();
    }

    // The old connection is closed and the new settings stored before opening, so even a failed
    // open leaves BaglantiKontrol retrying with these settings.
    if (m_db && m_db->isConnected())
        m_db->close();
    m_settings = s;
    m_haveSettings = true;

    // Lets pending events run before the open, which may block.
    QCoreApplication::processEvents();
    // Cleared so LoginFailureMessage describes only this attempt.
    m_loginFailure.clear();
    try {
        m_db = openConnection(s);
    } catch (const DbError &e) {
        // With m_db null, dbSirket throws and isConnected is false until the next successful login
        // or reopen.
        m_db.reset();
        // The user sees the fixed text for a connection failure; the log keeps
        // the reason. A refused database file gets its reason shown as well:
        // trying again later would not help there.
        const bool refusedFile = dynamic_cast<const DatabaseFileError *>(&e) != nullptr;
        // Secrets are scrubbed before the message reaches the error log or the user.
        const QString reason = scrubConnectionSecrets(e.message());
        // The logged kind is chosen in this order: refused file, then connection failure, then any
        // other DbError. Exceptions that are not DbError are not caught here.
        appendErrorLog(errorLogLine(QDateTime::currentDateTime(), QStringLiteral("TDataListeModul"),
            refusedFile                   ? QStringLiteral("DatabaseFileError")
                : e.isConnectionFailure() ? QStringLiteral("DbConnectionError")
                                          : QStringLiteral("DbError"),
            QStringLiteral("KullaniciGirisTest: ") + reason));
        if (refusedFile)
            m_loginFailure = QStringLiteral("Veritabanına bağlanılamadı. %1").arg(reason);
        return LoginResult::ConnectionFailed;
    }

    // The password goes out as a digest, together with disk, processor and operating-system
    // identifiers.
    const Params params {{QStringLiteral("GIRISKODU"), userCode}, {QStringLiteral("PASS"), PasswordDigest(password)},
        {QStringLiteral("TERMINALNO"), terminal}, {QStringLiteral("ISPLASIYER"), salesman},
        {QStringLiteral("ISKONTROL"), recheck}, {QStringLiteral("HDDID"), DiskSerial()},
        {QStringLiteral("CPUID"), ProcessorId()}, {QStringLiteral("PRODUCTID"), OsProductId()}};
    RecordSet rs = m_db->open(SqlLoginKontrol, params);
    // No row means no answer; the user object stays unchanged.
    if (rs.isEmpty())
        return LoginResult::NoAnswer;
    rs.first();
    // The server's SONUC is returned as is, and the user is filled whatever its value.
    const int result = rs.asInt(u"SONUC");
    if (salesman) {
        // Remembered for the repeated-login case above.
        m_salesmanUser = &user;
        m_installTerminal = terminal;
    }
    fillUser(user, rs, userCode, salesman);
    return result;
}

// A dealer login clears the salesman fields; a salesman login takes the salesman columns, fixes
// the terminal at 1 and appends PLSKISIT, so repeated logins add to the restriction list.
void TDataListeModul::fillUser(TProgramUser &user, const RecordSet &rs, const QString &userCode, bool salesman)
{
    if (!salesman) {
        user.KullaniciTipi = 0;
        user.Durumu = rs.asString(u"CARIDURUM");
        user.Plasiyermi = QStringLiteral("H");
        user.PlasiyerKodu.clear();
        user.CepIsk = false;
        user.CariPlasiyerKodu = rs.asString(u"PLSKODU");
        user.KargoLimitAktif = rs.asBool(u"IS_KARGOLIMIT");
        user.bYedek = rs.asBool(u"BYEDEK");
        user.FYedek = rs.asFloat(u"FYEDEK");
        user.SYedek = rs.asString(u"SYEDEK");
        user.IadeYetki = rs.asString(u"IADEYETKI");
        return;
    }
    user.MerkantUser = rs.asString(u"NETSISADI");
    user.MerkantPassword = OwnBase64Decode(rs.asString(u"NETSISFIFRE"));
    user.Plasiyermi = QStringLiteral("E");
    user.PlasiyerKodu = userCode;
    user.TerninalNo = 1;
    user.KullaniciTipi = rs.asInt(u"KULLANICITIPI");
    user.PlasiyerCariKisit.append(rs.asString(u"PLSKISIT"));
    user.CariPlasiyerKodu = rs.asString(u"PLSKODU");
    user.CepIsk = rs.asBool(u"ISK_ISACTIVE");
    user.CepIskKisit = rs.asBool(u"ISKKISIT_ISACTIVE");
    user.bYedek = rs.asBool(u"BYEDEK");
    user.FYedek = rs.asFloat(u"FYEDEK");
    user.SYedek = rs.asString(u"SYEDEK");
    user.SiparisMessage = rs.asBool(u"SIPARIS_MESSAGE");
    user.PosMessage = rs.asBool(u"POS_MESSAGE");
    user.IsOzelFiyat = rs.asBool(u"ISOZELFIYAT");
    user.IadeYetki = rs.asString(u"IADEYETKI");
    user.SiparisGecebilme = true;
}

void TDataListeModul::show(const QString &control, bool visible)
{
    // Visibility goes into the permission layer of the session view.
    sessionView().setVisible(ViewLayer::Permission, control, visible);
}

void TDataListeModul::YetkiYukle(const QString &cariKodu, int terminalNo)
{
    TProgramUser &user = ProgramUser();
    // Both default to allowed; with no row they stay allowed and no control changes. dbSirket
    // throws when not connected.
    user.SiparisGecebilme = true;
    user.Aramayapsin = true;

    RecordSet rs = dbSirket().open(
        SqlCariYetkiGetir, {{QStringLiteral("CARIKOD"), cariKodu}, {QStringLiteral("TERMINALNO"), terminalNo}});
    if (rs.isEmpty())
        return;
    rs.first();
    user.SiparisGecebilme = rs.asBool(u"SIPARIS_GECME");
    user.Aramayapsin = rs.asBool(u"ARAMA_YAPSIN");
    show(QStringLiteral("tabCariHareket"), rs.asBool(u"HAREKET_GORME"));
    show(QStringLiteral("btnYaslandirma"), rs.asBool(u"YASLANDIRMA_GORME"));
    // One flag drives both the POS tab and the virtual POS button.
    const bool pos = rs.asBool(u"POS_KULLANIM");
    show(QStringLiteral("tabPos"), pos);
    show(QStringLiteral("btnSanalPos"), pos);
    show(QStringLiteral("tabEvrakListesi"), rs.asBool(u"BEKLEMEVRAK_GORME"));
    show(QStringLiteral("tabEnCokSatan"), rs.asBool(u"ENCOKSATAN_GORME"));
    show(QStringLiteral("tabMarkaSatis"), rs.asBool(u"REPXPERT_GORME"));
    const bool resim = rs.asBool(u"RESIM_GOSTER");
    show(QStringLiteral("grdAramaViewResim"), resim);
    show(QStringLiteral("grdSepetViewResim"), resim);
    const bool muadil = rs.asBool(u"MUADIL_GOSTER");
    show(QStringLiteral("grdAramaViewmuadil"), muadil);
    show(QStringLiteral("grdv_spt_Muadil"), muadil);
    show(QStringLiteral("mmMuadilleriniGoster"), muadil);
    // The equivalents menu item is enabled as well as shown by the same flag.
    sessionView().setEnabled(ViewLayer::Permission, QStringLiteral("mmMuadilleriniGoster"), muadil);
    // The flag is inverted: MIKTAR_GOSTERME true hides both balance columns.
    const bool miktarGizli = rs.asBool(u"MIKTAR_GOSTERME");
    show(QStringLiteral("grdAramaViewBakiye"), !miktarGizli);
    show(QStringLiteral("Grdv_Spt_Bakiye"), !miktarGizli);
}

void TDataListeModul::AppUserKontrol()
{
    try {
        const TProperties &props = Properties();
        // With DorvinHost on, no presence connection is made.
        if (props.DorvinHost)
            return;
        const TProgramUser &user = ProgramUser();
        // A salesman identifies with PlasiyerKodu, a dealer with CariKodu; every exception is
        // swallowed.
        const QString code = user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu;
        m_presence.connectAndIdentify(
            props.ServisHost(), Presence::identificationLine(code, user.TerninalNo, ProgramVersionText()));
    } catch (...) {}
}

void TDataListeModul::tmrKontrolTimer()
{
    try {
        // A failed ping drops the link. A link still connecting counts as not connected, so
        // AppUserKontrol starts a new connection attempt.
        if (m_presence.isConnected()) {
            if (!m_presence.ping())
                m_presence.disconnectFromService();
        } else {
            AppUserKontrol();
        }
    } catch (...) {
        m_presence.disconnectFromService();
    }
}
