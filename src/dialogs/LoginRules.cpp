/*
 * Gathers the rules behind the login and password dialogs. It maps login result codes to dialog
 * outcomes and reads and writes the "Giris" section of the settings file. It keeps remembered
 * passwords in a PasswordStore under per-user, per-folder keys, moving an old ini value into it
 * when found. It fetches the login picture, with a cached copy as fallback. It also checks
 * password-change input and compares and updates stored digests through the registered statements.
 */
#include "dialogs/LoginRules.h"

#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/IniFile.h"
#include "core/Probes.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "dialogs/PasswordSql.h"
#include "dialogs/PasswordStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

const QString kGiris = QStringLiteral("Giris");
const QString kIni = QString::fromUtf16(kAyarlarIni);

// Blocking GET with a local event loop that ignores user input. It follows only redirects that
// don't drop to a less secure scheme, and returns the body only for no error with status 200;
// otherwise it returns empty.
QByteArray httpGet(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // After 10 seconds the reply is aborted, which emits finished and so quits the loop.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(10000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QByteArray data;
    if (reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        data = reply->readAll();
    reply->deleteLater();
    return data;
}

} // namespace

// ------------------------------------------------------------ login

QString InitialPassword()
{
    return QStringLiteral("sifre");
}

bool IsInitialPassword(const QString &password)
{
    return password == InitialPassword();
}

// Codes 1 and 7 keep the dialog open for another try. Every other failure, and any unlisted code
// (for example 4, 5 or 9), fails with the dialog closing; unlisted codes carry no message.
LoginOutcome LoginOutcomeFor(int resultCode)
{
    switch (resultCode) {
    case 0:
        return {true, false, {}};
    case 1:
        return {false, true, QStringLiteral("Veritabanına bağlanılamadı,Daha sonra tekrar deneyiniz...")};
    case 2:
        return {false, false, QStringLiteral("Tanımlamalarınızla ilgili bir problem var. Satıcınızı arayın")};
    case 3:
        return {false, false,
            QStringLiteral("Ana makinaya ulaşılamadı... Internet bağlantınızı kontrol edin,yada Satıcı firma ile "
                           "görüşünüz..")};
    case 6:
        return {false, false, QStringLiteral("Bu kullanıcı kodu ile giriş yapamazsınız...")};
    case 7:
        return {false, true, QStringLiteral("Şifreniz yanlış tekrar deneyiniz...")};
    case 8:
        return {false, false, QStringLiteral("Terminal Ayarları bulunamadı...")};
    default:
        return {false, false, {}};
    }
}

LoginOutcome LoginOutcomeFor(int resultCode, const QString &failureMessage)
{
    LoginOutcome outcome = LoginOutcomeFor(resultCode);
    // Only code 1 takes the caller's message; for other codes it is ignored.
    if (resultCode == 1 && !failureMessage.isEmpty())
        outcome.message = failureMessage;
    return outcome;
}

QString IniBoolText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// " True " and "-1" give true. "0", "False" and "yes" give false, because text that is neither
// "true" nor an integer counts as false.
bool IniBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n != 0;
}

LoginMemory ReadLoginMemory()
{
    LoginMemory m;
    // Missing "local" and "PassChk" entries read as "False", that is false.
    m.bayiKodu = ReadIni(kIni, kGiris, QStringLiteral("bayi_kodu"), QString());
    m.local = IniBool(ReadIni(kIni, kGiris, QStringLiteral("local"), QStringLiteral("False")));
    m.passChk = IniBool(ReadIni(kIni, kGiris, QStringLiteral("PassChk"), QStringLiteral("False")));
    return m;
}

void WriteLoginSuccess(const QString &userCode, int terminal)
{
    WriteIni(kIni, kGiris, QStringLiteral("bayi_kodu"), userCode);
    WriteIni(kIni, kGiris, QStringLiteral("Terminal"), QString::number(terminal));
}

void WriteLoginChoices(bool local, bool passChk)
{
    WriteIni(kIni, kGiris, QStringLiteral("local"), IniBoolText(local));
    WriteIni(kIni, kGiris, QStringLiteral("PassChk"), IniBoolText(passChk));
}

// ------------------------------------------------------------ remembered password

QString RememberedPasswordKey(const QString &userCode)
{
    // A user "A1" with settings folder "/x/y/" gives "Giris/Pass:A1@/x/y", because cleanPath drops
    // the trailing separator.
    return QStringLiteral("Giris/Pass:%1@%2").arg(userCode, QDir::cleanPath(SettingsFolder()));
}

QString SharedRememberedPasswordKey()
{
    return QStringLiteral("Giris/Pass");
}

QString LoadRememberedPassword(PasswordStore &store, bool remember, const QString &userCode)
{
    const QString path = SettingsFilePath(kIni);
    IniFile ini;
    // The old ini entry is removed and the file saved whether or not remember is on, so the entry
    // is read at most once.
    if (ini.load(path) && ini.contains(kGiris, QStringLiteral("Pass"))) {
        const QString legacy = ini.value(kGiris, QStringLiteral("Pass"));
        ini.remove(kGiris, QStringLiteral("Pass"));
        ini.save(path);
        if (remember && !legacy.isEmpty()) {
            QString plain;
            // A value that fails to decode, or decodes to empty, is dropped, and the store lookup
            // below runs instead.
            try {
                plain = OwnBase64Decode(legacy);
            } catch (const BayiError &) {
                plain.clear();
            }
            if (!plain.isEmpty()) {
                store.write(RememberedPasswordKey(userCode), plain);
                return plain;
            }
        }
    }
    if (!remember)
        return {};
    QString password;
    // Any status other than Ok, such as a missing entry or an unavailable store, gives an empty
    // password.
    if (store.read(RememberedPasswordKey(userCode), password) != PasswordStore::Status::Ok)
        password.clear();
    return password;
}

