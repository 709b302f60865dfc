#pragma once

#include "db/Params.h"
#include "db/RecordSet.h"
#include <functional>
#include <memory>

#include <QDialog>

class BackgroundQuery;
class DataGrid;
class Db;
class RecordSet;
struct SqlStatement;
class QComboBox;
class QLineEdit;
class QPushButton;

// The movements of one product in the ERP's stock ledger, one accounting year
// at a time, with the switch to the product's previous code. Salesmen open a
// movement's detail with a double-click.
class StokHareketForm : public QDialog
{
    Q_OBJECT
public:
    QString fStokKodu;
    QString fStokAdi;
    bool fGercekKod = true;

    QLineEdit *edtStokKodu = nullptr;
    QLineEdit *edtStokAdi = nullptr;
    QLineEdit *edtOnceki = nullptr;
    QPushButton *btnOnceki = nullptr;
    QComboBox *cmbYil = nullptr;
    DataGrid *grdHareket = nullptr;

    // The code the load uses: the product's own or its previous one.
    QString queryCode() const;
    // Reads the list for the choices shown. A choice made while a read runs
    // stops that read and is read next; a cancelled read leaves the list
    // empty, never showing the rows of an earlier choice.
    void Load();
    void btnOncekiClick();
    void grdHareketDblClick();

protected:
    // connection: a connection of its own for the movement lists, read on a
    // worker (the window keeps painting, Esc cancels); unset: db on this thread.
    using Connection = std::function<std::unique_ptr<Db>()>;
    StokHareketForm(Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent, Connection connection);
    // Code and name boxes, the years, the previous code.
    void prepare();
    // The window's statement and its parameters for the choices shown.
    virtual const SqlStatement &statement() const = 0;
    virtual Params params() const = 0;
    // "Sat. İsk.1" of a movement for the detail window: the server's STHAR_SATISK1.
    virtual double satIsk1(const RecordSet &rs, int row) const;
    Db &m_db;
    BackgroundQuery *m_query = nullptr;
    QWidget *m_top = nullptr; // filter row, for the window's own boxes

private:
    void markInUse();
    void fitDocumentNumbers();
    bool m_loadAgain = false;
};

// "Stok Hareket": every movement of the product.
class TfrmTumStokHareket final : public StokHareketForm
{
    Q_OBJECT
public:
    TfrmTumStokHareket(
        Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent = nullptr, Connection connection = {});

protected:
    const SqlStatement &statement() const override;
    Params params() const override;
};

// "Cari Bazda Stok Hareket": the movements of the customer and its linked customers.
class TfrmStokHareket final : public StokHareketForm
{
    Q_OBJECT
public:
    TfrmStokHareket(
        Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent = nullptr, Connection connection = {});

    QComboBox *cmbCariKod = nullptr;
    QLineEdit *edtCariAdi = nullptr;

protected:
    const SqlStatement &statement() const override;
    Params params() const override;
    double satIsk1(const RecordSet &rs, int row) const override;
};

// "Stok Hareket Detay": one movement, read-only.
class TFrmStokHareketDetay final : public QDialog
{
    Q_OBJECT
public:
    // satIsk1: "Sat. İsk.1", as the window that opens it reads it.
    TFrmStokHareketDetay(const RecordSet &rs, int row, double satIsk1, QWidget *parent = nullptr);
    // The shown value of a field by its caption ("Net Fiyat").
    QString valueOf(const QString &caption) const;

private:
    QList<std::pair<QString, QLineEdit *>> m_values;
};
