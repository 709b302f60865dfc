/*
 * The login dialog. The constructor builds the widgets, and FormCreate reads the installation
 * values MP, TerminalNo and Musteri through the hooks into fGirisSekli and ProgramUser. The first
 * showEvent centres the dialog, and FormShow fills in the picture, the remembered code and the
 * remembered password. Every close passes through done. When a login is in progress,
 * FormCloseQuery runs the login check through the hooks. finishClose then saves the remembered
 * password and choices in FormClose and answers Accepted only when SessionActive is set. The
 * global LoginInProgress decides whether done runs the check.
 */
#include "dialogs/TfrmGirisEkrani.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "dialogs/PasswordStore.h"
#include "dialogs/TfrmTransfer.h"
#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"
#include "widgets/WaitCursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The picture size in logical pixels; ImageLogo gets this fixed size, so loaded pictures are
// scaled to it.
constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 150;

// The built-in login picture: the logo on the program's blue band.
QPixmap builtInPicture(qreal dpr)
{
    // The pixmap is sized in device pixels and marked with the ratio, so it draws sharp at 420x150
    // logical pixels; with a ratio of 2 it holds 840x300 pixels.
    QPixmap pm(QSize(kPictureWidth, kPictureHeight) * dpr);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, kPictureHeight);
    g.setColorAt(0, QColor(0x0a, 0x4f, 0x9c));
    g.setColorAt(1, QColor(0x06, 0x30, 0x5f));
    p.fillRect(QRect(0, 0, kPictureWidth, kPictureHeight), g);
    // The logo is centred on the band: (420-320)/2 = 50 from the left and (150-140)/2 = 5 from the
    // top.
    const QSize logo(320, 140);
    p.drawPixmap((kPictureWidth - logo.width()) / 2, (kPictureHeight - logo.height()) / 2,
        bayiPixmap(QStringLiteral("logo"), logo));
    return pm;
}

