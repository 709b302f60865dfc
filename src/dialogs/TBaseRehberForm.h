#pragma once

#include "dialogs/RehberSql.h"

#include <QDialog>
#include <QList>
#include <functional>

class Db;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableView;
class QWidget;
class RecordSetModel;

// The lookup window: one filter box per column on the left, the rows of a
// server view in a read-only grid, and the value of one column of the chosen
// row handed back (ReturnValue, empty when nothing was chosen).
//
// Keys: Enter in a filter box searches, Enter in the grid (or a double click,
// or "Tamam") chooses, Escape or "İptal" cancels; Down in a filter box goes to
// the grid; typing a character in the grid continues in the last filter box.
class TBaseRehberForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBaseRehberForm(Db &db, QWidget *parent = nullptr);
    ~TBaseRehberForm() override;

    // Source text (view name followed by "where 1=1").
    QString TableName;
    // Column whose value is handed back.
    QString ReturnField;
    // ORDER BY expression; empty: none.
    QString SortField;
    // Object name of the filter box that gets the focus on showing.
    QString FocusControlName;

    const QString &ReturnValue() const { return m_returnValue; }

    // Adds a filter field: a caption label and a text box on the left panel
    // (named after the field) and a grid column.
    void TextEditCreate(const QString &AFieldName, const QString &AFieldCaption, int AFieldWidth,
        RehberAlan::Gorunum gorunum = RehberAlan::Gorunum::Genel);
    // Appends restriction lines (and their parameter values) to the query.
    void addKisit(const RehberKisit &kisit);
    const RehberKisit &kisit() const { return m_kisit; }

    // Runs the search with the current filter boxes; database errors pass on.
    void btnBulClick();
    // Chooses the current row (nothing happens without rows).
    void btnEvetClick();
    void btnHayirClick();
    // Hands the grid to the spreadsheet export.
    void mmRehperClick();

    // The filter box of a field, or null.
    QLineEdit *filterBox(const QString &fieldName) const;
    QTableView *grid() const { return grdRehber; }
    RecordSetModel *model() const { return m_model; }
    // The query of the last search (for the log and the tests).
    const RehberSorgu &lastSorgu() const { return m_lastSorgu; }
    bool isOpen() const { return m_open; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *typingTarget() const;
    void fitNarrowColumns();

    Db &m_db;
    QWidget *pnlLeft = nullptr;
    QWidget *pnlBottom = nullptr;
    QPushButton *btnBul = nullptr;
    QTableView *grdRehber = nullptr;
    QPushButton *btnEvet = nullptr;
    QPushButton *btnHayir = nullptr;
    QMenu *ppExcel = nullptr;
    QAction *mmRehper = nullptr;
    RecordSetModel *m_model = nullptr;

    QList<QLineEdit *> m_boxes;
    QLineEdit *m_lastBox = nullptr;
    int fPos = 0;
    RehberKisit m_kisit;
    RehberSorgu m_lastSorgu;
    QString m_returnValue;
    bool m_open = false;
    bool m_shownOnce = false;
};
