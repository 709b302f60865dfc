/*
 * Moves basket lines from the customer in fCariKod to another customer, chosen by typing a code or
 * through the cariLookup callback. The caller fills fCariKod, fCariIsim and fTumSepet before
 * showing the dialog, and showEvent copies them into the read-only boxes. An event filter checks
 * the new code when focus leaves its box and pulls the focus back when the check fails.
 * btnDegistirClick sends the old code, the new code, the user's code and the flag to one server
 * statement.
 */
#include "basket/TfrmSepetCariDegistirme.h"

#include "basket/BasketSql.h"
#include "core/Prompter.h"
#include "core/TProgramUser.h"
#include "db/Db.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace BasketSql;

TfrmSepetCariDegistirme::TfrmSepetCariDegistirme(Db &db, const TProgramUser &user, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmSepetCariDegistirme"));
    setWindowTitle(QStringLiteral("Sepette seçili ürünleri Farklı Cariye Aktarma"));
    auto *layout = new QVBoxLayout(this);

    auto *current = new QGroupBox(QStringLiteral("Sepet Cari Bilgileri"), this);
    current->setObjectName(QStringLiteral("grbSepetCari"));
    auto *cg = new QGridLayout(current);
    txtCariKod = new QLineEdit(current);
    txtCariKod->setObjectName(QStringLiteral("txtCariKod"));
    txtCariKod->setReadOnly(true);
    txtCariIsim = new QLineEdit(current);
    txtCariIsim->setObjectName(QStringLiteral("txtCariIsim"));
    txtCariIsim->setReadOnly(true);
    cg->addWidget(new QLabel(QStringLiteral("Cari Kod"), current), 0, 0);
    cg->addWidget(txtCariKod, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Cari İsim"), current), 1, 0);
    cg->addWidget(txtCariIsim, 1, 1);
    layout->addWidget(current);

    auto *target = new QGroupBox(QStringLiteral("Değiştirilecek Cari Bilgiler"), this);
    target->setObjectName(QStringLiteral("grbYeniCari"));
    auto *tg = new QGridLayout(target);
    txtyeniCariKod = new QLineEdit(target);
    txtyeniCariKod->setObjectName(QStringLiteral("txtyeniCariKod"));
    // Routes this box's focus-out events through eventFilter, which is where the typed code is
    // checked.
    txtyeniCariKod->installEventFilter(this);
    btnRehber = new QToolButton(target);
    btnRehber->setObjectName(QStringLiteral("btnRehber"));
    btnRehber->setText(QStringLiteral("..."));
    txtyeniCariisim = new QLineEdit(target);
    txtyeniCariisim->setObjectName(QStringLiteral("txtyeniCariisim"));
    txtyeniCariisim->setReadOnly(true);
    tg->addWidget(new QLabel(QStringLiteral("Cari Kod"), target), 0, 0);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(txtyeniCariKod);
    codeRow->addWidget(btnRehber);
    tg->addLayout(codeRow, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Cari İsim"), target), 1, 0);
    tg->addWidget(txtyeniCariisim, 1, 1);
    layout->addWidget(target);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnDegistir = new QPushButton(QStringLiteral("Değiştir"), this);
    btnDegistir->setObjectName(QStringLiteral("btnDegistir"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    buttons->addWidget(btnDegistir);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);

    connect(btnRehber, &QToolButton::clicked, this, [this] { btnRehberClick(); });
    connect(btnDegistir, &QPushButton::clicked, this, [this] { btnDegistirClick(); });
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // The width is fixed at 460; the height comes from the layout.
    resize(460, sizeHint().height());
}

void TfrmSepetCariDegistirme::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Filled here rather than in the constructor, because the caller sets fCariKod and fCariIsim
    // after construction.
    txtCariKod->setText(fCariKod);
    txtCariIsim->setText(fCariIsim);
    txtyeniCariKod->setFocus();
}

bool TfrmSepetCariDegistirme::eventFilter(QObject *watched, QEvent *e)
{
    // Only the new-code box losing focus is handled; every other event passes straight to the base
    // class.
    if (watched == txtyeniCariKod && e->type() == QEvent::FocusOut) {
        // The conditions run in order, so txtyeniCariKodExit is evaluated last. No lookup runs
        // when the window or a popup takes the focus, or when focus moves to the lookup button or
        // to İptal.
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Leaving for the lookup button or the dialog's own close is not a check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && focusWidget() != btnRehber
            && focusWidget() != btnIptal && !txtyeniCariKodExit())
            QTimer::singleShot(0, txtyeniCariKod, [this] { txtyeniCariKod->setFocus(); });
    }
    // Always returns the base result, so the event is never consumed and the box loses focus
    // normally before the queued refocus runs.
    return QDialog::eventFilter(watched, e);
}

bool TfrmSepetCariDegistirme::txtyeniCariKodExit()
{
    const QString code = txtyeniCariKod->text().trimmed();
    // An empty code fails without clearing the name box, so a name shown earlier stays visible.
    if (code.isEmpty())
        return false;
    RecordSet rs;
    // Without a CariPlasiyerKodu any code known to SqlHedefCari is accepted; otherwise the lookup
    // is also keyed on that salesman code.
    if (m_user.CariPlasiyerKodu.isEmpty()) {
        rs = m_db.open(SqlHedefCari, {{QStringLiteral("CARIKOD"), code}});
    } else {
        rs = m_db.open(SqlHedefCariPlasiyer,
            {{QStringLiteral("CARIKOD"), code}, {QStringLiteral("PLASIYERKODU"), m_user.CariPlasiyerKodu}});
    }
    // An unknown code clears the name, so the name of an earlier valid code is not left on screen.
    if (rs.isEmpty()) {
        txtyeniCariisim->clear();
        return false;
    }
    // The name is read from the first row's CARI_ISIM column.
    txtyeniCariisim->setText(rs.text(0, rs.col(u"CARI_ISIM")));
    return true;
}

void TfrmSepetCariDegistirme::btnRehberClick()
{
    // Without a lookup callback the button does nothing.
    if (!cariLookup)
        return;
    const QString code = cariLookup();
    if (code.isEmpty())
        return;
    // The chosen code is checked with the same lookup used when leaving the box, which fills in
    // the name; the true/false answer is not used.
    txtyeniCariKod->setText(code);
    txtyeniCariKodExit();
}

void TfrmSepetCariDegistirme::btnDegistirClick()
{
    const QString target = txtyeniCariKod->text().trimmed();
    // Only emptiness and equality with the current customer are checked here; whether the code
    // exists rests on the focus-out check.
    if (target.isEmpty() || target == fCariKod) {
        ShowMessageDialog(QStringLiteral("Yeni cari Kod girmelisiniz."), MessageKind::Attention);
        return;
    }
    if (!AskConfirmation(QStringLiteral("Seçili ürünleri seçilen Cariye aktarılacak eminmisiniz !!...")))
        return;
    // PLASIYERKODU receives the session's KullaniciKodu, not the CariPlasiyerKodu used by the
    // lookup. fTumSepet is passed through unchanged.
    m_db.execute(SqlSepetCariDegisim,
        {{QStringLiteral("EskiCariKod"), fCariKod}, {QStringLiteral("YeniCariKod"), target},
            {QStringLiteral("PLASIYERKODU"), m_user.KullaniciKodu}, {QStringLiteral("TumSepet"), fTumSepet}});
    // The dialog closes with Accepted only after the statement has run.
    accept();
}