QLabel *makeLink(const char *name, const QString &caption, QWidget *parent)
{
    // The caption is HTML-escaped so characters such as & or < show as written; the "#" target
    // only makes the label a link, and both handlers ignore it.
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

LoginHooks &loginHooks()
{
    // Built once, on the first call; each lambda looks up TDataListeModul::instance() when it is
    // called, not when the hooks are built. The other hooks start unset.
    static LoginHooks hooks = [] {
        LoginHooks h;
        h.installationValue = [](const QString &name) { return TDataListeModul::instance().dorvininfo(name); };
        h.kullaniciGirisTest = [](const QString &code, const QString &password, int kind, bool recheck) {
            return TDataListeModul::instance().KullaniciGirisTest(code, password, kind, recheck);
        };
        h.loginFailureMessage = [] { return TDataListeModul::instance().LoginFailureMessage(); };
        return h;
    }();
    return hooks;
}

TfrmGirisEkrani::TfrmGirisEkrani(QWidget *parent, LoginHooks hooks)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmGirisEkrani"));
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setFixedSize(kPictureWidth, kPictureHeight);
    ImageLogo->setAlignment(Qt::AlignCenter);

    cxLabel2 = new QLabel(QStringLiteral("Kullanıcı Kodu"), this);
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    edtKullaniciKodu = new QLineEdit(this);
    edtKullaniciKodu->setObjectName(QStringLiteral("edtKullaniciKodu"));
    // A remembered password belongs to its user code only.
    connect(edtKullaniciKodu, &QLineEdit::textEdited, this, [this](const QString &code) {
        // The password is cleared only while the box still holds the filled-in password unchanged,
        // so a password the user typed stays. For example, if the remembered code is A1 and the
        // user edits it to A2, the password is cleared; typing A1 again does not bring it back,
        // because m_rememberedPassword is emptied too.
        if (code != m_rememberedFor && !m_rememberedPassword.isEmpty()
            && edtKullaniciSifre->text() == m_rememberedPassword) {
            edtKullaniciSifre->clear();
            m_rememberedPassword.clear();
        }
    });
    cxLabel2->setBuddy(edtKullaniciKodu);

    cxLabel3 = new QLabel(QStringLiteral("Kullanıcı Şifresi"), this);
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    edtKullaniciSifre = new QLineEdit(this);
    edtKullaniciSifre->setObjectName(QStringLiteral("edtKullaniciSifre"));
    edtKullaniciSifre->setEchoMode(QLineEdit::Password);
    edtKullaniciSifre->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    cxLabel3->setBuddy(edtKullaniciSifre);

    chkSifre = new QCheckBox(QStringLiteral("Şifremi Hatırla"), this);
    chkSifre->setObjectName(QStringLiteral("chkSifre"));
    chkLocal = new QCheckBox(QStringLiteral("Local"), this);
    chkLocal->setObjectName(QStringLiteral("chkLocal"));
    // Stays hidden unless FormCreate finds login kind 0.
    chkLocal->hide();

    lblTerminal = new QLabel(this);
    lblTerminal->setObjectName(QStringLiteral("lblTerminal"));
    lblVersiyon = new QLabel(this);
    lblVersiyon->setObjectName(QStringLiteral("lblVersiyon"));
    lblVersiyon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnEvet = new QPushButton(QStringLiteral("Giriş"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setDefault(true);
    btnEvet->setMinimumWidth(96);
    btnHayir = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnHayir->setObjectName(QStringLiteral("btnHayir"));
    // Enter on this button is handled by the event filter, which clicks the button itself instead
    // of the default Giriş.
    btnHayir->setAutoDefault(false);
    btnHayir->setMinimumWidth(96);
    // Both buttons end in the done override, so the closing check runs for them as well.
    connect(btnEvet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHayir, &QPushButton::clicked, this, &QDialog::reject);

    lblPortKontrol = makeLink("lblPortKontrol", QStringLiteral("Port Kontrol"), this);
    LinkLabel = makeLink("LinkLabel", QStringLiteral("Yardım"), this);
    connect(lblPortKontrol, &QLabel::linkActivated, this, &TfrmGirisEkrani::lblPortKontrolClick);
    connect(LinkLabel, &QLabel::linkActivated, this, &TfrmGirisEkrani::LinkLabelClick);

    Label1 = new QLabel(QStringLiteral("DORVIN YAZILIM"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont small = Label1->font();
    // The footer text is drawn at 85% of the dialog font's size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label1->setFont(small);
    Label1->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    lblVersiyon->setFont(small);
    lblVersiyon->setStyleSheet(QStringLiteral("color: #6b6b6b;"));

    // Layout
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addWidget(cxLabel2, 0, 0);
    form->addWidget(edtKullaniciKodu, 0, 1);
    form->addWidget(cxLabel3, 1, 0);
    form->addWidget(edtKullaniciSifre, 1, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkSifre);
    boxes->addSpacing(16);
    boxes->addWidget(chkLocal);
    boxes->addStretch();
    form->addLayout(boxes, 2, 1);
    form->setColumnStretch(1, 1);

    auto *info = new QHBoxLayout;
    info->addWidget(lblTerminal);
    info->addStretch();
    info->addWidget(lblVersiyon);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblPortKontrol);
    buttons->addSpacing(12);
    buttons->addWidget(LinkLabel);
    buttons->addStretch();
    buttons->addWidget(btnEvet);
    buttons->addWidget(btnHayir);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 10);
    body->setSpacing(10);
    body->addLayout(form);
    body->addLayout(info);
    body->addLayout(buttons);
    body->addWidget(Label1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(ImageLogo);
    root->addLayout(body);
    // The dialog takes the size of its layout and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edtKullaniciKodu, edtKullaniciSifre);
    setTabOrder(edtKullaniciSifre, chkSifre);
    setTabOrder(chkSifre, chkLocal);
    setTabOrder(chkLocal, btnEvet);
    setTabOrder(btnEvet, btnHayir);
    // The widgets in the tab order get the Enter handling of eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(edtKullaniciKodu), static_cast<QWidget *>(edtKullaniciSifre),
             static_cast<QWidget *>(chkSifre), static_cast<QWidget *>(chkLocal), static_cast<QWidget *>(btnEvet),
             static_cast<QWidget *>(btnHayir)})
        w->installEventFilter(this);

    // Runs in the constructor, so installationValid() is known before the dialog is shown.
    FormCreate();
}

TfrmGirisEkrani::~TfrmGirisEkrani() = default;

void TfrmGirisEkrani::FormCreate()
{
    lblVersiyon->setText(QStringLiteral("Versiyon: ") + ProgramVersionText());

    auto value = [this](const char *name) {
        // Without an installationValue hook every value is empty, and the check below fails.
        return m_hooks.installationValue ? m_hooks.installationValue(QLatin1String(name)).trimmed() : QString();
    };
    const QString mp = value("MP");
    const QString terminalText = value("TerminalNo");
    const QString musteri = value("Musteri");
    bool terminalOk = false;
    const int terminal = terminalText.toInt(&terminalOk);
    // The installation is accepted only when MP is exactly "0" or "1", TerminalNo is an integer
    // above zero and Musteri is not empty. An MP of "2", or a TerminalNo of "0" or "abc", gives
    // the error. On failure, fGirisSekli and ProgramUser are left untouched.
    if (!m_hooks.installationValue || (mp != u"0" && mp != u"1") || !terminalOk || terminal <= 0 || musteri.isEmpty()) {
        m_installationError = QStringLiteral("Bu bilgisayarın kurulum bilgileri (kullanıcı kodu, terminal "
                                             "numarası, giriş türü) okunamadı. Giriş yapılamıyor; lütfen "
                                             "Satıcı firma ile görüşünüz.");
        return;
    }
    // Either 0 or 1, as checked above.
    fGirisSekli = mp.toInt();
    TProgramUser &user = ProgramUser();
    user.TerninalNo = terminal;
    user.KullaniciKodu = musteri;
    chkLocal->setVisible(fGirisSekli == 0);
}

void TfrmGirisEkrani::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; later shows reload nothing.
    if (m_shown)
        return;
    m_shown = true;
    centreOn(this, parentWidget());
    FormShow();
}

