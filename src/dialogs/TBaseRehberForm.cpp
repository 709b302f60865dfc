/*
 * Implements the lookup dialog: a left panel with Bul and the filter boxes, a grid over a
 * RecordSetModel, and Tamam and İptal below. A derived form calls TextEditCreate once per field;
 * each call adds a filter box and a grid column. It may also call addKisit, and it sets TableName,
 * SortField, ReturnField and FocusControlName. btnBulClick builds the query from the box names and
 * texts, opens it on m_db and fills the model. btnEvetClick reads ReturnField from the current row
 * into m_returnValue and accepts. The event filter on the grid and the boxes routes Enter, typed
 * characters and Down between them.
 */
#include "dialogs/TBaseRehberForm.h"

#include "widgets/GridExport.h"

#include "core/ColorValue.h"
#include "db/Db.h"
#include "widgets/ModalDialogs.h"
#include "widgets/RecordSetModel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kLeftWidth = 178;
// Both colours are packed in $BBGGRR order for ToQColor.
constexpr int kLeftColour = 15857143; // $BBGGRR
constexpr int kLabelColour = 8421504;

// Genel falls through to Auto, leaving the grid to choose how to show the column.
GridColumn::Kind columnKind(RehberAlan::Gorunum g)
{
    switch (g) {
    case RehberAlan::Gorunum::Tutar:
        return GridColumn::Kind::Number;
    case RehberAlan::Gorunum::Tarih:
        return GridColumn::Kind::Date;
    case RehberAlan::Gorunum::TarihSaat:
        return GridColumn::Kind::DateTime;
    case RehberAlan::Gorunum::Genel:
        break;
    }
    return GridColumn::Kind::Auto;
}

} // namespace

TBaseRehberForm::TBaseRehberForm(Db &db, QWidget *parent)
    : QDialog(parent ? parent : dialogHost(),
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_db(db)
{
    setObjectName(u"BaseRehberForm"_s);
    setSizeGripEnabled(true);

    // the main window's colour
    if (QWidget *host = parentWidget()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, host->window()->palette().color(QPalette::Window));
        setPalette(pal);
    }

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(u"pnlLeft"_s);
    pnlLeft->setFixedWidth(kLeftWidth);
    pnlLeft->setAutoFillBackground(true);
    {
        QPalette pal = pnlLeft->palette();
        pal.setColor(QPalette::Window, ToQColor(kLeftColour));
        pnlLeft->setPalette(pal);
    }

    btnBul = new QPushButton(u"Bul"_s, pnlLeft);
    btnBul->setObjectName(u"btnBul"_s);
    btnBul->setGeometry(2, 4, 173, 30);
    // As the default button, Bul runs the search when Enter is pressed in a filter box.
    // eventFilter turns this off while the grid has the focus.
    btnBul->setDefault(true);
    connect(btnBul, &QPushButton::clicked, this, &TBaseRehberForm::btnBulClick);

    m_model = new RecordSetModel(this);
    grdRehber = new QTableView(this);
    grdRehber->setObjectName(u"grdRehber"_s);
    grdRehber->setModel(m_model);
    applyGridStyle(grdRehber);
    grdRehber->setSortingEnabled(false);
    grdRehber->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees the grid's focus and key events before the grid acts on them.
    grdRehber->installEventFilter(this);
    connect(grdRehber, &QTableView::doubleClicked, this, [this](const QModelIndex &) { btnEvetClick(); });

    ppExcel = new QMenu(this);
    ppExcel->setObjectName(u"ppExcel"_s);
    mmRehper = ppExcel->addAction(u"Excel'e Aktar"_s);
    mmRehper->setObjectName(u"mmRehper"_s);
    connect(mmRehper, &QAction::triggered, this, &TBaseRehberForm::mmRehperClick);
    connect(grdRehber, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The export item is disabled while the grid has no rows.
        mmRehper->setEnabled(m_model->rowCount() > 0);
        ppExcel->popup(grdRehber->viewport()->mapToGlobal(pos));
    });

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(u"pnlBottom"_s);
    btnEvet = new QPushButton(u"Tamam"_s, pnlBottom);
    btnEvet->setObjectName(u"btnEvet"_s);
    btnEvet->setMinimumWidth(90);
    connect(btnEvet, &QPushButton::clicked, this, &TBaseRehberForm::btnEvetClick);
    btnHayir = new QPushButton(u"İptal"_s, pnlBottom);
    btnHayir->setObjectName(u"btnHayir"_s);
    btnHayir->setMinimumWidth(90);
    connect(btnHayir, &QPushButton::clicked, this, &TBaseRehberForm::btnHayirClick);

    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(6, 6, 6, 6);
    bottom->addStretch();
    bottom->addWidget(btnEvet);
    bottom->addWidget(btnHayir);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    middle->addWidget(pnlLeft);
    middle->addWidget(grdRehber, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(middle, 1);
    root->addWidget(pnlBottom);

    // This is only the starting size; the first showEvent centres the dialog on its parent.
    resize(682, 440);
}

