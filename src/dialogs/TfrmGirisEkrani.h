#pragma once

#include "dialogs/LoginRules.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the login dialog needs from the rest of the program. loginHooks()
// starts with the data module's installation values and login check; the
// session set-up adds the rest. A dialog copies them when it is created.
struct LoginHooks
{
    // Installation value by name: "Musteri", "TerminalNo", "MP"
    // (TDataListeModul::dorvininfo).
    std::function<QString(const QString &name)> installationValue;
    // The login procedure (TDataListeModul::KullaniciGirisTest): user code,
    // password, login kind, re-check → result code.
    std::function<int(const QString &code, const QString &password, int kind, bool recheck)> kullaniciGirisTest;
    // After result 1: why the database could not be used when retrying cannot
    // help (TDataListeModul::LoginFailureMessage); empty otherwise.
    std::function<QString()> loginFailureMessage;
    // Makes the dealer's customer the session's customer (MusteriYukle).
    std::function<void(const QString &code, int terminal)> musteriYukle;
    // Checks the update server; true when a newer version was found and the
    // update wizard ran (the session then does not start). Unset: no check.
    std::function<bool()> updateStarted;
    // Starts the remote-assistance program. Unset: "DorvinDestek" next to the program.
    std::function<void()> remoteHelp;
    // Shows the port check window. Unset: TfrmTransfer.
    std::function<void()> portCheck;
    // Fetching of the login picture.
    LoginPictureSource picture;
};

LoginHooks &loginHooks();

// The login dialog. Shown modally once per run; SessionActive tells whether a
// session started (the dialog also answers Accepted only then).
class TfrmGirisEkrani : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGirisEkrani(QWidget *parent = nullptr, LoginHooks hooks = loginHooks());
    ~TfrmGirisEkrani() override;

    // Login kind from the installation: 0 salesman, 1 dealer.
    int fGirisSekli = 1;

    QLabel *ImageLogo = nullptr;
    QLabel *lblVersiyon = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *cxLabel2 = nullptr;
    QLineEdit *edtKullaniciKodu = nullptr;
    QLabel *cxLabel3 = nullptr;
    QLineEdit *edtKullaniciSifre = nullptr;
    QCheckBox *chkSifre = nullptr;
    QCheckBox *chkLocal = nullptr;
    QLabel *lblTerminal = nullptr;
    QPushButton *btnEvet = nullptr;
    QPushButton *btnHayir = nullptr;
    QLabel *lblPortKontrol = nullptr;
    QLabel *LinkLabel = nullptr;

    // False when the installation values could not be read at creation.
    bool installationValid() const { return m_installationError.isEmpty(); }

    // The closing check runs here for every way of closing (buttons, Escape,
    // window close).
    void done(int r) override;

public slots:
    void lblPortKontrolClick();
    void LinkLabelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // The closing check; true when the dialog may close.
    bool FormCloseQuery(bool ok);
    // After every close: the boxes and the remembered password.
    void FormClose();
    void finishClose();
    void loadPicture();

    LoginHooks m_hooks;
    QString m_installationError;
    bool m_shown = false;
    bool m_closing = false;
    // The code whose remembered password was filled in, and that password.
    QString m_rememberedFor;
    QString m_rememberedPassword;
};
