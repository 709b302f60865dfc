/*
 * A small tool dialog that locks one order with a password and a reason, or unlocks it with the
 * matching password. The constructor lays out the form and calls reload, which reads the order's
 * current lock row into fkilit and fsifre and sets the caption. btnTamamClick either locks, when
 * fkilit is not "E", or checks the password with sifreUyar and then unlocks. In both cases it
 * sends the state that reload read along with the statement. If zero rows are affected, it reloads
 * and keeps the dialog open.
 */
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
// The longest reason kept, in characters. Both the editor and the lock statement cut the reason to
// this length.
constexpr int SebepUzunluk = 150;
}

TfrmSiparisKilit::TfrmSiparisKilit(Db &db, int siparisNo, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_db(db)
    , m_siparisNo(siparisNo)
{
    setObjectName(QStringLiteral("TfrmSiparisKilit"));

    auto *form = new QFormLayout;
    edtSiparisNo = new QLineEdit(QString::number(siparisNo), this);
    edtSiparisNo->setObjectName(QStringLiteral("edtSiparisNo"));
    edtSiparisNo->setReadOnly(true);
    edtSiparisNo->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Sipariş No"), edtSiparisNo);
    mmSebep = new QPlainTextEdit(this);
    mmSebep->setObjectName(QStringLiteral("mmSebep"));
    mmSebep->setTabChangesFocus(true);
    mmSebep->setFixedHeight(70);
    // Over-long text, typed or pasted, is cut to the limit. setPlainText fires this handler again,
    // but the text then fits, so it stops there. The cursor is moved to the end because
    // setPlainText puts it at the start.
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
    reload();
    // Focus starts in the password box because both locking and unlocking need a password.
    edtSifre->setFocus();
}

void TfrmSiparisKilit::reload()
{
    const RecordSet rs = m_db.open(SqlSiparisKilitOku, {{QStringLiteral("siparis_no"), m_siparisNo}});
    // No row means the order has no lock record: it is treated as open ("H"), with an empty
    // password and an empty reason.
    fkilit = rs.isEmpty() ? QStringLiteral("H") : rs.text(0, 0).trimmed();
    fsifre = rs.isEmpty() ? QString() : rs.text(0, 1);
    mmSebep->setPlainText(rs.isEmpty() ? QString() : rs.text(0, 2));
    // Any state other than "H" gets the unlock caption.
    setWindowTitle(fkilit != u"H" ? QStringLiteral("Sipariş Kilit Aç") : QStringLiteral("Sipariş Kilitle"));
}

namespace {

// The form PasswordDigest writes: 32 upper-case hexadecimal digits.
bool isDigest(const QString &s)
{
    // Length is checked first; then each character must be 0-9 or upper-case A-F, so lower-case
    // hexadecimal does not count.
    if (s.size() != 32)
        return false;
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

} // namespace

bool TfrmSiparisKilit::sifreUyar(const QString &stored, const QString &typed)
{
    // An empty typed password never matches, not even an empty stored one.
    if (typed.isEmpty())
        return false;
    // a digest opens only with the password it was made of: whoever reads
    // the stored digest must not be able to type it in
    if (isDigest(stored))
        return PasswordDigest(typed) == stored;
    // Any other stored value is compared with the typed text as plain text, case-sensitive.
    return stored == typed;
}

void TfrmSiparisKilit::btnTamamClick()
{
    const QString sifre = edtSifre->text();
    // An empty password is refused for both locking and unlocking.
    if (sifre.isEmpty()) {
        edtSifre->setFocus();
        return;
    }
    // Each statement receives the lock state and password as reload read them, so a row changed
    // since then yields zero affected rows.
    const Params okunan {{QStringLiteral("siparis_no"), m_siparisNo}, {QStringLiteral("okunan_kilit"), fkilit},
        {QStringLiteral("okunan_sifre"), fsifre}};
    // 0 rows: a colleague locked or opened the order since the window read it
    const auto changedMeanwhile = [this](qint64 rows) {
        if (rows != 0)
            return false;
        ShowMessageDialog(QStringLiteral("Siparişin kilidi bu pencere açıldıktan sonra başka bir kullanıcı tarafından "
                                         "değiştirildi; güncel durumu okundu."),
            MessageKind::Attention);
        reload();
        edtSifre->clear();
        edtSifre->setFocus();
        return true;
    };
    // Any state other than "E" counts as not locked. The typed password becomes the lock's
    // password without any check, and the reason is cut to SebepUzunluk again when it is stored.
    if (fkilit != u"E") {
        const qint64 rows = m_db.execute(SqlSiparisKilitle,
            Params(okunan)
                .set(QStringLiteral("sifre"), sifre)
                .set(QStringLiteral("aciklama"), mmSebep->toPlainText().left(SebepUzunluk))
                .set(QStringLiteral("kullanici"), ProgramUser().KullaniciKodu));
        if (changedMeanwhile(rows))
            return;
        ShowMessageDialog(QStringLiteral("Sipariş İşleme Kilitlenmiştir.."), MessageKind::Success);
        accept();
        return;
    }
    // Unlocking needs the stored password. A wrong one keeps the dialog open, with the text
    // selected for retyping.
    if (!sifreUyar(fsifre, sifre)) {
        ShowMessageDialog(QStringLiteral("Girdiğiniz şifre hatalı"), MessageKind::Attention);
        edtSifre->selectAll();
        edtSifre->setFocus();
        return;
    }
    if (changedMeanwhile(m_db.execute(SqlSiparisKilitAc, okunan)))
        return;
    ShowMessageDialog(QStringLiteral("Sipariş Kilidi Açılmıştır.."), MessageKind::Success);
    accept();
}
