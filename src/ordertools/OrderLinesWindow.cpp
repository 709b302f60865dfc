/*
 * Base dialog of the order-line tools: a grid layout of input boxes above a multi-select grid of
 * lines, with a branch combo filled at construction and a "Stokları Getir" button that calls
 * btnStokGetirClick. Editing a box, changing the branch or toggling the request checkbox clears
 * the fetched list through closeList, so the grid never shows lines fetched for other inputs.
 * watchControls installs the event filter only on focusable children that exist when it runs, so
 * it has to be called after the boxes are added. The filter turns Enter into moving to the next
 * field and F2 into a click on the box's lookup button, and it checks a code box when focus leaves
 * it.
 */
#include "ordertools/OrderLinesWindow.h"

#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "dialogs/TRehber.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "widgets/DataGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

OrderLinesWindow::OrderLinesWindow(Db &db, const QString &caption, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(caption);
    resize(1100, 640);
    auto *root = new QVBoxLayout(this);
    m_top = new QGridLayout;
    root->addLayout(m_top);

    grdStokView = new DataGrid(this);
    grdStokView->setObjectName(QStringLiteral("grdStokView"));
    grdStokView->setMultiSelect(true);
    root->addWidget(grdStokView, 1);

    chkSiparisBakiyeIslem = new QCheckBox(QStringLiteral("Sipariş Bakiye İşlemlerindekini getir"), this);
    chkSiparisBakiyeIslem->setObjectName(QStringLiteral("chkSiparisBakiyeIslem"));
    cmbSubeKodu = new QComboBox(this);
    cmbSubeKodu->setObjectName(QStringLiteral("cmbSubeKodu"));
    btnStokGetir = new QPushButton(QStringLiteral("Stokları Getir"), this);
    btnStokGetir->setObjectName(QStringLiteral("btnStokGetir"));
    btnStokGetir->setAutoDefault(false);
    connect(btnStokGetir, &QPushButton::clicked, this, [this] { btnStokGetirClick(); });
    connect(chkSiparisBakiyeIslem, &QCheckBox::toggled, this, [this] { closeList(); });
    connect(cmbSubeKodu, &QComboBox::currentIndexChanged, this, [this] { closeList(); });

    const TProperties &p = Properties();
    cmbSubeKodu->addItems(OpenOrderLines::subeKodlari(db, p.IsCokluSube));
    // Filling the combo can already emit currentIndexChanged. closeList then returns at once,
    // because no list is open yet.
    if (cmbSubeKodu->count() > 0)
        cmbSubeKodu->setCurrentIndex(0);
}

// Places the label, the box and its "…" button in columns column to column+2. The button is named
// after the box plus "Rehber", which lets F2 find it, and it takes no focus, so Tab skips it and
// watchControls leaves it unwatched.
QLineEdit *OrderLinesWindow::addLookupBox(
    QGridLayout *grid, int row, const char *name, const QString &caption, TRehberListType type, int column)
{
    auto *label = new QLabel(caption, this);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    label->setBuddy(edit);
    auto *look = new QToolButton(this);
    look->setObjectName(QLatin1String(name) + QStringLiteral("Rehber"));
    look->setText(QStringLiteral("…"));
    look->setToolTip(QStringLiteral("Rehber (F2)"));
    look->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(look, row, column + 2);
    // textEdited fires only for typing, so setText from a lookup closes the list explicitly
    // instead.
    connect(edit, &QLineEdit::textEdited, this, [this] { closeList(); });
    // An empty code means the lookup was cancelled, and the box is left as it was. Otherwise focus
    // moves on from the box, which on a watched box fires its FocusOut check with the chosen code.
    connect(look, &QToolButton::clicked, this, [this, edit, type] {
        const QString code = lookupCode(type);
        if (code.isEmpty())
            return;
        edit->setText(code);
        closeList();
        edit->setFocus();
        focusNextChild();
    });
    return edit;
}