void TfrmGirisEkrani::FormShow()
{
    // While this is true, done runs FormCloseQuery before closing.
    LoginInProgress = true;
    loadPicture();

    const LoginMemory memory = ReadLoginMemory();
    edtKullaniciKodu->setText(memory.bayiKodu);
    chkLocal->setChecked(memory.local);
    chkSifre->setChecked(memory.passChk);
    lblTerminal->setText(QStringLiteral("Terminal : ") + QString::number(ProgramUser().TerninalNo));
    // The code edit handler compares against this code to decide when to drop the filled-in
    // password.
    m_rememberedFor = memory.bayiKodu;
    m_rememberedPassword = LoadRememberedPassword(passwordStore(), memory.passChk, m_rememberedFor);
    edtKullaniciSifre->setText(m_rememberedPassword);

    // When a code is already known, typing starts in the password box.
    if (edtKullaniciKodu->text().isEmpty())
        edtKullaniciKodu->setFocus();
    else
        edtKullaniciSifre->setFocus();

    if (!installationValid()) {
        // Nothing can be checked without the installation values: tell the
        // user and close once the dialog is up.
        QTimer::singleShot(0, this, [this] {
            LoginInProgress = false;
            ShowMessageDialog(m_installationError, MessageKind::Warning);
            done(QDialog::Rejected);
        });
    }
}

