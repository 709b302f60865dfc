/*
 * Builds three dialogs. The password dialog passes the typed password to a check function the
 * caller supplies, closes only when that check answers Right, and clears the password box on every
 * close and on destruction. The customer window is a read-only form that FormShow fills from the
 * session's ProgramUser. The due-date calculator keeps its entries in m_calc; after every change
 * showRows copies m_calc's rows into the grid and the last row into the summary boxes, while an
 * event filter turns Enter and leaving a box into the steps of entering a row.
 */
#include "account/AccountDialogs.h"

#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

// ---------------------------------------------------------------- TfrmNetsisSifre

TfrmNetsisSifre::TfrmNetsisSifre(
    const QString &kullaniciKodu, std::function<Account::PasswordCheck(const QString &)> check, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_check(std::move(check))
{
    setObjectName(QStringLiteral("TfrmNetsisSifre"));
    setWindowTitle(QStringLiteral("Şifrenizi giriniz.."));
    auto *form = new QFormLayout(this);
    edtKullaniciAdi = new QLineEdit(kullaniciKodu, this);
    edtKullaniciAdi->setObjectName(QStringLiteral("edtKullaniciAdi"));
    edtSifre = new QLineEdit(this);
    edtSifre->setObjectName(QStringLiteral("edtSifre"));
    edtSifre->setEchoMode(QLineEdit::Password);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    form->addRow(QStringLiteral("Kullanıcı Adı"), edtKullaniciAdi);
    form->addRow(QStringLiteral("Şifre"), edtSifre);
    form->addRow(btnTamam);
    connect(btnTamam, &QPushButton::clicked, this, &TfrmNetsisSifre::btnTamamClick);
    // Focus starts on the password because the user name box is already filled in.
    edtSifre->setFocus();
    resize(300, 120);
}

// The password is wiped here as well, for a dialog destroyed without passing through done.
TfrmNetsisSifre::~TfrmNetsisSifre()
{
    edtSifre->clear();
}

void TfrmNetsisSifre::btnTamamClick()
{
    // Only the password box goes to the check, so an edited user name changes nothing. NoCustomer
    // and Wrong both keep the dialog open with the typed password still in place; only Right
    // accepts.
    switch (m_check(edtSifre->text())) {
    case Account::PasswordCheck::NoCustomer:
        return; // stays open without a message
    case Account::PasswordCheck::Wrong:
        ShowMessageDialog(QStringLiteral("Gridiğiniz bilgiler yanlış tekrar deneyiniz.."), MessageKind::Attention);
        return;
    case Account::PasswordCheck::Right:
        accept();
        return;
    }
}

// accept and reject both end here, so the password is cleared however the dialog is closed through
// them.
void TfrmNetsisSifre::done(int r)
{
    edtSifre->clear();
    QDialog::done(r);
}

// ---------------------------------------------------------------- TfrmMusteriBilgi

namespace {

// Puts a caption in column 0 and a read-only box in column 1 of the given grid row; the caption is
// the box's buddy, so it hands focus to the box.
QPlainTextEdit *infoBox(QWidget *parent, const char *name, QGridLayout *grid, int row, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    label->setBuddy(box);
    grid->addWidget(label, row, 0, Qt::AlignTop);
    grid->addWidget(box, row, 1);
    return box;
}

} // namespace

TfrmMusteriBilgi::TfrmMusteriBilgi(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TfrmMusteriBilgi"));
    setWindowTitle(QStringLiteral("Müşteri Bilgileri"));
    // The dialog is only hidden when closed, so the same instance can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *grid = new QGridLayout(this);
    memUnvan = infoBox(this, "memUnvan", grid, 0, QStringLiteral("Müşteri Ünvanı"));
    memAdres = infoBox(this, "memAdres", grid, 1, QStringLiteral("Müşteri Adresi"));
    memILILCE = infoBox(this, "memILILCE", grid, 2, QStringLiteral("İl / İlçe"));
    memTel = infoBox(this, "memTel", grid, 3, QStringLiteral("Telefon"));
    // The address row gets twice the spare height of the other rows.
    grid->setRowStretch(1, 2);
    resize(769, 361);
}

// Reads ProgramUser at the moment of the call, so it must run each time before the window is shown
// to pick up the current customer. The address starts after an empty line.
void TfrmMusteriBilgi::FormShow()
{
    const TProgramUser &u = ProgramUser();
    memUnvan->setPlainText(u.Cariisim);
    memAdres->setPlainText(QStringLiteral("\n") + u.CariAdres);
    memILILCE->setPlainText(u.CariIl + QStringLiteral(" / ") + u.CariIlce);
    memTel->setPlainText(u.CariTel);
}

// ---------------------------------------------------------------- TFrmVade

namespace {

// Used to parse amounts typed with a comma decimal and dot grouping, such as "1.250,75", which
// gives 1250.75.
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// Every date box starts on today. The calendar popup matters in eventFilter: opening it takes
// focus with PopupFocusReason, and that focus change is not treated as leaving the box.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *numberBox(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

TFrmVade::TFrmVade(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFrmVade"));
    setWindowTitle(QStringLiteral("Vade Tarihi Hesaplama"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    dtBAZ = dateBox(this, "dtBAZ");
    dtVade = dateBox(this, "dtVade");
    numTutar = numberBox(this, "numTutar", false);
    numToplam = numberBox(this, "numToplam", true);
    numOrtGun = numberBox(this, "numOrtGun", true);
    dtOrtVade = dateBox(this, "dtOrtVade");
    dtOrtVade->setReadOnly(true);
    btnBazDegistir = new QPushButton(QStringLiteral("Baz Tarih Değiştir"), this);
    btnBazDegistir->setObjectName(QStringLiteral("btnBazDegistir"));
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), this);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    const auto label = [this](const QString &t) { return new QLabel(t, this); };
    top->addWidget(label(QStringLiteral("Baz Tarihi")), 0, 0);
    top->addWidget(dtBAZ, 0, 1);
    top->addWidget(btnBazDegistir, 0, 2);
    top->addWidget(label(QStringLiteral("Vade Tarihi")), 1, 0);
    top->addWidget(dtVade, 1, 1);
    top->addWidget(label(QStringLiteral("Tutar")), 2, 0);
    top->addWidget(numTutar, 2, 1);
    top->addWidget(label(QStringLiteral("Toplam")), 0, 3);
    top->addWidget(numToplam, 0, 4);
    top->addWidget(label(QStringLiteral("Ort. Gün")), 1, 3);
    top->addWidget(numOrtGun, 1, 4);
    top->addWidget(label(QStringLiteral("Ort Vade")), 2, 3);
    top->addWidget(dtOrtVade, 2, 4);
    outer->addLayout(top);

    grdVade = new DataGrid(this);
    grdVade->setObjectName(QStringLiteral("grdVade"));
    const QString money = QStringLiteral(",0.00;-,0.00");
    grdVade->setColumns({{QStringLiteral("VD_VADE"), QStringLiteral("Vade Tarihi"), 90, QStringLiteral("date")},
        {QStringLiteral("VD_TUTAR"), QStringLiteral("Tutar"), 110, money},
        {QStringLiteral("VD_TOPLAM"), QStringLiteral("Toplam"), 110, money},
        {QStringLiteral("VD_GUN"), QStringLiteral("Gün"), 60, QStringLiteral(",0;-,0")},
        {QStringLiteral("VD_ORTVADE"), QStringLiteral("Adat Tarihi"), 90, QStringLiteral("date")}});
    auto *sil = new QAction(QStringLiteral("Satır Sil"), grdVade);
    sil->setObjectName(QStringLiteral("SatirSil"));
    grdVade->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdVade->view()->addAction(sil);
    connect(sil, &QAction::triggered, this, &TFrmVade::SatirSilClick);
    outer->addWidget(grdVade, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTemizle);
    buttons->addWidget(btnKapat);
    outer->addLayout(buttons);

    connect(btnBazDegistir, &QPushButton::clicked, this, &TFrmVade::btnBazDegistirClick);
    connect(btnTemizle, &QPushButton::clicked, this, &TFrmVade::btnTemizleClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // dtOrtVade gets no filter, so Enter there does not move on. The read-only total boxes are
    // filtered, and leaving them also commits the entry.
    for (QWidget *w : std::initializer_list<QWidget *> {dtBAZ, dtVade, numTutar, numToplam, numOrtGun})
        w->installEventFilter(this);

    // The base date stays locked until Baz Tarih Değiştir or Temizle unlocks it.
    dtBAZ->setEnabled(false);
    numTutar->setText(QStringLiteral("0"));
    // The first showRows hands today's base date to m_calc and leaves the summary boxes empty.
    showRows();
    resize(620, 420);
}

bool TFrmVade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on, as Tab does
            focusNextChild();
            return true;
        }
    }
    // Leaving a box means moving to another box of this window: not opening
    // the box's own calendar, nor switching to another window or application.
    const auto leftForAnotherBox = [event] {
        // The cast is reached only after the FocusOut test below, because && checks the event type
        // first.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    if (event->type() == QEvent::FocusOut && leftForAnotherBox()) {
        // Leaving any of the three number boxes commits the pending date and amount. Leaving dtBAZ
        // applies a new base only while it is unlocked.
        if (watched == numTutar || watched == numToplam || watched == numOrtGun)
            numTutarExit();
        else if (watched == dtBAZ && m_baseUnlocked)
            dtBAZExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmVade::numTutarExit()
{
    const QString text = numTutar->text().trimmed();
    bool ok = false;
    double amount = Turkish.toDouble(text, &ok);
    if (!ok)
        amount = text.toDouble(&ok);
    if (!ok) {
        ShowMessageDialog(QStringLiteral("Tutar alanına geçerli bir sayı giriniz."), MessageKind::Attention);
        numTutar->setText(QStringLiteral("0"));
        numTutar->selectAll();
        return;
    }
    // An invalid due date keeps the typed amount so it can be corrected.
    if (!dtVade->date().isValid()) {
        ShowMessageDialog(QStringLiteral("Geçerli bir vade tarihi giriniz."), MessageKind::Attention);
        return;
    }
    if (amount > 0 && m_calc.add(dtVade->date(), amount))
        showRows();
    resetEntry();
}

// Relocks the base, puts the due date back to today and the amount to 0, and moves focus to the
// due date, ready for the next entry.
void TFrmVade::resetEntry()
{
    dtBAZ->setEnabled(false);
    dtVade->setDate(QDate::currentDate());
    numTutar->setText(QStringLiteral("0"));
    dtVade->setFocus();
}

// The flag makes eventFilter apply the typed base when focus leaves dtBAZ.
void TFrmVade::btnBazDegistirClick()
{
    m_baseUnlocked = true;
    dtBAZ->setEnabled(true);
    dtBAZ->setFocus();
}

// showRows reads dtBAZ and hands it to m_calc again before redrawing, so the rows are recomputed
// against the new base.
void TFrmVade::dtBAZExit()
{
    m_baseUnlocked = false;
    dtBAZ->setEnabled(false);
    m_calc.setBase(dtBAZ->date());
    showRows();
}

// Grid rows and m_calc.rows() share one order because showRows adds one grid row per calc row, so
// the grid's current row index selects the same entry in m_calc.
void TFrmVade::SatirSilClick()
{
    m_calc.remove(grdVade->currentRow());
    showRows();
}

// Unlike resetEntry, this unlocks the base date and focuses it, so a new base can be chosen before
// the first entry.
void TFrmVade::btnTemizleClick()
{
    m_calc.clear();
    showRows();
    numToplam->clear();
    numOrtGun->clear();
    dtOrtVade->setDate(QDate::currentDate());
    m_baseUnlocked = true;
    dtBAZ->setEnabled(true);
    dtBAZ->setFocus();
}

// The base is read from dtBAZ on every redraw. Each grid row gets six values in the column order
// given to the RecordSet, with INC_KEYNO first, and endRow closes each row.
void TFrmVade::showRows()
{
    m_calc.setBase(dtBAZ->date());
    std::vector<QVariantList> rows;
    for (const auto &r : m_calc.rows())
        rows.push_back(
            {r.keyNo, QDateTime(r.vade, QTime(0, 0)), r.tutar, r.toplam, r.gun, QDateTime(r.ortVade, QTime(0, 0))});
    RecordSet rs;
    rs.setColumns({QStringLiteral("INC_KEYNO"), QStringLiteral("VD_VADE"), QStringLiteral("VD_TUTAR"),
        QStringLiteral("VD_TOPLAM"), QStringLiteral("VD_GUN"), QStringLiteral("VD_ORTVADE")});
    for (const QVariantList &row : rows) {
        for (const QVariant &v : row)
            rs.addVariant(v);
        rs.endRow();
    }
    grdVade->setRecordSet(std::move(rs));
    if (m_calc.rows().empty()) {
        // after the last row is gone the boxes show nothing
        numToplam->clear();
        numOrtGun->clear();
        dtOrtVade->setDate(QDate::currentDate());
        return;
    }
    // The summary boxes show the last row's toplam, gun and ortVade. For example, a toplam of
    // 1250.75 appears as "1.250,75" under the ",0.00" pattern.
    const auto &last = m_calc.rows().back();
    numToplam->setText(FormatFloat(QStringLiteral(",0.00;-,0.00"), last.toplam));
    numOrtGun->setText(FormatFloat(QStringLiteral(",0;-,0"), last.gun));
    dtOrtVade->setDate(last.ortVade);
}
