/*
 * Closes open order lines picked from a list, in two windows that share one base: the order or
 * customer window and the brand window. Both build their columns and the close button through the
 * protected constructor, then add their own search boxes and call watchControls. btnStokGetirClick
 * fills the list from the query that the filled boxes select. btnEvetClick closes the selected
 * rows through OpenOrderLines::siparisleriKapat and, only when that reports Kaydedildi, calls the
 * virtual afterClose to empty the boxes and the list. The brand window overrides the focus box,
 * the message, the balance flag (always false) and the reset.
 */
#include "ordertools/TfrmSiparisKapatma.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TextHelpers.h"
#include "db/Db.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "widgets/DataGrid.h"
#include "widgets/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// the list's columns
GridColumn col(const char *field, const QString &caption, int width, const QString &format = {}, bool visible = true)
{
    // Forwards to OrderLinesWindow::lineColumn, so both windows describe their columns the same
    // way.
    return OrderLinesWindow::lineColumn(field, caption, width, format, visible);
}
} // namespace

// Delegates to the shared constructor first, so the columns and the close button exist before the
// order and customer boxes are added and watchControls runs.
TfrmSiparisKapatma::TfrmSiparisKapatma(Db &db, QWidget *parent) : TfrmSiparisKapatma(db, parent, false)
{
    setObjectName(QStringLiteral("TfrmSiparisKapatma"));
    addOrderCustomerBoxes();
    watchControls();
}

