/*
 * Builds a report page from a Spec: a filter bar whose boxes depend on the period kind, a main
 * grid and, when a detail query is given, a second grid in a splitter. Getir gathers the filter
 * values through inputs(), then runs the master query on a BackgroundQuery, and the detail query
 * too when the master returns rows. The detail rows are kept in m_detailRows, and showDetail
 * filters them by the current master row's link field, so moving through the master grid never
 * queries again.
 */
#include "finance/FinanceReportPage.h"

#include "core/Guard.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/BackgroundQuery.h"
#include "widgets/GridExport.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QStringList monthNames()
{
    return {QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık")};
}

GridColumn reportColumn(
    const QString &grid, const char *field, const QString &caption, int width, const QString &format)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    // The name is grid + "View" + field, e.g. grdPrim with TUTAR gives grdPrimViewTUTAR.
    // applyFooters builds the same name from the grid's object name, so a footer finds its column
    // only when both use this scheme.
    c.name = grid + QStringLiteral("View") + c.field;
    return c;
}

namespace {

QComboBox *monthBox(const QString &name, int month, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    const QStringList names = monthNames();
    for (int m = 0; m < 12; ++m)
        box->addItem(names[m], m + 1);
    box->setCurrentIndex(month - 1);
    return box;
}

QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

void applyFooters(DataGrid *grid, const std::vector<FinanceReportPage::Footer> &footers)
{
    for (const FinanceReportPage::Footer &f : footers)
        grid->setFooter(grid->objectName() + QStringLiteral("View") + QLatin1String(f.field), f.kind, f.format);
    grid->setFooterVisible(!footers.empty());
}

} // namespace

FinanceReportPage::FinanceReportPage(Spec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("pnl") + m_spec.name);
    auto *bar = new QHBoxLayout;
    if (!m_spec.salesmanCombo.isEmpty()) {
        cmbSalesman = new QComboBox(this);
        cmbSalesman->setObjectName(m_spec.salesmanCombo);
        cmbSalesman->setMinimumWidth(120);
        bar->addWidget(new QLabel(QStringLiteral("Plasiyer"), this));
        bar->addWidget(cmbSalesman);
    }
    // Only the boxes of the chosen period are created. With Period::None they stay null and
    // inputs() keeps its defaults.
    switch (m_spec.period) {
    case Period::Dates:
    case Period::YearDates:
        dtFrom = dateBox(m_spec.fromName, this);
        dtTo = dateBox(m_spec.toName, this);
        bar->addWidget(new QLabel(QStringLiteral("Başlangıç"), this));
        bar->addWidget(dtFrom);
        bar->addWidget(new QLabel(QStringLiteral("Bitiş"), this));
        bar->addWidget(dtTo);
        break;
    case Period::Months:
        cmbFrom = monthBox(m_spec.fromName, 1, this);
        cmbTo = monthBox(m_spec.toName, 12, this);
        bar->addWidget(new QLabel(QStringLiteral("İlk Ay"), this));
        bar->addWidget(cmbFrom);
        bar->addWidget(new QLabel(QStringLiteral("Son Ay"), this));
        bar->addWidget(cmbTo);
        break;
    case Period::None:
        break;
    }
    btnGetir = new QPushButton(m_spec.buttonText, this);
    btnGetir->setObjectName(m_spec.button);
    // The button always exists so its clicked signal can be connected, but it is hidden when
    // buttonText is empty.
    btnGetir->setVisible(!m_spec.buttonText.isEmpty());
    bar->addWidget(btnGetir);
    bar->addStretch();

    grid = new DataGrid(this);
    grid->setObjectName(m_spec.name);
    grid->setColumns(m_spec.columns);
    applyFooters(grid, m_spec.footers);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(bar);
    if (m_spec.runDetail) {
        auto *split = new QSplitter(Qt::Vertical, this);
        split->addWidget(grid);
        auto *box = new QWidget(split);
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        if (!m_spec.detailCaption.isEmpty())
            bl->addWidget(new QLabel(m_spec.detailCaption, box));
        detail = new DataGrid(box);
        detail->setObjectName(m_spec.detailName);
        detail->setColumns(m_spec.detailColumns);
        applyFooters(detail, m_spec.detailFooters);
        bl->addWidget(detail);
        split->addWidget(box);
        l->addWidget(split, 1);
        connect(grid, &DataGrid::currentRowChanged, this, &FinanceReportPage::showDetail);
    } else {
        l->addWidget(grid, 1);
    }

    pmListe = new QMenu(this);
    mnExcel = pmListe->addAction(QStringLiteral("Excel'e Aktar"));
    mnExcel->setObjectName(QStringLiteral("mnExcel") + m_spec.name);
    connect(mnExcel, &QAction::triggered, this, &FinanceReportPage::exportFocused);
    // Both grids share one menu; detail is null without a detail query and is skipped.
    for (DataGrid *g : {grid, detail}) {
        if (!g)
            continue;
        QWidget *view = g->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { pmListe->exec(view->mapToGlobal(pos)); });
    }
    connect(btnGetir, &QPushButton::clicked, this, &FinanceReportPage::Getir);
    connect(grid, &DataGrid::cellDoubleClicked, this, [this](int row, const QString &) { emit rowDoubleClicked(row); });
    // Called here so the period boxes hold today's or this year's dates from the start.
    sessionStarted();
}

