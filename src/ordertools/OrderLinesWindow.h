#pragma once

#include "db/RecordSet.h"
#include "dialogs/RehberSql.h"
#include "widgets/RecordSetModel.h"

#include <QDialog>
#include <functional>

class Db;
class DataGrid;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the order-line windows share: the boxes "Sipariş No" and "Cari Kodu"
// with their lookups and checks, "Sipariş Bakiye İşlemlerindekini getir", the
// branch choice, "Stokları Getir" and the multi-select list of open ERP order
// lines. Editing a box closes the list, so a command always works on a list
// that matches the boxes. Enter moves to the next control.
class OrderLinesWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        // A lookup dialog; the chosen code or "" (default: TRehber).
        std::function<QString(TRehberListType)> lookup;
    };

    OrderLinesWindow(Db &db, const QString &caption, QWidget *parent);

    QLineEdit *edtBelgeNo = nullptr;
    QLineEdit *edtCariKodu = nullptr;
    QCheckBox *chkSiparisBakiyeIslem = nullptr;
    QComboBox *cmbSubeKodu = nullptr;
    QPushButton *btnStokGetir = nullptr;
    DataGrid *grdStokView = nullptr;
    Hooks hooks;

    // Field checks run when a box is left with text; false puts the focus back.
    virtual bool edtBelgeNoExit() = 0;
    virtual bool edtCariKoduExit();
    virtual void btnStokGetirClick() = 0;

    bool listOpen() const { return m_listOpen; }
    int subeKodu() const;
    QList<int> selectedRows() const;
    void closeList();

    // A column of grdStokView on a field of the list.
    static GridColumn lineColumn(
        const char *field, const QString &caption, int width, const QString &format = {}, bool visible = true);

protected:
    // The list from a statement; it counts as open even when empty.
    void openList(const RecordSet &rs);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // "Sipariş No", "Cari Kodu", the check box, the branch and "Stokları Getir".
    void addOrderCustomerBoxes();
    // Enter moves on from every control built so far.
    void watchControls();
    QString lookupCode(TRehberListType type);
    // Adds a labelled box with a lookup button at the row of the top grid.
    QLineEdit *addLookupBox(
        QGridLayout *grid, int row, const char *name, const QString &caption, TRehberListType type, int column = 0);

    Db &m_db;
    QGridLayout *m_top = nullptr;

private:
    bool m_listOpen = false;
};
