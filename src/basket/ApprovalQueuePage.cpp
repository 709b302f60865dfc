/*
 * Builds the approval-queue page: a toolbar of buttons and three option check boxes above a grid
 * of waiting orders, which is filled by running SqlBekleyenSiparis with a KILIT parameter taken
 * from chkKilit. A refresh through tmrSiparisOnayTimer reloads the grid and then calls
 * qrySiparisKontrolAfterOpen, which selects the newest row and may play a sound and show a popup
 * when the page is not in view. The buttons and double-clicks do not act on orders themselves;
 * they emit openOrderRequested or lockRequested with the current row's order number. The grid's
 * context menu opens an error dialog for failed rows and reloads the grid when that dialog is
 * accepted.
 */
#include "basket/ApprovalQueuePage.h"

#include "basket/OrderSql.h"
#include "basket/TfrmHataAciklama.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "db/Db.h"
#include "widgets/DataGrid.h"
#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A cell of the named field as text; empty when the field is missing.
QString fieldText(const RecordSet &rs, int row, QStringView field)
{
    // columnIndex is negative for a missing field; that and an out-of-range row both give an empty
    // string, so callers can compare with codes such as "E" or "X" without checking the row first.
    const int c = rs.columnIndex(field);
    return c < 0 || row < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
}

// Drawn on the first call and cached in a function-local static, so every locked row and the
// Kilitle button share one icon; the pixmap is filled transparent first so that only the drawn
// shapes show.
QIcon lockIcon()
{
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x1f), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.5, 1.5, 7, 8), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0xa4, 0x1b));
        p.drawRoundedRect(QRectF(2.5, 6.5, 11, 8.5), 1.5, 1.5);
        p.setBrush(QColor(0x5a, 0x45, 0x10));
        p.drawEllipse(QRectF(7, 9, 2, 2.5));
        return QIcon(pm);
    }();
    return icon;
}

// Maps the ONAYLANMIS code to its caption: "H" waiting, "E" transferred, "X" failed; any other
// code, an empty one included, is shown unchanged.
QString durumText(const QString &code)
{
    if (code == u"H")
        return QStringLiteral("Beklemede");
    if (code == u"E")
        return QStringLiteral("Aktarildi");
    if (code == u"X")
        return QStringLiteral("Hata Aktarılamadı");
    return code;
}

// Every box starts checked, so sound, message and the lock filter are all on until the user clears
// them.
QCheckBox *optionBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    return box;
}

} // namespace