// The bool only selects this overload. It builds what both windows share and leaves the search
// boxes to the constructor that calls it.
TfrmSiparisKapatma::TfrmSiparisKapatma(Db &db, QWidget *parent, bool)
    : OrderLinesWindow(db, QStringLiteral("Sipariş Kapatma"), parent)
{
    setupColumns();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnEvet = new QPushButton(QStringLiteral("Siparişleri Kapat"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setAutoDefault(false);
    bottom->addWidget(btnEvet);
    // The button row is appended as the last row of the window's vertical layout.
    qobject_cast<QVBoxLayout *>(layout())->addLayout(bottom);
    connect(btnEvet, &QPushButton::clicked, this, [this] { btnEvetClick(); });
}

void TfrmSiparisKapatma::setupColumns()
{
    const QString price = QStringLiteral(",0.00;-,0.00");
    grdStokView->setColumns({col("STHAR_TARIH", QStringLiteral("Belge Tarihi"), 80, QStringLiteral("date")),
        col("FISNO", QStringLiteral("Belge No"), 130), col("SIPDURUM", QStringLiteral("Sipariş Türü"), 70),
        col("STRA_SIPKONT", QStringLiteral("KN"), 30),
        col("STHAR_TESTAR", QStringLiteral("Teslim Tarihi"), 80, QStringLiteral("date")),
        col("STOK_KODU", QStringLiteral("Stok Kodu"), 120), col("STOK_ADI", QStringLiteral("Stok Adı"), 220),
        col("STHAR_GCMIK", QStringLiteral("Miktar"), 60), col("TESLIMMIK", QStringLiteral("Teslim Miktar"), 60),
        col("KALANMIK", QStringLiteral("Kalan Miktar"), 60), col("STHAR_BF", QStringLiteral("Brüt Fiyat"), 80, price),
        col("INCKEYNO", QStringLiteral("Sıra"), 50), col("STHAR_NF", QStringLiteral("Net Fiyat"), 80, price, false),
        col("DEPO_KODU", QStringLiteral("Depo Kodu"), 50, {}, false), col("INC_KEY_NO", QString(), 50, {}, false),
        col("STHAR_ACIKLAMA", QStringLiteral("Cari Kod"), 90, {}, false)});
}

QWidget *TfrmSiparisKapatma::firstBox() const
{
    return edtBelgeNo;
}

QString TfrmSiparisKapatma::noSelectionMessage() const
{
    return QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...");
}

bool TfrmSiparisKapatma::bakiyeIslem() const
{
    return chkSiparisBakiyeIslem->isChecked();
}

bool TfrmSiparisKapatma::edtBelgeNoExit()
{
    // True when SqlSiparisNoKontrol returns at least one row for the trimmed order number.
    return !m_db.open(SqlSiparisNoKontrol, {{QStringLiteral("BELGENO"), edtBelgeNo->text().trimmed()}}).isEmpty();
}

void TfrmSiparisKapatma::prefill(const QString &cariKodu, bool bakiye)
{
    edtCariKodu->setText(cariKodu);
    chkSiparisBakiyeIslem->setChecked(bakiye);
    // Fetches at once, so a caller gets the customer's list without the button being pressed.
    btnStokGetirClick();
}

void TfrmSiparisKapatma::btnStokGetirClick()
{
    WaitCursor wait;
    const QString belgeNo = edtBelgeNo->text().trimmed();
    const QString cari = edtCariKodu->text().trimmed();
    // An order number takes precedence over the customer code. The customer code is bound to both
    // CKOD1 and CKOD2, and the balance check box chooses between the balance-request query and the
    // plain customer query.
    if (!belgeNo.isEmpty()) {
        openList(m_db.open(
            SqlKapatmaSiparis, {{QStringLiteral("SUBE_KODU"), subeKodu()}, {QStringLiteral("FISNO"), belgeNo}}));
    } else if (!cari.isEmpty()) {
        openList(m_db.open(chkSiparisBakiyeIslem->isChecked() ? SqlKapatmaBakiyeIslem : SqlKapatmaCari,
            {{QStringLiteral("SUBE_KODU"), subeKodu()}, {QStringLiteral("CKOD1"), cari},
                {QStringLiteral("CKOD2"), cari}}));
    } else {
        // With neither box filled nothing is fetched, and focus goes to the customer box.
        edtCariKodu->setFocus();
    }
}

void TfrmSiparisKapatma::btnEvetClick()
{
    // An open but empty list sends the user back to the first search box instead of showing the
    // selection message.
    if (listOpen() && grdStokView->rowCount() == 0) {
        firstBox()->setFocus();
        return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        ShowMessageDialog(noSelectionMessage(), MessageKind::Attention);
        return;
    }
    if (!AskConfirmation(QStringLiteral("Siparişler Kapatılacak. Eminmisiniz")))
        return;
    OpenOrderLines::Sonuc sonuc;
    {
        // The wait cursor lives only inside this block, so it is gone before the success message
        // below is shown.
        WaitCursor wait;
        sonuc = OpenOrderLines::siparisleriKapat(
            m_db, grdStokView->recordSet(), rows, subeKodu(), bakiyeIslem(), ProgramUser().PlasiyerKodu);
    }
    // Any result other than Kaydedildi leaves the boxes and the list as they were.
    if (sonuc != OpenOrderLines::Sonuc::Kaydedildi)
        return;
    ShowMessageDialog(QStringLiteral("Siparişler Kapatıldı"), MessageKind::Success);
    afterClose();
}

void TfrmSiparisKapatma::afterClose()
{
    edtBelgeNo->clear();
    edtCariKodu->clear();
    chkSiparisBakiyeIslem->setChecked(false);
    closeList();
}

// ---------------------------------------------------------------- by brand

TfrmMarkaSiparisKapatma::TfrmMarkaSiparisKapatma(Db &db, QWidget *parent) : TfrmSiparisKapatma(db, parent, true)
{
    setObjectName(QStringLiteral("TfrmMarkaSiparisKapatma"));
    // The brand box, the branch combo and the fetch button are placed at fixed cells of the shared
    // top grid; column 5 takes the spare width.
    edtMarka = addLookupBox(m_top, 0, "edtMarka", QStringLiteral("Marka"), TRehberListType::rbMarka);
    m_top->addWidget(new QLabel(QStringLiteral("Şube Kodu"), this), 0, 3);
    m_top->addWidget(cmbSubeKodu, 0, 4);
    m_top->addWidget(btnStokGetir, 1, 3, 1, 2);
    m_top->setColumnStretch(5, 1);
    // the brand window has neither order nor customer boxes
    chkSiparisBakiyeIslem->hide();
    watchControls();
}

QWidget *TfrmMarkaSiparisKapatma::firstBox() const
{
    return edtMarka;
}

QString TfrmMarkaSiparisKapatma::noSelectionMessage() const
{
    return QStringLiteral("Kapatılacak satırları seçmelisiniz...");
}

bool TfrmMarkaSiparisKapatma::edtMarkaExit()
{
    // True when SqlMarkaKontrol finds the brand after MapTurkishLetters has mapped the trimmed
    // text.
    return !m_db.open(SqlMarkaKontrol, {{QStringLiteral("MARKA"), MapTurkishLetters(edtMarka->text().trimmed())}})
                .isEmpty();
}

void TfrmMarkaSiparisKapatma::btnStokGetirClick()
{
    const QString marka = edtMarka->text().trimmed();
    if (marka.isEmpty()) {
        edtMarka->setFocus();
        return;
    }
    WaitCursor wait;
    openList(m_db.open(SqlKapatmaMarka, {{QStringLiteral("MKOD"), marka}, {QStringLiteral("SUBEKODU"), subeKodu()}}));
}

void TfrmMarkaSiparisKapatma::afterClose()
{
    edtMarka->clear();
    closeList();
}

bool TfrmMarkaSiparisKapatma::eventFilter(QObject *watched, QEvent *event)
{
    // Only a focus loss from a filled brand box is checked. Losing focus to another window or to a
    // popup is ignored, so switching away or opening a list is not blocked.
    if (event->type() == QEvent::FocusOut && watched == edtMarka && !edtMarka->text().trimmed().isEmpty()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // For an unknown brand, focus is given back through a zero-delay timer, which runs after
        // Qt has finished moving focus away; setting it directly here would be overridden by that
        // move.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !edtMarkaExit())
            QTimer::singleShot(0, edtMarka, [this] { edtMarka->setFocus(); });
    }
    // The event is always passed on, so the base class still sees it.
    return TfrmSiparisKapatma::eventFilter(watched, event);
}