TBaseRehberForm::~TBaseRehberForm() = default;

void TBaseRehberForm::TextEditCreate(
    const QString &AFieldName, const QString &AFieldCaption, int AFieldWidth, RehberAlan::Gorunum gorunum)
{
    // n is the index of the new box, and rows step 44 px. Box 0 has its label at y 40 and edit at
    // 58; box 2 has its label at 128 and edit at 146.
    const int n = fPos;

    auto *label = new QLabel(u"  "_s + AFieldCaption, pnlLeft);
    label->setObjectName(u"Label"_s + AFieldName);
    label->setGeometry(1, 40 + 44 * n, 175, 22);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ToQColor(kLabelColour));
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);

    auto *box = new QLineEdit(pnlLeft);
    // The object name is the field name. filterBox, and btnBulClick when it builds the query, read
    // it back, so it must be a column of the source.
    box->setObjectName(AFieldName);
    box->setGeometry(2, 58 + 44 * n, 173, 25);
    box->installEventFilter(this);
    m_boxes.append(box);

    // the tab order follows creation: Bul, the boxes, the grid, the buttons
    QWidget *before = m_boxes.size() > 1 ? static_cast<QWidget *>(m_boxes.at(m_boxes.size() - 2)) : btnBul;
    setTabOrder(before, box);
    setTabOrder(box, grdRehber);
    setTabOrder(grdRehber, btnEvet);
    setTabOrder(btnEvet, btnHayir);

    GridColumn col;
    col.field = AFieldName;
    col.caption = AFieldCaption;
    col.width = AFieldWidth;
    col.kind = columnKind(gorunum);
    if (gorunum == RehberAlan::Gorunum::Tutar)
        col.displayFormat = u",0.00"_s;
    m_model->addColumn(col);
    // Column widths are reapplied after each added column.
    m_model->applyWidths(grdRehber);

    // The panel is kept tall enough for the last box plus 6 px. With n = 2 that is 58 + 88 + 25 +
    // 6 = 177.
    pnlLeft->setMinimumHeight(58 + 44 * n + 25 + 6);
    fPos = n + 1;
}

void TBaseRehberForm::addKisit(const RehberKisit &kisit)
{
    // Repeated calls add up: lines are appended in call order and values are set by parameter
    // name.
    m_kisit.lines += kisit.lines;
    for (int i = 0; i < kisit.params.size(); ++i)
        m_kisit.params.set(kisit.params.nameAt(i), kisit.params.valueAt(i));
}

QLineEdit *TBaseRehberForm::filterBox(const QString &fieldName) const
{
    // Returns the first box with that name, or null when none matches.
    for (QLineEdit *b : m_boxes)
        if (b->objectName() == fieldName)
            return b;
    return nullptr;
}

void TBaseRehberForm::btnBulClick()
{
    QStringList fields;
    QStringList texts;
    // Names and texts are taken in creation order, so box k binds as RHB_F(k+1).
    for (const QLineEdit *b : m_boxes) {
        fields << b->objectName();
        texts << b->text();
    }
    m_lastSorgu = buildRehberSorgu(fields, texts, TableName, m_kisit, SortField);

    // Marking the dialog closed while reloading makes btnEvetClick ignore Tamam and double-clicks
    // until the new rows are in.
    m_open = false;
    m_model->clear();
    m_model->applyWidths(grdRehber);
    RecordSet rs = m_db.open(m_lastSorgu.sql, m_lastSorgu.params);
    m_model->setRecordSet(std::move(rs));
    // Widths are applied again once the new record set is in the model.
    m_model->applyWidths(grdRehber);
    fitNarrowColumns();
    m_open = true;
    // The first row is made current, so Enter or Tamam right after a search picks it.
    if (m_model->rowCount() > 0)
        grdRehber->setCurrentIndex(m_model->index(0, 0));
    grdRehber->setFocus(Qt::OtherFocusReason);
}

