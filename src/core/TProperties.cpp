/*
 * Builds the session's settings object: built-in encrypted credentials and appearance colours,
 * which the constructor overrides from the [Guvenlik] section of Ayarlar.ini. Connection values in
 * [Connect] are not kept; they are read from the file and decrypted on each call, with a key text
 * derived from the program key in effect. Cipher failures are rethrown with the section and key
 * that held the bad value. EncryptForSettings runs the reverse path, so installers can produce
 * values in the forms these readers expect.
 */
#include "core/TProperties.h"

#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/IniFile.h"
#include "core/Prompter.h"
#include "core/Settings.h"

#include <QDir>

namespace {

// Built-in values, encrypted under the built-in program key.
const QString kDefaultUserName = QStringLiteral("/L1TfXopa2VuzG5zlYBkVw==");
const QString kDefaultPassword = QStringLiteral("6LGtMA80y4nJ0cbkr5b+rI==");
const QString kDefaultDatabase = QStringLiteral("RSdj4z9iOTw=");
const QString kDefaultProgramKey = QStringLiteral("N0rS3lB4y1S1p4r1");
const QString kDefaultEmailPass = QStringLiteral("WQ2dBY4zFMRzT1T");
const QString kDefaultPort = QStringLiteral("CS8MYIs/5msgxgLiPbNJLA==");

QString ayarlarIni()
{
    return QString::fromUtf16(kAyarlarIni);
}

// A cipher error names the settings entry it came from.
template <typename F> QString decryptNamed(const QString &section, const QString &key, F &&decrypt)
{
    // Only BayiError is caught; the rethrown error puts the section and key before the cipher's
    // own message, for example "[Guvenlik] Database: ...".
    try {
        return decrypt();
    } catch (const BayiError &e) {
        throw BayiError(QStringLiteral("[%1] %2: %3").arg(section, key, e.message()));
    }
}

} // namespace

