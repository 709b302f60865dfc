/*
 * Shows an error report dialog and lets the user continue, quit, save the report as HTML or mail
 * it. The creator fills the public f-fields, and FormShow copies them into read-only boxes when
 * the dialog first appears. ReportLines turns the boxes, plus company and customer values from the
 * global error hooks, into report lines. Saving writes those lines through QSaveFile; mailing
 * hands them to TMailSend with settings from readErrorMailSettings and a password from the hooks.
 */
#include "messages/TfrmHata.h"

#include "core/Ciphers.h"
#include "core/Prompter.h"
#include "messages/ErrorHandler.h"
#include "messages/ErrorLog.h"
#include "messages/TMailSend.h"
#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"
#include "widgets/WaitCursor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Wraps an optional hook: a hook that is unset or throws yields an empty string, so the report is
// still built.
QString hookText(const std::function<QString()> &f)
{
    if (!f)
        return {};
    try {
        return f();
    } catch (...) {
        return {};
    }
}

} // namespace

TfrmHata::TfrmHata(QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmHata"));
    setWindowTitle(QStringLiteral("Hata"));

    auto *imgHata = new QLabel(this);
    imgHata->setObjectName(QStringLiteral("imgHata"));
    imgHata->setPixmap(bayiPixmap(QStringLiteral("warning"), QSize(48, 48)));
    imgHata->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Every detail box is read-only, so the user can copy the text but not edit it.
    const auto box = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    edtZAMAN = box("edtZAMAN");
    edtBASLIK = box("edtBASLIK");
    edtSINIF = box("edtSINIF");
    edtGONDEREN = box("edtGONDEREN");
    edtVersiyon = box("edtVersiyon");
    memHATA = new QPlainTextEdit(this);
    memHATA->setObjectName(QStringLiteral("memHATA"));
    memHATA->setReadOnly(true);
    memHATA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("Oluşum Zamanı"), edtZAMAN},
        {QStringLiteral("Başlık"), edtBASLIK},
        {QStringLiteral("Sınıf Adı"), edtSINIF},
        {QStringLiteral("Hatayı Gönderen"), edtGONDEREN},
        {QStringLiteral("Program Versiyonu"), edtVersiyon},
        {QStringLiteral("Hata açıklaması"), memHATA},
    };
    int r = 0;
    for (const auto &[caption, w] : rows) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(w);
        // The caption of the multi-line description sits at the top of its row; the other captions
        // are centred vertically.
        grid->addWidget(l, r, 0, w == memHATA ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(w, r, 1);
        ++r;
    }
    // The last row, the description, takes all extra height.
    grid->setRowStretch(r - 1, 1);
    grid->setColumnStretch(1, 1);

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the default by taking focus, so Enter presses only Devam, which is set
        // as the default below.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        return b;
    };
    btnPOSTA = button("btnPOSTA", QStringLiteral("Hata Gönder"));
    btnKAYDET = button("btnKAYDET", QStringLiteral("Kaydet"));
    btnDEVAM = button("btnDEVAM", QStringLiteral("Devam"));
    btnExit = button("btnExit", QStringLiteral("Çıkış"));
    btnDEVAM->setDefault(true);
    connect(btnPOSTA, &QPushButton::clicked, this, &TfrmHata::btnPOSTAClick);
    connect(btnKAYDET, &QPushButton::clicked, this, &TfrmHata::btnKAYDETClick);
    connect(btnDEVAM, &QPushButton::clicked, this, &TfrmHata::btnDEVAMClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmHata::btnExitClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPOSTA);
    buttons->addWidget(btnKAYDET);
    buttons->addStretch(1);
    buttons->addWidget(btnDEVAM);
    buttons->addWidget(btnExit);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(imgHata, 0, Qt::AlignTop);
    top->addLayout(grid, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(12);
    root->addLayout(top, 1);
    root->addLayout(buttons);
    resize(560, 380);
}

void TfrmHata::FormShow()
{
    // Marks the dialog as filled, so a later showEvent does not overwrite the boxes or the time.
    m_filled = true;
    // The time shown is when the dialog is filled, not when the error happened.
    edtZAMAN->setText(errorTimeText(QDateTime::currentDateTime()));
    edtGONDEREN->setText(fSenderClassName);
    edtSINIF->setText(fClassName);
    edtBASLIK->setText(fCaption);
    edtVersiyon->setText(fVersion);
    // Windows line ends become single newlines in the text box.
    memHATA->setPlainText(QString(fHata).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrmHata::showEvent(QShowEvent *e)
{
    // A creator that calls FormShow itself before showing the dialog keeps its values.
    if (!m_filled)
        FormShow();
    centreOn(this, parentWidget());
    QDialog::showEvent(e);
}

QStringList TfrmHata::ReportLines() const
{
    const ErrorHooks &h = errorHooks();
    ErrorReportValues v;
    v.company = hookText(h.company);
    v.customerCode = hookText(h.customerCode);
    v.customerName = hookText(h.customerName);
    // Values are read from the boxes, so the report matches what the dialog displays.
    v.version = edtVersiyon->text();
    v.time = edtZAMAN->text();
    v.caption = edtBASLIK->text();
    v.className = edtSINIF->text();
    v.sender = edtGONDEREN->text();
    v.text = memHATA->toPlainText();
    return errorReportLines(v);
}

void TfrmHata::btnDEVAMClick()
{
    accept();
}

void TfrmHata::btnExitClick()
{
    // The dialog closes first. Then endSession runs if it is set; otherwise the main window from
    // the hook is closed. With neither hook set, nothing more happens.
    done(QDialog::Rejected);
    if (errorHooks().endSession)
        errorHooks().endSession();
    else if (QWidget *main = errorHooks().mainWindow ? errorHooks().mainWindow() : nullptr)
        main->close();
}

void TfrmHata::btnKAYDETClick()
{
    const QStringList lines = ReportLines();
    QString path = prompter().chooseSaveFile(
        QStringLiteral("Kaydet"), QStringLiteral("HataRaporu.html"), QStringLiteral("*.html (*.html)"));
    if (path.isEmpty())
        return;
    // A suffix is added only when missing: "rapor" becomes "rapor.html", while "rapor.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    QSaveFile f(path);
    // UTF-8 with a byte-order mark so that browsers read the Turkish letters right.
    const QByteArray bytes = "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // QSaveFile replaces the target only on commit. A failed open, a short write or a failed
    // commit leaves any old file untouched and keeps the dialog open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        ShowMessageDialog(QStringLiteral("Rapor kaydedilemedi: ") + path, MessageKind::Attention);
        return;
    }
    accept();
}

void TfrmHata::btnPOSTAClick()
{
    const QStringList lines = ReportLines();
    bool sent = false;
    {
        // The wait cursor is scoped to this block, so it is gone before the result message
        // appears.
        WaitCursor wait;
        try {
            const ErrorMailSettings s = readErrorMailSettings();
            const QString password = OwnBase64Decode(hookText(errorHooks().emailPass));
            // The sender name is the company from the hooks followed by a fixed suffix.
            TMailSend mail(s.host, hookText(errorHooks().company) + QStringLiteral(" - SatışOtomasyonu"), password,
                s.account, s.port);
            sent = mail.SendMesaj(s.recipients, QStringLiteral("Hata Kaydı"), lines);
        } catch (...) {
            sent = false;
        }
    }
    if (sent) {
        ShowMessageDialog(QStringLiteral("Hata başarıyla gönderildi"), MessageKind::Success);
        accept();
    } else {
        ShowMessageDialog(QStringLiteral("Hata gönderilemedi"), MessageKind::Attention);
    }
}
