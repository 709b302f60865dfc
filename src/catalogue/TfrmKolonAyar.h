#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class Db;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Ayarlar": the user's result-grid columns (tick to show), the caption of
// the dealer-price column and its two multipliers. Flags stored as 2 are
// withheld: their rows are not offered and are written back as 2.
class TfrmKolonAyar : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString caption;
        QString flag;
    };
    // The rows in their order, captions of the discount rows from the settings.
    static QList<Row> rows();

    explicit TfrmKolonAyar(Db &db, QWidget *parent = nullptr);

    // Runs after a successful save (GetGridValues).
    std::function<void()> onSaved;

    QTableWidget *grdAyar = nullptr;
    QLineEdit *edtBaslik = nullptr;
    QDoubleSpinBox *numCarpan = nullptr;
    QDoubleSpinBox *numIskCarpan = nullptr;
    QLineEdit *edtStokDurumu = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnIptal = nullptr;

    // Value of a flag as it would be saved (0, 1 or 2).
    int value(const QString &flag) const;
    void setChecked(const QString &flag, bool on);
    bool isOffered(const QString &flag) const;

    void Load();
    void btnKaydetClick();

private:
    int rowOf(const QString &flag) const;

    Db &m_db;
    QList<Row> m_rows;
    QHash<QString, int> m_values;
};
