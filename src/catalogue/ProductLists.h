#pragma once

#include "widgets/Seams.h"

#include <QWidget>
#include <functional>

class BrowserView;
class DataGrid;
class Db;
class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QSpinBox;

// One ready-made product list of the main window: its parameters, its button
// and its grid. Rows lead to pictures, equivalents and the basket like the
// search result.
class ProductListPage : public QWidget, public SessionParticipant
{
    Q_OBJECT
public:
    enum class Kind { BugunGiren, EnCokSatan, HareketsizStok, FiyatDegisen, KritikStok };

    struct Hooks
    {
        std::function<Db &()> db;
        // Column visibility and captions of the result grid's stock columns,
        // handed to the equivalents order dialog.
        std::function<bool()> sessionActive;
    } hooks;

    ProductListPage(Kind kind, const ProgramSeams &seams, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The button: checks the parameters and queries the list.
    void Getir();
    void cellDoubleClicked(int row, const QString &column);
    void enterPressed(int row);
    void sessionStarted() override;

    DataGrid *grid = nullptr;
    QPushButton *btnGetir = nullptr;
    QDateEdit *dtBaslangic = nullptr; // today's arrivals
    QDateEdit *dtBitis = nullptr;
    QSpinBox *numGun = nullptr; // non-moving stock, changed prices
    QMenu *pmListe = nullptr;
    QAction *mnExcel = nullptr;

private:
    void buildColumns();
    QString gridName() const;
    Kind m_kind;
    const ProgramSeams &m_seams;
};

// "Kataloglar": the distributor's web catalogues, opened in the browser on the right.
class CataloguePage : public QWidget
{
    Q_OBJECT
public:
    CataloguePage(std::function<Db &()> db, QWidget *parent = nullptr);
    void Load();
    void open(int row);

    DataGrid *grdKatalog = nullptr;
    BrowserView *browser = nullptr;

private:
    std::function<Db &()> m_db;
};
