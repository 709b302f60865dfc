#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class Db;
class PasswordStore;
class TProgramUser;

// ------------------------------------------------------------ login

// True while the login dialog is open and no attempt runs; its closing check
// passes any close through while it is false.
inline bool LoginInProgress = false;

// The one first password of new users. A login with it succeeds and makes the
// password change compulsory.
QString InitialPassword();
bool IsInitialPassword(const QString &password);

// What the login dialog does with a result code of the login procedure.
struct LoginOutcome
{
    bool success = false; // the session starts
    bool keepOpen = false; // the dialog stays open for another attempt
    QString message; // shown (attention) when not empty
};
LoginOutcome LoginOutcomeFor(int resultCode);
// The same; for result 1 a non-empty failureMessage (a refused database file)
// replaces the fixed "try again later" text.
LoginOutcome LoginOutcomeFor(int resultCode, const QString &failureMessage);

// Numeric Boolean text of the settings file: "-1" true, "0" false. Reading
// also understands "True"/"False" and any other integer.
QString IniBoolText(bool value);
bool IniBool(const QString &text);

// Section "Giris" of Ayarlar.ini.
struct LoginMemory
{
    QString bayiKodu;
    bool local = false;
    bool passChk = false;
};
LoginMemory ReadLoginMemory();
// After a successful login: the code and the terminal number.
void WriteLoginSuccess(const QString &userCode, int terminal);
// After every close: the Local and remember-password boxes.
void WriteLoginChoices(bool local, bool passChk);

// ------------------------------------------------------------ remembered password

// Key of a user's remembered password in the keychain: the user code and the
// settings folder, so that users (and installations) never share an entry.
QString RememberedPasswordKey(const QString &userCode);
// The one entry older versions kept for everybody; never read, removed when a
// password is saved or forgotten.
QString SharedRememberedPasswordKey();

// The remembered password of userCode when remember is on, else empty. A
// "Pass" value left in Ayarlar.ini by older versions is removed from the file
// in any case; with remember on it is decoded, moved into the store under
// userCode (the code that file remembers) and returned.
QString LoadRememberedPassword(PasswordStore &store, bool remember, const QString &userCode);

enum class RememberResult { Stored, Cleared, NotStored };
// Stores (remember) or forgets the password of userCode. NotStored: the store
// is missing or refused; *error then holds its text.
RememberResult SaveRememberedPassword(
    PasswordStore &store, bool remember, const QString &userCode, const QString &password, QString *error = nullptr);
// Shown once per run when the password cannot be kept.
QString PasswordNotRememberedMessage();
inline bool PasswordNotRememberedShown = false;

// ------------------------------------------------------------ login picture

// How the login picture is fetched; unset members use the real probe and an
// HTTP download.
struct LoginPictureSource
{
    std::function<bool(const QString &url)> reachable;
    std::function<QByteArray(const QString &url)> download; // empty: failed
};

QString LoginPictureUrl(const QString &companyWeb);
// "<settings folder>/Media/Giris.jpg".
QString LocalLoginPicturePath();
// With GirisResmi on and the address reachable: downloads the picture into
// LocalLoginPicturePath() and loads it. Otherwise (or when that fails) an
// earlier download, if any. A null image means: use the built-in picture.
QImage LoadLoginPicture(bool girisResmi, const QString &companyWeb, const LoginPictureSource &source = {});

// ------------------------------------------------------------ password change

enum class PasswordField { Old, New, Confirm };

struct PasswordInputError
{
    QString message;
    PasswordField focus;
};
// The input checks, in order; nothing when the input may go to the server.
std::optional<PasswordInputError> CheckPasswordInput(
    const QString &oldPassword, const QString &newPassword, const QString &confirmPassword);

// User types whose password is the customer card's per-terminal password.
bool UsesCustomerPassword(int kullaniciTipi);

enum class PasswordChangeResult { Changed, WrongOldPassword };
// Compares the digest of the old password with the stored one and stores the
// digest of the new one: customer card column sifre<TerninalNo> for user
// types 0, 3 and 4 (customer CariKodu), salesman table otherwise (KullaniciKodu).
// A terminal number outside 1..12 raises BayiError.
PasswordChangeResult ChangeUserPassword(
    Db &db, const TProgramUser &user, const QString &oldPassword, const QString &newPassword);

inline constexpr char16_t kSifreBos[] = u"Şifre Boş Bırakılamaz";
inline constexpr char16_t kSifrelerUyusmuyor[] = u"Şifreler Uyuşmuyor....";
inline constexpr char16_t kAyniSifre[] = u"Aynı Şifreyi koyamazsınız. Farklı şifre yazınız...";
inline constexpr char16_t kEskiSifreYanlis[] = u"Eski şifreniz doğru değil. Tekrar deneyiniz...";
inline constexpr char16_t kSifreDegisti[] = u"Şifreniz başarıyla değiştirildi....";
inline constexpr char16_t kIlkSifreZorunlu[] = u"İlk şifreyi kesinlikle değiştirmeniz gerekiyor...";