void TBaseRehberForm::fitNarrowColumns()
{
    // Codes, dates and amounts that would be cut off are widened (by up to
    // 60%) as far as the grid has room left; name columns keep their width.
    const int count = m_model->columnCount();
    if (count == 0)
        return;
    // the last column is stretched over the rest: count it with its own width
    int room = grdRehber->viewport()->width() - qMax(m_model->columns()[count - 1].width, 0);
    for (int c = 0; c < count - 1; ++c)
        room -= grdRehber->columnWidth(c);
    for (int c = 0; c < count - 1 && room > 0; ++c) {
        const int given = m_model->columns()[c].width;
        // Columns with no set width, or 200 px and more (the name columns), are skipped.
        if (given <= 0 || given >= 200)
            continue;
        // The need is capped at 8/5 of the given width. A column given 80 can reach at most 128.
        // With need 110 and room 20 it gets 100, room reaches 0 and the loop stops.
        const int need = qMin(qMax(static_cast<QAbstractItemView *>(grdRehber)->sizeHintForColumn(c),
                                  grdRehber->horizontalHeader()->sectionSizeHint(c)),
            given * 8 / 5);
        const int extra = qMin(need - given, room);
        if (extra > 0) {
            grdRehber->setColumnWidth(c, given + extra);
            room -= extra;
        }
    }
}

void TBaseRehberForm::btnEvetClick()
{
    if (!m_open || m_model->rowCount() == 0)
        return;
    // With no current row the first row is used.
    int row = grdRehber->currentIndex().row();
    if (row < 0)
        row = 0;
    const RecordSet &rs = m_model->recordSet();
    // ReturnField is looked up by column name in the open record set.
    m_returnValue = rs.text(row, rs.col(ReturnField));
    accept();
}

void TBaseRehberForm::btnHayirClick()
{
    reject();
}

void TBaseRehberForm::mmRehperClick()
{
    ExportTableToExcel(*grdRehber);
}

QLineEdit *TBaseRehberForm::typingTarget() const
{
    // The last focused box comes first, then the FocusControlName box, then the first box.
    if (m_lastBox)
        return m_lastBox;
    if (QLineEdit *b = filterBox(FocusControlName))
        return b;
    return m_boxes.isEmpty() ? nullptr : m_boxes.first();
}

void TBaseRehberForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres and focuses, so a dialog shown again keeps its position and
    // focus.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    centreOn(this, parentWidget());
    // An empty FocusControlName selects the first box. A name matching no box gives null and
    // leaves the focus where it is.
    QLineEdit *first =
        FocusControlName.isEmpty() ? (m_boxes.isEmpty() ? nullptr : m_boxes.first()) : filterBox(FocusControlName);
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

bool TBaseRehberForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdRehber) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Enter chooses from the grid ...
            btnBul->setDefault(false);
            break;
        case QEvent::FocusOut:
            // ... and searches from everywhere else
            btnBul->setDefault(true);
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                btnEvetClick();
                return true;
            }
            const QString text = k->text();
            // A printable, non-space character typed without Ctrl, Alt or Meta goes to a filter
            // box. Typing "a" on the grid appends "a" to the last used box. Spaces and shortcuts
            // stay with the grid.
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                if (QLineEdit *box = typingTarget()) {
                    box->setFocus(Qt::OtherFocusReason);
                    // Moving the cursor to the end without selecting makes the character add to
                    // the existing text instead of replacing it.
                    box->end(false);
                    box->insert(text);
                    return true;
                }
            }
            break;
        }
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (auto *box = qobject_cast<QLineEdit *>(watched); box && m_boxes.contains(box)) {
        if (event->type() == QEvent::FocusIn) {
            // The box is remembered so that typingTarget sends later typing on the grid back to
            // it.
            m_lastBox = box;
        } else if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Down or PageDown moves from a box to the grid only when there are rows. Row 0
            // becomes current if no row is.
            if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_PageDown) && k->modifiers() == Qt::NoModifier
                && m_model->rowCount() > 0) {
                if (!grdRehber->currentIndex().isValid())
                    grdRehber->setCurrentIndex(m_model->index(0, 0));
                grdRehber->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