RememberResult SaveRememberedPassword(
    PasswordStore &store, bool remember, const QString &userCode, const QString &password, QString *error)
{
    // The shared entry is removed on every call, whether the password is then stored or forgotten.
    store.remove(SharedRememberedPasswordKey());
    if (!remember) {
        store.remove(RememberedPasswordKey(userCode));
        return RememberResult::Cleared;
    }
    const auto status = store.write(RememberedPasswordKey(userCode), password, error);
    return status == PasswordStore::Status::Ok ? RememberResult::Stored : RememberResult::NotStored;
}

QString PasswordNotRememberedMessage()
{
    return QStringLiteral("Şifreniz hatırlanamadı: bu bilgisayarda şifreyi güvenle saklayacak bir parola deposu "
                          "(anahtar zinciri) kullanılamıyor. Şifrenizi her girişte yazmanız gerekecek.");
}

// ------------------------------------------------------------ login picture

QString LoginPictureUrl(const QString &companyWeb)
{
    return companyWeb + QStringLiteral("/dorvin/giris.jpg");
}

QString LocalLoginPicturePath()
{
    return QDir(SettingsFolder()).filePath(QStringLiteral("Media/Giris.jpg"));
}

QImage LoadLoginPicture(bool girisResmi, const QString &companyWeb, const LoginPictureSource &source)
{
    const QString path = LocalLoginPicturePath();
    if (girisResmi) {
        const QString url = LoginPictureUrl(companyWeb);
        // Set members of source replace the network probe and the download.
        const bool reachable = source.reachable ? source.reachable(url) : UrlReachable(url);
        if (reachable) {
            const QByteArray data = source.download ? source.download(url) : httpGet(url);
            QImage image;
            // Only data that decodes as an image is cached. QSaveFile replaces the file only on
            // commit, so a failed write leaves the earlier copy. The image is returned even if
            // saving fails.
            if (!data.isEmpty() && image.loadFromData(data)) {
                QDir().mkpath(QFileInfo(path).absolutePath());
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly)) {
                    file.write(data);
                    file.commit();
                }
                return image;
            }
        }
        // The cached copy is used only with girisResmi on. With it off the result is null even if
        // a file exists.
        QImage earlier;
        if (QFileInfo::exists(path) && earlier.load(path))
            return earlier;
    }
    return {};
}

// ------------------------------------------------------------ password change

std::optional<PasswordInputError> CheckPasswordInput(
    const QString &oldPassword, const QString &newPassword, const QString &confirmPassword)
{
    // The first failed check wins. Old "a", new "b", confirm "c" reports a mismatch on Confirm. A
    // new password equal to the old one, correctly confirmed, is reported on New.
    const QString bos = QString::fromUtf16(kSifreBos);
    if (oldPassword.isEmpty())
        return PasswordInputError {bos, PasswordField::Old};
    if (newPassword.isEmpty())
        return PasswordInputError {bos, PasswordField::New};
    if (confirmPassword.isEmpty())
        return PasswordInputError {bos, PasswordField::Confirm};
    if (confirmPassword != newPassword)
        return PasswordInputError {QString::fromUtf16(kSifrelerUyusmuyor), PasswordField::Confirm};
    if (newPassword == oldPassword)
        return PasswordInputError {QString::fromUtf16(kAyniSifre), PasswordField::New};
    return std::nullopt;
}

bool UsesCustomerPassword(int kullaniciTipi)
{
    return kullaniciTipi == 0 || kullaniciTipi == 3 || kullaniciTipi == 4;
}

PasswordChangeResult ChangeUserPassword(
    Db &db, const TProgramUser &user, const QString &oldPassword, const QString &newPassword)
{
    // Only digests are compared and stored, never the typed text.
    const QString oldDigest = PasswordDigest(oldPassword);
    const QString newDigest = PasswordDigest(newPassword);
    if (UsesCustomerPassword(user.KullaniciTipi)) {
        // The column and the update statement are chosen by terminal number. A null for either
        // means no such terminal, which throws before anything is read.
        const char *column = CariSifreKolonu(user.TerninalNo);
        const SqlStatement *update = CariSifreYaz(user.TerninalNo);
        if (!column || !update)
            throw BayiError(QStringLiteral("Terminal numarası için şifre alanı yok: ")
                + QString::number(user.TerninalNo) + QStringLiteral(" (1-12 olmalı)"));
        RecordSet rs = db.open(SqlCariSifreOku, {{QStringLiteral("cari_kod"), user.CariKodu}});
        // A missing customer row gives an empty stored value, which is compared like any other.
        const QString stored = rs.isEmpty() ? QString() : rs.asString(QString::fromLatin1(column));
        if (stored != oldDigest)
            return PasswordChangeResult::WrongOldPassword;
        // The update binds the new digest and the customer code, so only that customer's terminal
        // column changes.
        db.execute(*update, {{QStringLiteral("sifre"), newDigest}, {QStringLiteral("cari_kod"), user.CariKodu}});
    } else {
        RecordSet rs = db.open(SqlPlasiyerSifreOku, {{QStringLiteral("kodu"), user.KullaniciKodu}});
        const QString stored = rs.isEmpty() ? QString() : rs.asString(u"sifre");
        if (stored != oldDigest)
            return PasswordChangeResult::WrongOldPassword;
        db.execute(
            SqlPlasiyerSifreYaz, {{QStringLiteral("sifre"), newDigest}, {QStringLiteral("kodu"), user.KullaniciKodu}});
    }
    return PasswordChangeResult::Changed;
}