FinanceReportPage::~FinanceReportPage() = default;

void FinanceReportPage::sessionStarted()
{
    const QDate today = QDate::currentDate();
    // Dates starts both boxes on today; YearDates spans 1 January to 31 December of the current
    // year.
    if (m_spec.period == Period::Dates) {
        dtFrom->setDate(today);
        dtTo->setDate(today);
    } else if (m_spec.period == Period::YearDates) {
        dtFrom->setDate(QDate(today.year(), 1, 1));
        dtTo->setDate(QDate(today.year(), 12, 31));
    }
}

void FinanceReportPage::customerChanged()
{
    if (!m_spec.perCustomer)
        return;
    grid->clear();
    // A page in view follows the new customer once the switch has finished.
    QTimer::singleShot(0, this, [this] {
        // Visibility is checked when the timer fires, not when the customer changes. A page out of
        // view stays empty until Getir runs again.
        if (isVisible())
            guardSlot(this, [this] { Getir(); });
    });
}

void FinanceReportPage::setSalesmen(const QStringList &codes)
{
    if (!cmbSalesman)
        return;
    cmbSalesman->clear();
    cmbSalesman->addItems(codes);
    cmbSalesman->setCurrentIndex(-1);
}

FinanceReportPage::Inputs FinanceReportPage::inputs() const
{
    Inputs in;
    // dtTo and cmbTo are created together with dtFrom and cmbFrom, so testing the first of each
    // pair is enough.
    if (dtFrom) {
        in.from = dtFrom->date();
        in.to = dtTo->date();
    }
    if (cmbFrom) {
        in.fromMonth = cmbFrom->currentData().toInt();
        in.toMonth = cmbTo->currentData().toInt();
    }
    // A chosen salesman wins. Without a combo, the logged-in user's own salesman code is used,
    // which may be empty.
    if (cmbSalesman)
        in.salesman = cmbSalesman->currentText().trimmed();
    else if (const TProgramUser *u = sessionState().ProgramUser)
        in.salesman = u->CariPlasiyerKodu.trimmed();
    if (const TProgramUser *u = sessionState().ProgramUser)
        in.customer = u->CariKodu;
    if (const TProperties *p = sessionState().Properties)
        in.company = p->CompanyBr();
    return in;
}

void FinanceReportPage::Getir()
{
    // Stops when a login is needed and the sessionActive hook reports no session; a missing hook
    // does not stop it.
    if (m_spec.needsLogin && hooks.sessionActive && !hooks.sessionActive())
        return;
    const Inputs in = inputs();
    // With a salesman combo, nothing runs until one is chosen, and setSalesmen leaves the combo
    // unselected.
    if (cmbSalesman && in.salesman.isEmpty())
        return;
    if (!m_query)
        m_query = new BackgroundQuery(this, hooks.searchConnection, QStringLiteral("Rapor hazırlanıyor..."));
    // The progress strip is put under the filter bar, at index 1, only on the first run.
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()); l && l->indexOf(m_query->progressStrip()) < 0)
        l->insertWidget(1, m_query->progressStrip());
    // run, runDetail and in are copied into the task, so it reads neither m_spec nor the widgets.
    // Only detailRows is shared by reference, and it is taken over once run returns a value.
    const Query run = m_spec.run;
    const Query runDetail = m_spec.runDetail;
    RecordSet detailRows;
    const std::optional<RecordSet> rows = m_query->run(hooks.db(), [run, runDetail, in, &detailRows](Db &db) {
        RecordSet master = run(db, in);
        if (runDetail && !master.isEmpty())
            detailRows = runDetail(db, in);
        return master;
    });
    // No value leaves both grids and m_detailRows as they were.
    if (!rows)
        return;
    m_detailRows = std::move(detailRows);
    grid->setRecordSet(*rows);
    if (detail) {
        detail->clear();
        // The first row is selected and showDetail is called directly, so the detail grid is
        // refilled even when no master row can be selected.
        if (grid->rowCount() > 0)
            grid->setCurrentRow(0);
        showDetail(grid->currentRow());
    }
}

void FinanceReportPage::showDetail(int masterRow)
{
    if (!detail)
        return;
    RecordSet part;
    const QStringList columns = m_detailRows.columnNames();
    part.setColumns(columns);
    const RecordSet &master = grid->recordSet();
    const int mc = master.columnIndex(m_spec.linkField);
    const int dc = m_detailRows.columnIndex(m_spec.linkField);
    // An out-of-range row, or a link field missing from either record set, leaves part with its
    // columns but no rows.
    if (masterRow >= 0 && masterRow < master.recordCount() && mc >= 0 && dc >= 0) {
        const QString key = master.text(masterRow, mc);
        for (int r = 0; r < m_detailRows.recordCount(); ++r) {
            // Keys are compared as text: master key "120" picks every detail row whose link field
            // reads "120".
            if (m_detailRows.text(r, dc) != key)
                continue;
            for (int c = 0; c < columns.size(); ++c)
                part.addVariant(m_detailRows.value(r, c));
            part.endRow();
        }
    }
    detail->setRecordSet(std::move(part));
}

void FinanceReportPage::exportFocused()
{
    DataGrid *target = grid;
    // The detail grid is exported only while its view has focus; otherwise the master grid is.
    if (detail && detail->view()->hasFocus())
        target = detail;
    ExportViewToExcel(*target);
}
