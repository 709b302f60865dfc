/*
 * Message dialog: three 48-pixel pictures (all hidden at first), a selectable plain-text message,
 * a copy tool button on the left and "Tamam" centred. setMessage picks the picture and title from
 * the kind and the label width from the text length. execute runs the dialog modally on the dialog
 * host. The copy button and the Copy shortcut put text on the clipboard: the selected part if
 * there is one, otherwise the whole message.
 */
#include "widgets/TfrmUyari.h"

#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pictures start hidden; setMessage shows at most one.
QLabel *makePicture(const char *name, const QString &icon, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(bayiPixmap(icon, QSize(48, 48)));
    l->setFixedSize(48, 48);
    l->hide();
    return l;
}

} // namespace

TfrmUyari::TfrmUyari(QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUyari"));
    // Closing must not delete the dialog, because execute keeps it on the stack.
    setAttribute(Qt::WA_DeleteOnClose, false);

    imgOlumlu = makePicture("imgOlumlu", QStringLiteral("success"), this);
    imgDikkat = makePicture("imgDikkat", QStringLiteral("attention"), this);
    imgUyari = makePicture("imgUyari", QStringLiteral("warning"), this);

    lblMesaj = new QLabel(this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setWordWrap(true);
    lblMesaj->setAlignment(Qt::AlignCenter);
    lblMesaj->setTextFormat(Qt::PlainText);
    // Mouse selection lets the Copy shortcut take just part of the message.
    lblMesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMesaj->setMinimumHeight(48);

    btnCopy = new QToolButton(this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setIcon(bayiIcon(QStringLiteral("copy")));
    btnCopy->setIconSize(QSize(16, 16));
    btnCopy->setAutoRaise(true);
    btnCopy->setToolTip(QStringLiteral("Mesajı kopyala"));
    // The copy button never takes focus, so "Tamam" keeps it and Enter keeps accepting.
    btnCopy->setFocusPolicy(Qt::NoFocus);
    connect(btnCopy, &QToolButton::clicked, this, &TfrmUyari::copyToClipboard);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setMinimumWidth(88);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *pictures = new QVBoxLayout;
    pictures->addWidget(imgOlumlu);
    pictures->addWidget(imgDikkat);
    pictures->addWidget(imgUyari);
    pictures->addStretch();

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addLayout(pictures);
    top->addWidget(lblMesaj, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addStretch();
    // Spacing as wide as the copy button on the right balances the copy button on the left, so
    // "Tamam" sits in the middle between the two stretches.
    buttons->addSpacing(btnCopy->sizeHint().width());

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 10);
    root->setSpacing(12);
    root->addLayout(top, 1);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // QKeySequence::Copy is the platform's copy key, for example Ctrl+C on Windows.
    auto *copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, [this] {
        // With nothing selected, the shortcut copies the whole message, the same as the button.
        if (!lblMesaj->hasSelectedText())
            copyToClipboard();
        else
            QApplication::clipboard()->setText(lblMesaj->selectedText());
    });

    btnTamam->setFocus();
}

void TfrmUyari::setMessage(const QString &text, int kind)
{
    m_kind = kind;
    lblMesaj->setText(text);
    // Longer texts get a wider window so they stay readable.
    lblMesaj->setFixedWidth(text.size() > 300 ? 460 : 320);
    // A kind outside 0 to 2 hides all three pictures.
    imgOlumlu->setVisible(kind == 0);
    imgDikkat->setVisible(kind == 1);
    imgUyari->setVisible(kind == 2);
    switch (kind) {
    case 0:
        setWindowTitle(QStringLiteral("Bilgi"));
        break;
    case 1:
        setWindowTitle(QStringLiteral("Dikkat"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Uyarı"));
        break;
    // For example, kind 3 gives the title "Mesaj" and no picture.
    default:
        setWindowTitle(QStringLiteral("Mesaj"));
        break;
    }
}

QString TfrmUyari::message() const
{
    return lblMesaj->text();
}

void TfrmUyari::copyToClipboard()
{
    // Always copies the full text, whatever is selected.
    QApplication::clipboard()->setText(lblMesaj->text());
}

void TfrmUyari::execute(const QString &text, int kind)
{
    // Lives on the stack; the modal result is not used.
    TfrmUyari dlg(dialogHost());
    dlg.setMessage(text, kind);
    runModal(dlg);
}
