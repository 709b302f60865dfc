#pragma once

#include "db/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/Seams.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class BackgroundQuery;
class Db;
class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;

// One read-only report of the salesman, sales-support or stock tab: a period
// (dates or months), an optional salesman choice, "Getir" running one
// procedure, a grid with footer totals and, for some, a detail grid that shows
// the lines of the current master row.
class FinanceReportPage : public QWidget, public SessionParticipant
{
    Q_OBJECT
public:
    enum class Period { None, Dates, YearDates, Months };

    struct Inputs
    {
        QDate from, to;
        int fromMonth = 1, toMonth = 12;
        QString salesman; // the chosen one, or the user's own code (may be empty)
        QString customer; // the session's customer
        QString company = QStringLiteral("Norsel"); // the distributor's short name
    };
    using Query = std::function<RecordSet(Db &, const Inputs &)>;

    struct Footer
    {
        const char *field;
        FooterKind kind;
        QString format;
    };

    struct Spec
    {
        QString name; // the grid's object name
        QString button = QStringLiteral("btnGetir");
        QString buttonText = QStringLiteral("Getir"); // empty: no button, the owner runs it
        Period period = Period::Dates;
        QString fromName, toName; // object names of the period boxes
        QString salesmanCombo; // a salesman must be chosen when set
        bool needsLogin = true;
        bool perCustomer = false; // a new customer empties the grid, read again when in view
        std::vector<GridColumn> columns;
        std::vector<Footer> footers;
        Query run;
        // Detail level: rows whose linkField equals the master row's.
        QString detailName, detailCaption, linkField;
        std::vector<GridColumn> detailColumns;
        std::vector<Footer> detailFooters;
        Query runDetail;
    };

    struct Hooks
    {
        std::function<Db &()> db;
        std::function<bool()> sessionActive;
        std::function<std::unique_ptr<Db>()> searchConnection;
    } hooks;

    FinanceReportPage(Spec spec, QWidget *parent = nullptr);
    ~FinanceReportPage() override;

    void Getir();
    void sessionStarted() override;
    void customerChanged() override;
    void setSalesmen(const QStringList &codes);
    Inputs inputs() const;
    // The focused grid's export ("Excel'e Aktar").
    void exportFocused();

    DataGrid *grid = nullptr;
    DataGrid *detail = nullptr;
    QPushButton *btnGetir = nullptr;
    QDateEdit *dtFrom = nullptr, *dtTo = nullptr;
    QComboBox *cmbFrom = nullptr, *cmbTo = nullptr, *cmbSalesman = nullptr;
    QMenu *pmListe = nullptr;
    QAction *mnExcel = nullptr;

signals:
    void rowDoubleClicked(int row);

private:
    void showDetail(int masterRow);
    Spec m_spec;
    RecordSet m_detailRows;
    BackgroundQuery *m_query = nullptr;
};

// Month names of the month boxes, "Ocak" (1) to "Aralık" (12).
QStringList monthNames();
// A grid column with the usual settings of the reports.
GridColumn reportColumn(
    const QString &grid, const char *field, const QString &caption, int width = 100, const QString &format = {});