void TfrmGirisEkrani::loadPicture()
{
    const TProperties &p = Properties();
    // A null image means no picture could be loaded, and the built-in band is used instead.
    const QImage image = LoadLoginPicture(p.GirisResmi(), p.CompanyWeb(), m_hooks.picture);
    if (image.isNull()) {
        ImageLogo->setPixmap(builtInPicture(devicePixelRatioF()));
        return;
    }
    // The image is scaled to the label in device pixels, keeping its aspect ratio. For example, a
    // 1000x500 image at ratio 1 is scaled by min(420/1000, 150/500) = 0.3, giving 300x150.
    QPixmap pm = QPixmap::fromImage(
        image.scaled(ImageLogo->size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pm.setDevicePixelRatio(devicePixelRatioF());
    ImageLogo->setPixmap(pm);
}

bool TfrmGirisEkrani::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Enter without modifiers is handled. On a button it clicks that button, and
        // elsewhere it moves focus like Tab. The key is consumed, so Enter in a text box does not
        // trigger the default Giriş button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (auto *button = qobject_cast<QPushButton *>(watched))
                button->click();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGirisEkrani::done(int r)
{
    // Ignores a close that arrives while finishClose is running, for example during a message
    // shown by FormClose.
    if (m_closing)
        return;
    // With no attempt in progress, for example after the installation error, the dialog closes
    // without the login check.
    if (!LoginInProgress) {
        finishClose();
        return;
    }
    // A false answer from the check keeps the dialog open for another try.
    if (FormCloseQuery(r == QDialog::Accepted))
        finishClose();
}

bool TfrmGirisEkrani::FormCloseQuery(bool ok)
{
    LoginInProgress = false;
    // Each attempt starts with no session; only a successful login sets SessionActive again.
    sessionState().SessionActive = false;
    LoginOutcome outcome;
    bool closeNow = true;
    {
        // Also when an error leaves the attempt: ready for the next one, wait window gone.
        const auto restore = qScopeGuard([] { LoginInProgress = true; });
        // A cancel closes whatever the settings hold: nothing is read for it.
        if (!ok)
            return true;
        // The wait window lives until the end of this block, so it is gone before the message
        // below is shown.
        WaitWindow wait;
        // The Local choice is stored before the login check.
        Properties().SetLocalConnection(chkLocal->isChecked());
        // When an update was started, the dialog closes with no session, so it answers Rejected.
        if (m_hooks.updateStarted && m_hooks.updateStarted())
            return true;

        const QString code = edtKullaniciKodu->text();
        const QString password = edtKullaniciSifre->text();
        const int result =
            m_hooks.kullaniciGirisTest ? m_hooks.kullaniciGirisTest(code, password, fGirisSekli, false) : 1;
        // The failure message is fetched only for result 1; all other results pass an empty text.
        outcome = LoginOutcomeFor(
            result, result == 1 && m_hooks.loginFailureMessage ? m_hooks.loginFailureMessage() : QString());
        if (outcome.success) {
            TProgramUser &user = ProgramUser();
            // The code and terminal are recorded only after a successful login.
            WriteLoginSuccess(code, user.TerninalNo);
            sessionState().SessionActive = true;
            // The dealer's customer is loaded only for login kind 1.
            if (fGirisSekli == 1 && m_hooks.musteriYukle)
                m_hooks.musteriYukle(code, user.TerninalNo);
            // With an initial password, the session is marked so that a password change comes due.
            if (IsInitialPassword(password))
                sessionState().FirstPasswordChangeDue = true;
        }
        closeNow = !outcome.keepOpen;
    }
    // The message is shown after the block has ended, when the wait window is closed and
    // LoginInProgress is true again.
    if (!outcome.message.isEmpty())
        ShowMessageDialog(outcome.message, MessageKind::Attention);
    if (!closeNow) {
        // Ready for the next try: the password box, its text selected.
        edtKullaniciSifre->setFocus();
        edtKullaniciSifre->selectAll();
    }
    return closeNow;
}

void TfrmGirisEkrani::FormClose()
{
    bool remember = chkSifre->isChecked();
    const QString code = edtKullaniciKodu->text();
    // When the box is unticked and the code now differs from the code whose password was filled
    // in, that code's stored password is dropped as well.
    if (!remember && !m_rememberedFor.isEmpty() && m_rememberedFor != code)
        SaveRememberedPassword(passwordStore(), false, m_rememberedFor, QString());
    QString error;
    // The current code is saved with the box's state, the typed password and an error
    // out-parameter.
    if (SaveRememberedPassword(passwordStore(), remember, code, edtKullaniciSifre->text(), &error)
        == RememberResult::NotStored) {
        // When the password could not be stored, the box is written as unticked, and the notice is
        // shown at most once per run through the global PasswordNotRememberedShown.
        remember = false;
        if (!PasswordNotRememberedShown) {
            PasswordNotRememberedShown = true;
            ShowMessageDialog(PasswordNotRememberedMessage(), MessageKind::Attention);
        }
    }
    WriteLoginChoices(chkLocal->isChecked(), remember);
}

void TfrmGirisEkrani::finishClose()
{
    m_closing = true;
    // The guard clears m_closing on every exit, including an exception from FormClose.
    const auto reset = qScopeGuard([this] { m_closing = false; });
    LoginInProgress = false;
    FormClose();
    // The result comes from SessionActive, not from r: an Accepted request that ends without a
    // session still answers Rejected.
    QDialog::done(sessionState().SessionActive ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmGirisEkrani::lblPortKontrolClick()
{
    // A set hook takes the place of the built-in port check window.
    if (m_hooks.portCheck) {
        m_hooks.portCheck();
        return;
    }
    TfrmTransfer dlg(this);
    runModal(dlg);
}

void TfrmGirisEkrani::LinkLabelClick()
{
    if (m_hooks.remoteHelp) {
        m_hooks.remoteHelp();
        return;
    }
#ifdef Q_OS_WIN
    // The helper program is looked for next to the application; on Windows its file name carries
    // .exe.
    const QString name = QStringLiteral("DorvinDestek.exe");
#else
    const QString name = QStringLiteral("DorvinDestek");
#endif
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    const QFileInfo fi(program);
    if (!fi.exists()) {
        ShowMessageDialog(QStringLiteral("Uzaktan yardım programı bulunamadı : ") + QDir::toNativeSeparators(program),
            MessageKind::Attention);
        return;
    }
    // The helper is started detached, with no arguments and its own folder as the working
    // directory, so it keeps running after the dialog closes.
    if (!QProcess::startDetached(program, {}, fi.absolutePath()))
        ShowMessageDialog(
            QStringLiteral("Uzaktan yardım programı başlatılamadı : ") + QDir::toNativeSeparators(program),
            MessageKind::Warning);
}
