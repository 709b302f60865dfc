/*
 * Yes/no dialog: a question picture beside a word-wrapped plain-text message, with "Evet"
 * (default, accepts) and "Hayır" (rejects) centred below. The dialog is fixed-size. setMessage
 * widens it for long texts. execute builds one on the dialog host, runs it through runModal and
 * returns true only for Accepted, so "Hayır" and closing the window both give false.
 */
#include "widgets/TfrmSorgu.h"

#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSorgu::TfrmSorgu(QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSorgu"));
    setWindowTitle(QStringLiteral("Onay"));

    imgSoru = new QLabel(this);
    imgSoru->setObjectName(QStringLiteral("imgSoru"));
    imgSoru->setPixmap(bayiPixmap(QStringLiteral("question"), QSize(48, 48)));
    imgSoru->setFixedSize(48, 48);

    lblMesaj = new QLabel(this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setWordWrap(true);
    lblMesaj->setAlignment(Qt::AlignCenter);
    // Plain text, so any markup in a message is shown literally.
    lblMesaj->setTextFormat(Qt::PlainText);
    lblMesaj->setMinimumHeight(48);
    // A fixed width gives word wrap a set line length; setMessage may change it to 460.
    lblMesaj->setFixedWidth(320);

    btnEvet = new QPushButton(QStringLiteral("Evet"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setDefault(true);
    btnEvet->setMinimumWidth(88);
    connect(btnEvet, &QPushButton::clicked, this, &QDialog::accept);

    btnHayir = new QPushButton(QStringLiteral("Hayır"), this);
    btnHayir->setObjectName(QStringLiteral("btnHayir"));
    // Without auto-default, focusing "Hayır" does not make it the Enter target; Enter stays on
    // "Evet".
    btnHayir->setAutoDefault(false);
    btnHayir->setMinimumWidth(88);
    connect(btnHayir, &QPushButton::clicked, this, &QDialog::reject);

    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(imgSoru);
    // The stretch keeps the picture at the top when the message grows taller than 48 pixels.
    pictureColumn->addStretch();

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addLayout(pictureColumn);
    top->addWidget(lblMesaj, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnEvet);
    buttons->addWidget(btnHayir);
    buttons->addStretch();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 10);
    root->setSpacing(12);
    root->addLayout(top, 1);
    root->addLayout(buttons);
    // The dialog follows the layout's size hint, so it resizes itself when setMessage changes the
    // label width.
    root->setSizeConstraint(QLayout::SetFixedSize);

    btnEvet->setFocus();
}

void TfrmSorgu::setMessage(const QString &text)
{
    lblMesaj->setText(text);
    // A text of 301 characters gets 460 pixels; one of exactly 300 keeps 320.
    lblMesaj->setFixedWidth(text.size() > 300 ? 460 : 320);
}

QString TfrmSorgu::message() const
{
    return lblMesaj->text();
}

bool TfrmSorgu::execute(const QString &text)
{
    // Lives on the stack and is freed when execute returns.
    TfrmSorgu dlg(dialogHost());
    dlg.setMessage(text);
    return runModal(dlg) == QDialog::Accepted;
}
