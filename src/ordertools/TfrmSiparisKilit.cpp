#include "ordertools/TfrmSiparisKilit.h"

#include "core/Ciphers.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "ordertools/OrderToolsSql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
constexpr int SebepUzunluk = 150;
}

TfrmSiparisKilit::TfrmSiparisKilit(Db &db, int siparisNo, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_db(db)
    , m_siparisNo(siparisNo)
{
    setObjectName(QStringLiteral("TfrmSiparisKilit"));
    const RecordSet rs = db.open(SqlSiparisKilitOku, {{QStringLiteral("siparis_no"), siparisNo}});
    fkilit = rs.isEmpty() ? QStringLiteral("H") : rs.text(0, 0).trimmed();
    fsifre = rs.isEmpty() ? QString() : rs.text(0, 1);
    const bool kilitli = fkilit != u"H";
    setWindowTitle(kilitli ? QStringLiteral("Sipariş Kilit Aç") : QStringLiteral("Sipariş Kilitle"));

    auto *form = new QFormLayout;
    edtSiparisNo = new QLineEdit(QString::number(siparisNo), this);
    edtSiparisNo->setObjectName(QStringLiteral("edtSiparisNo"));
    edtSiparisNo->setReadOnly(true);
    edtSiparisNo->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Sipariş No"), edtSiparisNo);
    mmSebep = new QPlainTextEdit(this);
    mmSebep->setObjectName(QStringLiteral("mmSebep"));
    mmSebep->setTabChangesFocus(true);
    mmSebep->setPlainText(rs.isEmpty() ? QString() : rs.text(0, 2));
    mmSebep->setFixedHeight(70);
    connect(mmSebep, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmSebep->toPlainText();
        if (t.size() > SebepUzunluk) {
            mmSebep->setPlainText(t.left(SebepUzunluk));
            mmSebep->moveCursor(QTextCursor::End);
        }
    });
    form->addRow(QStringLiteral("Kilit Sebebi"), mmSebep);
    edtSifre = new QLineEdit(this);
    edtSifre->setObjectName(QStringLiteral("edtSifre"));
    edtSifre->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Şifre"), edtSifre);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnIptal);

    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    resize(380, 200);
    edtSifre->setFocus();
}

bool TfrmSiparisKilit::sifreUyar(const QString &stored, const QString &typed)
{
    if (typed.isEmpty())
        return false;
    return stored.compare(PasswordDigest(typed), Qt::CaseInsensitive) == 0 || stored == typed;
}

void TfrmSiparisKilit::btnTamamClick()
{
    const QString sifre = edtSifre->text();
    if (sifre.isEmpty()) {
        edtSifre->setFocus();
        return;
    }
    if (fkilit != u"E") {
        m_db.execute(SqlSiparisKilitle,
            {{QStringLiteral("sifre"), PasswordDigest(sifre)},
                {QStringLiteral("aciklama"), mmSebep->toPlainText().left(SebepUzunluk)},
                {QStringLiteral("kullanici"), ProgramUser().KullaniciKodu},
                {QStringLiteral("siparis_no"), m_siparisNo}});
        ShowMessageDialog(QStringLiteral("Sipariş İşleme Kilitlenmiştir.."), MessageKind::Success);
        accept();
        return;
    }
    if (!sifreUyar(fsifre, sifre)) {
        ShowMessageDialog(QStringLiteral("Girdiğiniz şifre hatalı"), MessageKind::Attention);
        edtSifre->selectAll();
        edtSifre->setFocus();
        return;
    }
    m_db.execute(SqlSiparisKilitAc, {{QStringLiteral("siparis_no"), m_siparisNo}});
    ShowMessageDialog(QStringLiteral("Sipariş Kilidi Açılmıştır.."), MessageKind::Success);
    accept();
}
