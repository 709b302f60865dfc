/*
 * Asks for the shipping method, and for the balance-tracking choice when that feature is on,
 * before an order is placed. FormShow loads the customer's shipping methods. With rows, the combo
 * shows them as a table drop-down and the two description boxes follow the selection; without
 * rows, the combo becomes editable for free text. SevkSekli and BakiyeTakibi read the choices back
 * after the dialog closes, and AskOrderInfo ties this to the session user and copies the answers
 * into OrderInfo.
 */
#include "basket/TfrmSiparisBilgi.h"

#include "basket/OrderPlacement.h"
#include "basket/OrderSql.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/ModalDialogs.h"
#include "widgets/RecordSetModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A cell of the named field as text; empty when the field is missing.
QString fieldText(const RecordSet &rs, int row, QStringView field)
{
    // A missing column, or a row outside the record set, yields an empty string instead of an
    // out-of-range read.
    const int c = rs.columnIndex(field);
    return c < 0 || row < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
}

} // namespace

TfrmSiparisBilgi::TfrmSiparisBilgi(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmSiparisBilgi"));
    setWindowTitle(QStringLiteral("Sipariş Bilgi"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(460);

    auto *layout = new QVBoxLayout(this);

    auto *grpSevk = new QGroupBox(QStringLiteral("Sevk Şekli"), this);
    grpSevk->setObjectName(QStringLiteral("grpSevkSekli"));
    auto *form = new QFormLayout(grpSevk);
    cmbSevkSekli = new QComboBox(grpSevk);
    cmbSevkSekli->setObjectName(QStringLiteral("cmbSevkSekli"));
    cmbSevkSekli->setMaxVisibleItems(20);
    // The dialog owns the model; the record set is attached in FormShow.
    m_model = new RecordSetModel(this);
    m_model->setColumns(
        {GridColumn {.field = QStringLiteral("SEVK_TIPI"), .caption = QStringLiteral("Sevk Tipi"), .width = 120},
            GridColumn {.field = QStringLiteral("SEVK_ACIKLAMA"), .caption = QStringLiteral("Açıklama"), .width = 200},
            GridColumn {.field = QStringLiteral("SEVK_DETAY"), .caption = QStringLiteral("Detay"), .width = 130}});
    form->addRow(QStringLiteral("Sevk Şekli"), cmbSevkSekli);

    txtAciklama = new QLineEdit(grpSevk);
    txtAciklama->setObjectName(QStringLiteral("txtAciklama"));
    txtAciklama->setReadOnly(true);
    form->addRow(QStringLiteral("Son sipariş"), txtAciklama);

    txtDetay = new QPlainTextEdit(grpSevk);
    txtDetay->setObjectName(QStringLiteral("txtDetay"));
    txtDetay->setReadOnly(true);
    txtDetay->setFixedHeight(60);
    form->addRow(QStringLiteral("Açıklama"), txtDetay);
    layout->addWidget(grpSevk);

    grpBakiyeTakibi = new QGroupBox(QStringLiteral("Bakiye Takibi"), this);
    grpBakiyeTakibi->setObjectName(QStringLiteral("grpBakiyeTakibi"));
    auto *bakiye = new QVBoxLayout(grpBakiyeTakibi);
    cmbBakiyeTakibi = new QComboBox(grpBakiyeTakibi);
    cmbBakiyeTakibi->setObjectName(QStringLiteral("cmbBakiyeTakibi"));
    // The item data BVAR or BYOK, not the caption, is what BakiyeTakibi returns.
    cmbBakiyeTakibi->addItem(QStringLiteral("BAKİYE TAKİBİ VAR"), QStringLiteral("BVAR"));
    cmbBakiyeTakibi->addItem(QStringLiteral("BAKİYE TAKİBİ YAPILMASIN"), QStringLiteral("BYOK"));
    bakiye->addWidget(cmbBakiyeTakibi);
    layout->addWidget(grpBakiyeTakibi);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);

    connect(btnTamam, &QPushButton::clicked, this, &TfrmSiparisBilgi::btnTamamClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmbSevkSekli, &QComboBox::currentIndexChanged, this, &TfrmSiparisBilgi::cmbSevkSekliChange);
}

void TfrmSiparisBilgi::FormShow(const QString &cariKodu, bool salesman, bool bakiyeTakibi)
{
    // TIP carries the salesman flag, so the list depends on both the customer and the kind of
    // session.
    m_methods = m_db.open(
        SqlCariSepetSevkTipiGetir, {{QStringLiteral("CARIKOD"), cariKodu}, {QStringLiteral("TIP"), salesman}});
    // The model is reset even when the result is empty, so a list from an earlier FormShow is
    // replaced.
    m_model->setRecordSet(m_methods);
    if (m_methods.isEmpty()) {
        // No list: the shipping method is typed in.
        cmbSevkSekli->setEditable(true);
        cmbSevkSekli->clear();
    } else {
        cmbSevkSekli->setEditable(false);
        cmbSevkSekli->setModel(m_model);
        cmbSevkSekli->setModelColumn(0);
        // A table view shows all three columns in the drop-down; the combo takes ownership of the
        // view.
        auto *view = new QTableView(cmbSevkSekli);
        view->setObjectName(QStringLiteral("cmbSevkSekliList"));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setShowGrid(false);
        cmbSevkSekli->setView(view);
        m_model->applyWidths(view);
        // Wide enough for the three column widths of 120 + 200 + 130 = 450.
        view->setMinimumWidth(470);
        // The first row's descriptions are filled explicitly, because setting an index the combo
        // may already hold does not necessarily emit a change signal.
        cmbSevkSekli->setCurrentIndex(0);
        cmbSevkSekliChange(0);
    }
    // The balance group appears only when balance tracking is on; adjustSize then shrinks the
    // dialog around whatever is visible.
    grpBakiyeTakibi->setVisible(bakiyeTakibi);
    cmbBakiyeTakibi->setCurrentIndex(0);
    adjustSize();
}

void TfrmSiparisBilgi::cmbSevkSekliChange(int index)
{
    // Ignores -1 from a cleared combo and any index outside the list.
    if (m_methods.isEmpty() || index < 0 || index >= m_methods.recordCount())
        return;
    // The "Son sipariş" box shows SEVK_DETAY, and the "Açıklama" box shows SEVK_ACIKLAMA.
    txtAciklama->setText(fieldText(m_methods, index, u"SEVK_DETAY"));
    txtDetay->setPlainText(fieldText(m_methods, index, u"SEVK_ACIKLAMA"));
}

QString TfrmSiparisBilgi::SevkSekli() const
{
    // In free-text mode the typed text, trimmed, is the answer.
    if (m_methods.isEmpty())
        return cmbSevkSekli->currentText().trimmed();
    const int row = cmbSevkSekli->currentIndex();
    // In list mode the answer is the SEVK_TIPI code of the selected row, not the displayed text.
    return row < 0 ? QString() : fieldText(m_methods, row, u"SEVK_TIPI");
}

QString TfrmSiparisBilgi::BakiyeTakibi() const
{
    // isVisibleTo checks visibility relative to the dialog, so this still works after the dialog
    // has closed. A hidden group yields an empty string; for example, FormShow with bakiyeTakibi
    // false gives "".
    return grpBakiyeTakibi->isVisibleTo(this) ? cmbBakiyeTakibi->currentData().toString() : QString();
}

void TfrmSiparisBilgi::btnTamamClick()
{
    // With a list, its first row is the "no choice" row.
    const bool chosen = m_methods.isEmpty() ? !SevkSekli().isEmpty() : cmbSevkSekli->currentIndex() > 0;
    // With a list, index 0 fails even though it is a real row; in free-text mode, text that is
    // empty after trimming fails.
    if (!chosen) {
        ShowMessageDialog(QStringLiteral("Lüften Sevk Şeklini seçiniz..."), MessageKind::Attention);
        return;
    }
    accept();
}

bool AskOrderInfo(Db &db, OrderInfo &info)
{
    const TProgramUser &user = ProgramUser();
    TfrmSiparisBilgi dlg(db, dialogHost());
    // FormShow must run before runModal, because it loads the list and sets the group's
    // visibility.
    dlg.FormShow(user.CariKodu, user.IsSalesman(), Properties().BakiyeTakibi);
    if (runModal(dlg) != QDialog::Accepted)
        return false;
    // sevkFirma gets the SEVK_TIPI code or the typed text, and sevkTipi gets BVAR, BYOK or an
    // empty string. On cancel, info is left unchanged.
    info.sevkFirma = dlg.SevkSekli();
    info.sevkTipi = dlg.BakiyeTakibi();
    return true;
}