QString OrderLinesWindow::lookupCode(TRehberListType type)
{
    // A set hooks.lookup replaces the lookup dialog. A customer lookup is limited by the user's
    // customer restriction.
    if (hooks.lookup)
        return hooks.lookup(type);
    TRehber rehber(m_db, this);
    if (type == TRehberListType::rbCari)
        return rehber.RehberCreate(type, RehberKisit::serverLines(ProgramUser().PlasiyerCariKisit));
    return rehber.RehberCreate(type);
}

bool OrderLinesWindow::edtCariKoduExit()
{
    // True only when a customer row exists for the trimmed code.
    return !m_db.open(SqlCariKontrol, {{QStringLiteral("CARI_KOD"), edtCariKodu->text().trimmed()}}).isEmpty();
}

void OrderLinesWindow::addOrderCustomerBoxes()
{
    edtBelgeNo = addLookupBox(m_top, 0, "edtBelgeNo", QStringLiteral("Sipariş No"), TRehberListType::rbMusteriSiparis);
    edtCariKodu = addLookupBox(m_top, 1, "edtCariKodu", QStringLiteral("Cari Kodu"), TRehberListType::rbCari);
    m_top->addWidget(chkSiparisBakiyeIslem, 2, 1, 1, 2);
    m_top->addWidget(new QLabel(QStringLiteral("Şube Kodu"), this), 0, 3);
    m_top->addWidget(cmbSubeKodu, 0, 4);
    m_top->addWidget(btnStokGetir, 1, 3, 1, 2);
    m_top->setColumnStretch(5, 1);
}

void OrderLinesWindow::watchControls()
{
    // Only widgets that can take focus are watched. This excludes the lookup buttons and labels.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

GridColumn OrderLinesWindow::lineColumn(
    const char *field, const QString &caption, int width, const QString &format, bool visible)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    // Column names get a "grdStokView" prefix followed by the field name.
    c.name = QStringLiteral("grdStokView") + QLatin1String(field);
    c.visible = visible;
    return c;
}

int OrderLinesWindow::subeKodu() const
{
    // Text that is not a number gives branch 0.
    return cmbSubeKodu->currentText().trimmed().toInt();
}

QList<int> OrderLinesWindow::selectedRows() const
{
    return grdStokView->selectedRows();
}

void OrderLinesWindow::closeList()
{
    // Returns without clearing when no list is open and the grid is empty, so repeated edits do no
    // extra work.
    if (!m_listOpen && grdStokView->rowCount() == 0)
        return;
    m_listOpen = false;
    grdStokView->clear();
}

void OrderLinesWindow::openList(const RecordSet &rs)
{
    grdStokView->setRecordSet(rs);
    // A freshly loaded list starts with no rows selected.
    grdStokView->view()->clearSelection();
    m_listOpen = true;
}

bool OrderLinesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Buttons and item views keep Enter for themselves, so Enter still clicks a button and
        // still works inside the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w && w != this
            && !qobject_cast<QAbstractButton *>(w) && !w->inherits("QAbstractItemView")) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_F2 && w) {
            // F2 clicks the button named after the focused widget plus "Rehber", if one exists.
            if (auto *look = findChild<QToolButton *>(w->objectName() + QStringLiteral("Rehber"))) {
                look->click();
                return true;
            }
        }
    }
    // An empty box is not checked. When the check fails, focus is given back through a zero-delay
    // timer, so it comes after the current focus change has finished.
    if (event->type() == QEvent::FocusOut && (watched == edtBelgeNo || watched == edtCariKodu)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // a lookup or message window taking the keyboard is not leaving the box
        if (!edit->text().trimmed().isEmpty() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            const bool ok = watched == edtBelgeNo ? edtBelgeNoExit() : edtCariKoduExit();
            if (!ok)
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        }
    }
    // Events that return above are consumed. All other events go on to the normal handling.
    return QDialog::eventFilter(watched, event);
}
