/*
 * Shows the server's error text for one failed order in a read-only box and offers a retry.
 * "Tekrar Dene" runs SqlSiparisTekrarDene for the order number given to the constructor and then
 * closes with Accepted. "İptal" only rejects and does not touch the database.
 */
#include "basket/TfrmHataAciklama.h"

#include "basket/OrderSql.h"
#include "db/Db.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHataAciklama::TfrmHataAciklama(Db &db, int siparisNo, const QString &hataAck, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_siparisNo(siparisNo)
{
    setObjectName(QStringLiteral("frmHataAciklama"));
    setWindowTitle(QStringLiteral("Hata Açıklama Ekranı"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(480, 260);

    auto *layout = new QVBoxLayout(this);
    memoHata = new QPlainTextEdit(this);
    memoHata->setObjectName(QStringLiteral("memoHata"));
    // Read-only: the text is only displayed and is never written back.
    memoHata->setReadOnly(true);
    memoHata->setPlainText(hataAck);
    layout->addWidget(memoHata);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnEvet = new QPushButton(QStringLiteral("Tekrar Dene"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setDefault(true);
    btnHayir = new QPushButton(QStringLiteral("İptal"), this);
    btnHayir->setObjectName(QStringLiteral("btnHayir"));
    buttons->addWidget(btnEvet);
    buttons->addWidget(btnHayir);
    layout->addLayout(buttons);

    connect(btnEvet, &QPushButton::clicked, this, &TfrmHataAciklama::btnEvetClick);
    connect(btnHayir, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmHataAciklama::btnEvetClick()
{
    // The statement runs before accept(), so a caller that sees Accepted knows the retry was
    // issued.
    m_db.execute(SqlSiparisTekrarDene, {{QStringLiteral("SIPARIS_NO"), m_siparisNo}});
    accept();
}
