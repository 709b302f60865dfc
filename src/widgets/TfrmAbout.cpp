/*
 * Builds a fixed-size about dialog: a 320x140 logo picture above a default "Tamam" button that
 * accepts, both centred in one vertical layout.
 */
#include "widgets/TfrmAbout.h"

#include "widgets/Icons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Dorvin Yazılım"));

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(bayiPixmap(QStringLiteral("logo"), QSize(320, 140)));
    imgLogo->setFixedSize(320, 140);

    auto *btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setMinimumWidth(88);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(12);
    root->addWidget(imgLogo, 0, Qt::AlignHCenter);
    root->addWidget(btnTamam, 0, Qt::AlignHCenter);
    // SetFixedSize pins the dialog to the layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);
}