unsigned int BgrToRgb(int bgr)
{
    // clHighlight is a system-colour marker rather than a colour, so it is replaced by the fixed
    // default before the byte swap.
    const auto v = static_cast<unsigned int>(bgr == clHighlight ? kDefaultHighlightBgr : bgr);
    // Swaps the low and high bytes and drops the top byte; for example 0x00D77800 becomes
    // 0x000078D7.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

TProperties::TProperties()
    : FUserName(kDefaultUserName)
    , FPassword(kDefaultPassword)
    , FProgramKey(kDefaultProgramKey)
    , FPOSKey(kDefaultProgramKey)
    , FDatabase(kDefaultDatabase)
    , FEmailPass(kDefaultEmailPass)
    , FCompanyWeb(QStringLiteral("https://www.norsel.com.tr"))
    , FCompanyBr(QStringLiteral("Norsel"))
    , FP_Skin(QStringLiteral("iMaginary"))
    , FP_FormColor(0xD7D0C8)
    , FP_TopBarColorStart(0x924A00)
    , FP_TopBarColorStop(0xDB9200)
    , FP_NameBarColorStar(0xC0C0C0)
    , FP_NameBarColorStop(0x505050)
    , FP_HeaderTextColor(0x6F3700)
    , FP_GridFirstColor(0xFFFFFF)
    , FP_GridNextColor(0xB9FFFF)
    , FP_GridCostCoulmn(0x53A9FF)
    , FP_GridKmpColor(0xC6FFC6)
    , FP_GridActiveColor(clHighlight)
    , FP_GridActiveTextColor(0xFFFFFF)
    , FP_ComponentsFocusColor(0xFFFFFF)
    , FP_NameBarTextColor(0xFFFFFF)
    , FP_GroupColor(0xD7D0C8)
    , FP_TopBarButtonColorStart(0xBFEDFF)
    , FP_TopBarButtonColorStop(0x52BAFF)
    , FP_FormTextColor(0)
    , FP_TopBarTextColor(0)
{
    // The SQL client alias of the old platform is not needed with ODBC.
    WriteMachineRegistry(QString(), QString(), QString());

    // When the file cannot be loaded, the prompt is shown and every built-in value stays in force.
    IniFile ini;
    if (!ini.load(SettingsFilePath(ayarlarIni()))) {
        prompter().systemError(QStringLiteral("Ini dosyadan okunamadı"), QStringLiteral("Hata"));
        return;
    }
    const QString section = QStringLiteral("Guvenlik");
    FUserName = ini.value(section, QStringLiteral("UserName"), FUserName);
    FPassword = ini.value(section, QStringLiteral("Password"), FPassword);
    FDatabase = ini.value(section, QStringLiteral("Database"), FDatabase);
    FProgramKey = ini.value(section, QStringLiteral("ProgramKey"), FProgramKey);
    // POSKey always follows the program key in effect, whether built-in or read from the file.
    FPOSKey = FProgramKey;
    FEmailPass = ini.value(section, QStringLiteral("EmailPass"), FEmailPass);
}

QString TProperties::KeyText() const
{
    // The key text is derived on every call, so any change to FProgramKey takes effect at once.
    return DeriveKeyText(OwnBase64Decode(FProgramKey));
}

QString TProperties::connectValue(const QString &key, const QString &defaultValue) const
{
    return ReadIni(ayarlarIni(), QStringLiteral("Connect"), key, defaultValue);
}

QString TProperties::HostName() const
{
    // Which entry is read depends on FLocalConnection at call time.
    const QString key = FLocalConnection ? QStringLiteral("Host_Local") : QStringLiteral("Host");
    return decryptNamed(
        QStringLiteral("Connect"), key, [&] { return DecryptSetting(connectValue(key, QString()), KeyText()); });
}

QString TProperties::DecryptedUserName() const
{
    return decryptNamed(QStringLiteral("Guvenlik"), QStringLiteral("UserName"),
        [&] { return DecryptStoredValue(FUserName, KeyText()); });
}

QString TProperties::DecryptedPassword() const
{
    return decryptNamed(QStringLiteral("Guvenlik"), QStringLiteral("Password"),
        [&] { return DecryptStoredValue(FPassword, KeyText()); });
}

QString TProperties::DecryptedDatabase() const
{
    return decryptNamed(QStringLiteral("Guvenlik"), QStringLiteral("Database"),
        [&] { return DecryptStoredValue(FDatabase, KeyText()); });
}

QString TProperties::ServisHost() const
{
    return HostName();
}

int TProperties::Port() const
{
    const QString key = QStringLiteral("Port");
    // An absent Port entry decrypts the built-in default instead of failing.
    const QString text = decryptNamed(
        QStringLiteral("Connect"), key, [&] { return DecryptSetting(connectValue(key, kDefaultPort), KeyText()); });
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Text that decrypts cleanly is still rejected when it is not a number or falls outside
    // 1..65535; for example "0" or "70000" raises BayiError.
    if (!ok || port <= 0 || port > 65535)
        throw BayiError(QStringLiteral("Ayarlar.ini dosyasındaki port numarası geçerli değil."));
    return port;
}

QString TProperties::EmbeddedDatabase() const
{
    const QString path = connectValue(QStringLiteral("Veritabani"), QString()).trimmed();
    if (path.isEmpty())
        return {};
    // A relative path is resolved against the settings folder, not the working directory; for
    // example "data/x.db" becomes the settings folder plus data/x.db, with "." and ".." removed.
    return QDir::cleanPath(QDir(SettingsFolder()).absoluteFilePath(path));
}

void TProperties::SetLocalConnection(bool value)
{
    // Both reads below run only for their exceptions; a bad entry throws there, after the flag has
    // already changed.
    FLocalConnection = value;
    (void)HostName();
    (void)ServisHost();
}

QString EncryptForSettings(const QString &kind, const QString &value, const TProperties &properties)
{
    if (kind == QLatin1String("host"))
        return EncryptSetting(value, properties.KeyText());
    if (kind == QLatin1String("stored"))
        return EncryptStoredValue(value, properties.KeyText());
    if (kind == QLatin1String("own"))
        return OwnBase64Encode(value);
    // Matching is exact and case-sensitive, so "Host" is an unknown kind.
    throw BayiError(QStringLiteral("Unknown kind \"%1\": use host, stored or own.").arg(kind));
}

QString EncryptForSettings(const QString &kind, const QString &value)
{
    // A fresh object reads the program key from the current Ayarlar.ini; if the file cannot be
    // loaded, it prompts and the built-in key is used.
    const TProperties properties;
    return EncryptForSettings(kind, value, properties);
}
