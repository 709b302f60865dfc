#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class DataGrid;
class Db;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The search text of a complementary group's codes: " ('A','B')", each code
// through MapTurkishLetters and quoted as an SQL string literal. The search
// procedure parses it and binds each code; it never becomes SQL text.
QString ComplementaryCodeList(const QStringList &codes);

// The complementary groups of one product (a small tool window). A
// double-click on a group with members hands its code list to `search` and
// closes the window.
class TfrmTamamlayiciUrun : public QDialog
{
    Q_OBJECT
public:
    TfrmTamamlayiciUrun(
        Db &db, const QString &stokKodu, std::function<void(const QString &)> search, QWidget *parent = nullptr);
    void grdTamamlayiciDblClick();

    DataGrid *grdTamamlayici = nullptr;

private:
    Db &m_db;
    std::function<void(const QString &)> m_search;
};

// Equivalence groups ("Muadil Stok Tanımlama").
class TfrmStokMuadil : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStokMuadil(Db &db, QWidget *parent = nullptr);
    void btnBulClick();
    void MuadilYapClick();
    void MuadilCikarClick();

    QLineEdit *edtHizli2 = nullptr;
    QComboBox *cmbMarka = nullptr;
    QLineEdit *edtMuadil = nullptr;
    QPushButton *btnBul = nullptr;
    DataGrid *grdMuadilView = nullptr;
    QMenu *pmMuadil = nullptr;
    QAction *mnMuadilYap = nullptr;
    QAction *mnMuadilCikar = nullptr;
    QAction *mnExcel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList selectedCodes() const;
    Db &m_db;
    bool m_shown = false;
};

// Complementary groups and their members ("Tamamlayıcı Grup Stok Tanımlama").
class TfrmTamamlayici : public QDialog
{
    Q_OBJECT
public:
    struct Lookups
    {
        // The complementary-group look-up: a TAMAMLAYICI_ID, empty when cancelled.
        std::function<QString()> group;
        // The stock look-up: a stock code, empty when cancelled.
        std::function<QString()> stock;
    };
    TfrmTamamlayici(Db &db, Lookups lookups, QWidget *parent = nullptr);

    // Row actions as the grids' editors and navigators call them.
    bool postGroup(int row, const QString &aciklama);
    void deleteGroup();
    bool postMember(int row, const QString &stokKodu);
    void deleteMember();
    void groupLookupClick();
    void stockLookupClick();
    void openGroups();
    void openMembers();
    int currentGroupId() const;

    QTableWidget *grdGrup = nullptr;
    QTableWidget *grdUye = nullptr;
    QPushButton *btnGrupRehber = nullptr;
    QPushButton *btnGrupSil = nullptr;
    QPushButton *btnStokRehber = nullptr;
    QPushButton *btnUyeSil = nullptr;

private:
    void fillNewRow(QTableWidget *grid, const QString &caption);
    void groupEdited(QTableWidgetItem *item);
    void memberEdited(QTableWidgetItem *item);
    void keepEditing(QTableWidget *grid, int row, const QString &typed);
    void keepFocus(QTableWidget *grid);
    Db &m_db;
    Lookups m_lookups;
    bool m_filling = false;
};

// Supplier cards ("Tedarikçi Listesi"); a click chooses one.
class TfrmTedarikci : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTedarikci(Db &db, QWidget *parent = nullptr);
    QString chosen() const { return m_chosen; }
    // Moves to the first supplier whose name begins with text (case-sensitive).
    void jumpTo(const QString &text);

    QListWidget *lstTedarikci = nullptr;
    QPushButton *btnIptal = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QString m_chosen;
};
