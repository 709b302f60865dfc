#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "db/RecordSet.h"

#include <QDialog>

class BackgroundQuery;
class DataGrid;
class Db;
class Params;
class RecordSet;
struct SqlStatement;
class QComboBox;
class QLabel;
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
    virtual void Load() = 0;
    void btnOncekiClick();
    void grdHareketDblClick();

protected:
    // connection: a connection of its own for the movement lists, read on a
    // worker (the window keeps painting, Esc cancels); unset: db on this thread.
    using Connection = std::function<std::unique_ptr<Db>()>;
    StokHareketForm(Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent, Connection connection);
    // Code and name boxes, the years, the previous code.
    void prepare();
    // A movement list; nothing when the read was cancelled.
    std::optional<RecordSet> readList(const SqlStatement &sql, const Params &params);
    Db &m_db;
    BackgroundQuery *m_query = nullptr;
    QWidget *m_top = nullptr; // filter row, for the window's own boxes

private:
    void markInUse();
};

// "Stok Hareket": every movement of the product.
class TfrmTumStokHareket final : public StokHareketForm
{
    Q_OBJECT
public:
    TfrmTumStokHareket(
        Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent = nullptr, Connection connection = {});
    void Load() override;

    // The balance of the shown movements (entries less exits).
    QLabel *lblBakiye = nullptr;
};

// "Cari Bazda Stok Hareket": the movements of the customer and its linked customers.
class TfrmStokHareket final : public StokHareketForm
{
    Q_OBJECT
public:
    TfrmStokHareket(
        Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent = nullptr, Connection connection = {});
    void Load() override;

    QComboBox *cmbCariKod = nullptr;
    QLineEdit *edtCariAdi = nullptr;
};

// "Stok Hareket Detay": one movement, read-only.
class TFrmStokHareketDetay final : public QDialog
{
    Q_OBJECT
public:
    TFrmStokHareketDetay(const RecordSet &rs, int row, QWidget *parent = nullptr);
    // The shown value of a field by its caption ("Net Fiyat").
    QString valueOf(const QString &caption) const;

private:
    QList<std::pair<QString, QLineEdit *>> m_values;
};