ApprovalQueuePage::ApprovalQueuePage(std::function<Db &()> db, QWidget *parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("pnlSiparisOnay"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *bar = new QHBoxLayout;
    // Every toolbar button goes through this helper so that object name, text-beside-icon style
    // and auto-raise stay uniform; an empty icon name skips bayiIcon, which lets btnKilitle take
    // lockIcon afterwards.
    auto button = [this, bar](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        if (!icon.isEmpty())
            b->setIcon(bayiIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    btnSiparisOnayYenile = button("btnSiparisOnayYenile", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    btnSiparisAc = button("btnSiparisAc", QStringLiteral("Sipariş Aç"), QStringLiteral("siparis"));
    btnKilitle = button("btnKilitle", QStringLiteral("Kilitle / Aç"), QString());
    btnKilitle->setIcon(lockIcon());
    bar->addSpacing(16);
    chkSes = optionBox(this, "chkSes", QStringLiteral("Ses"));
    chkMesaj = optionBox(this, "chkMesaj", QStringLiteral("Mesaj"));
    chkKilit = optionBox(this, "chkKilit", QStringLiteral("Kilitliler Gelmesin"));
    bar->addWidget(chkSes);
    bar->addWidget(chkMesaj);
    bar->addWidget(chkKilit);
    bar->addStretch();
    layout->addLayout(bar);

    grdSiparisOnay = new DataGrid(this);
    grdSiparisOnay->setObjectName(QStringLiteral("grdSiparisOnay"));
    const QString money = QStringLiteral(",0.00;-,0.00");
    // KILIT_SEBEP is loaded but hidden because the Kilit column reads it for its hint; columns
    // with a text callback show derived text instead of the raw field.
    grdSiparisOnay->setColumns({
        {.field = QStringLiteral("KILIT_SEBEP"),
            .caption = QStringLiteral("Sebep"),
            .name = QStringLiteral("grdSiparisOnayKILIT_SEBEP"),
            .visible = false},
        {.field = QStringLiteral("siparis_no"),
            .caption = QStringLiteral("Sipariş No"),
            .width = 70,
            .name = QStringLiteral("grdSiparisOnaysiparis_no")},
        {.field = QStringLiteral("SUBEADI"),
            .caption = QStringLiteral("Sevkiyat Yeri"),
            .width = 110,
            .name = QStringLiteral("grdSiparisOnaySUBEADI")},
        {.field = QStringLiteral("tarih"),
            .caption = QStringLiteral("Sipariş Tarihi"),
            .width = 125,
            .kind = GridColumn::Kind::DateTime,
            .name = QStringLiteral("grdSiparisOnaytarih")},
        {.field = QStringLiteral("SEVKTIPI"),
            .caption = QStringLiteral("Bakiye Takip"),
            .width = 90,
            .name = QStringLiteral("grdSiparisOnaySEVKTIPI")},
        {.field = QStringLiteral("SEVKFIRMA"),
            .caption = QStringLiteral("Sevk Firma"),
            .width = 100,
            .name = QStringLiteral("grdSiparisOnaySEVKFIRMA")},
        {.field = QStringLiteral("kilitli"),
            .caption = QStringLiteral("Kilit"),
            .width = 36,
            .name = QStringLiteral("grdSiparisOnaykilitli"),
            .alignment = Qt::AlignCenter,
            .icon = [](const RecordSet &rs,
                        int row) { return fieldText(rs, row, u"kilitli") == u"E" ? lockIcon() : QIcon(); },
            .text = [](const RecordSet &, int) -> QString { return QString(); },
            // the reason only on a locked row: an opened order keeps its last reason
            .hint = [](const RecordSet &rs, int row) -> QString {
                // The value is trimmed before the comparison, so a padded "H " still counts as
                // opened and shows no reason.
                return fieldText(rs, row, u"kilitli").trimmed() != u"H" ? fieldText(rs, row, u"KILIT_SEBEP")
                                                                        : QString();
            }},
        {.field = QStringLiteral("cari_kodu"),
            .caption = QStringLiteral("Cari Kodu"),
            .width = 90,
            .name = QStringLiteral("grdSiparisOnaycari_kodu")},
        {.field = QStringLiteral("KOSUL_KODU"),
            .caption = QStringLiteral("Koşul Kodu"),
            .width = 80,
            .name = QStringLiteral("grdSiparisOnayKOSUL_KODU")},
        {.field = QStringLiteral("PLASIYER_KODU"),
            .caption = QStringLiteral("Plasiyer Kodu"),
            .width = 95,
            .name = QStringLiteral("grdSiparisOnayPLASIYER_KODU")},
        {.field = QStringLiteral("muhasebe_onay"),
            .caption = QStringLiteral("Muhasebe Onay"),
            .width = 105,
            .name = QStringLiteral("grdSiparisOnaymuhasebe_onay"),
            .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("cari_isim"),
            .caption = QStringLiteral("Cari İsim"),
            .width = 200,
            .name = QStringLiteral("grdSiparisOnaycari_isim")},
        {.field = QStringLiteral("ILCE"),
            .caption = QStringLiteral("İlçe"),
            .width = 90,
            .name = QStringLiteral("grdSiparisOnayILCE")},
        {.field = QStringLiteral("IL"),
            .caption = QStringLiteral("İl"),
            .width = 80,
            .name = QStringLiteral("grdSiparisOnayIL")},
        {.field = QStringLiteral("genel_toplam"),
            .caption = QStringLiteral("Tutar"),
            .width = 90,
            .displayFormat = money,
            .name = QStringLiteral("grdSiparisOnaygenel_toplam")},
        {.field = QStringLiteral("siparis_not"),
            .caption = QStringLiteral("Siparis Not"),
            .width = 160,
            .name = QStringLiteral("grdSiparisOnaysiparis_not")},
        {.field = QStringLiteral("ONAYLANMIS"),
            .caption = QStringLiteral("İşlem Durumu"),
            .width = 110,
            .name = QStringLiteral("grdSiparisOnayONAYLANMIS"),
            .text = [](const RecordSet &rs, int row) -> QString {
                // For example, a code of "X" shows "Hata Aktarılamadı".
                return durumText(fieldText(rs, row, u"ONAYLANMIS"));
            },
            .foreground = [](const RecordSet &rs, int row) -> std::optional<QColor> {
                // Only failed rows turn red; nullopt leaves the grid's default colour on every
                // other row.
                if (fieldText(rs, row, u"ONAYLANMIS") == u"X")
                    return QColor(Qt::red);
                return std::nullopt;
            }},
    });
    // The footer counts the orders under the number column and sums the amounts under the Tutar
    // column.
    grdSiparisOnay->setFooterVisible(true);
    grdSiparisOnay->setFooter(QStringLiteral("grdSiparisOnaysiparis_no"), FooterKind::Count);
    grdSiparisOnay->setFooter(
        QStringLiteral("grdSiparisOnaygenel_toplam"), FooterKind::Sum, QStringLiteral("###,##0.00"));
    layout->addWidget(grdSiparisOnay, 1);

    ppHata = new QMenu(this);
    ppHata->setObjectName(QStringLiteral("ppHata"));
    HataGster1 = ppHata->addAction(QStringLiteral("Hata  Göster"));
    HataGster1->setObjectName(QStringLiteral("HataGster1"));
    // The menu is requested on the view and pos is in viewport coordinates, hence the mapping from
    // viewport() to global; it opens on any row, and HataGster1Click decides whether anything
    // happens.
    QTableView *view = grdSiparisOnay->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
        [this, view](const QPoint &pos) { ppHata->popup(view->viewport()->mapToGlobal(pos)); });
    connect(HataGster1, &QAction::triggered, this, &ApprovalQueuePage::HataGster1Click);

    // Yenile takes the same path as the timer, including the announcement step.
    connect(btnSiparisOnayYenile, &QToolButton::clicked, this, &ApprovalQueuePage::tmrSiparisOnayTimer);
    connect(btnSiparisAc, &QToolButton::clicked, this, [this] {
        // currentSiparisNo returns 0 when there is no usable row, so these handlers emit only for
        // a real order number.
        if (const int no = currentSiparisNo())
            emit openOrderRequested(no);
    });
    connect(grdSiparisOnay, &DataGrid::cellDoubleClicked, this, [this](int, const QString &) {
        if (const int no = currentSiparisNo())
            emit openOrderRequested(no);
    });
    connect(btnKilitle, &QToolButton::clicked, this, [this] {
        if (const int no = currentSiparisNo())
            emit lockRequested(no);
    });

    // Set last, once the widget exists; callers may replace it, and qrySiparisKontrolAfterOpen
    // also copes with it being empty.
    lookingAtPage = [this] { return isVisible() && !window()->isMinimized(); };
}

void ApprovalQueuePage::useOptionBoxes(QCheckBox *kilit, QCheckBox *mesaj, QCheckBox *ses)
{
    // The member pointer is taken by reference so the member itself is redirected; a null or
    // identical box leaves it alone. The page's own box is hidden and loses its object name but is
    // not deleted, so it stays a child of the page.
    auto swap = [](QCheckBox *&own, QCheckBox *other) {
        if (!other || other == own)
            return;
        own->hide();
        own->setObjectName(QString());
        own = other;
    };
    swap(chkKilit, kilit);
    swap(chkMesaj, mesaj);
    swap(chkSes, ses);
}

int ApprovalQueuePage::currentSiparisNo() const
{
    // The row is range-checked because currentRow can be -1 when nothing is selected.
    const RecordSet &rs = grdSiparisOnay->recordSet();
    const int row = grdSiparisOnay->currentRow();
    if (row < 0 || row >= rs.recordCount())
        return 0;
    // toInt gives 0 for empty or non-numeric text, so such a row looks the same as no selection to
    // callers.
    return fieldText(rs, row, u"SIPARIS_NO").toInt();
}

void ApprovalQueuePage::open()
{
    // KILIT is "H" while "Kilitliler Gelmesin" is checked and a null value otherwise; the new
    // record set replaces the grid's previous rows.
    RecordSet rs = m_db().open(SqlBekleyenSiparis,
        {{QStringLiteral("KILIT"), chkKilit->isChecked() ? QVariant(QStringLiteral("H")) : QVariant()}});
    grdSiparisOnay->setRecordSet(std::move(rs));
}

void ApprovalQueuePage::tmrSiparisOnayTimer()
{
    // Only std::exception is caught; on failure the grid keeps its previous rows and no
    // announcement is made.
    try {
        open();
    } catch (const std::exception &) {
        return; // the next tick tries again
    }
    qrySiparisKontrolAfterOpen();
}

void ApprovalQueuePage::qrySiparisKontrolAfterOpen()
{
    // The page stays silent only while the application is active and the page is in view; an
    // inactive application, a minimised window or an unset lookingAtPage all lead to an
    // announcement.
    if (sessionState().AppActive && lookingAtPage && lookingAtPage())
        return;
    const RecordSet &rs = grdSiparisOnay->recordSet();
    const int count = rs.recordCount();
    if (count == 0)
        return;
    // The last row is taken as the newest: with 3 rows, row 2 is selected and its cari code and
    // name form the popup text, with "3" passed as the second argument.
    const int last = count - 1;
    grdSiparisOnay->setCurrentRow(last);
    // Sound and message are independent, and each follows its own box, which may be one handed in
    // through useOptionBoxes.
    if (chkSes->isChecked())
        prompter().playSound(sessionState().NotifySound);
    if (chkMesaj->isChecked())
        PopupMessage(fieldText(rs, last, u"cari_kodu") + u' ' + fieldText(rs, last, u"cari_isim"),
            QString::number(count));
}

void ApprovalQueuePage::HataGster1Click()
{
    const RecordSet &rs = grdSiparisOnay->recordSet();
    const int row = grdSiparisOnay->currentRow();
    // Only failed rows ("X") have an error to show; other rows, an empty grid and no selection do
    // nothing.
    if (rs.isEmpty() || row < 0 || row >= rs.recordCount() || fieldText(rs, row, u"ONAYLANMIS") != u"X")
        return;
    // The dialog gets the current row's order number and HATAACK text, with dialogHost as its
    // owner.
    TfrmHataAciklama dlg(
        m_db(), fieldText(rs, row, u"SIPARIS_NO").toInt(), fieldText(rs, row, u"HATAACK"), dialogHost());
    // Any result other than acceptance leaves the grid as it is.
    if (runModal(dlg) != QDialog::Accepted)
        return;
    // Show the order back in its waiting state; no announcement for it.
    try {
        // Errors from this reload are dropped without a message.
        open();
    } catch (const std::exception &) {}
}
