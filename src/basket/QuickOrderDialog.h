#pragma once

// "Hızlı Sipariş": a list of codes and quantities pasted or imported from a
// CSV or XLSX file, previewed for the current customer, then put into the
// basket in one step.

#include "basket/QuickOrder.h"

#include <QDialog>
#include <functional>

class Db;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class QuickOrderDialog : public QDialog
{
public:
    QuickOrderDialog(Db &db, QWidget *parent = nullptr);

    // Reads a CSV or XLSX file into the text area; false with a message when
    // it cannot be read.
    bool importFile(const QString &path);
    // Reads the text area and fills the preview.
    void fillPreview();
    // Adds the accepted rows; the refused ones stay in the text area.
    void addToBasket();

    // Rows written by the last addToBasket.
    int added() const { return m_added; }
    const QList<QuickOrderRow> &rows() const { return m_rows; }

    QPlainTextEdit *edtListe = nullptr;
    QPushButton *btnDosya = nullptr;
    QPushButton *btnOnizle = nullptr;
    QCheckBox *chkKoli = nullptr;
    QTableWidget *grdOnizleme = nullptr;
    QLabel *lblOzet = nullptr;
    QLabel *lblDosya = nullptr; // what an imported file held beyond what was read
    QPushButton *btnSepeteEkle = nullptr;
    QPushButton *btnKapat = nullptr;

    // Shows a file dialog; unset: QFileDialog. Tests return a path.
    std::function<QString()> chooseFile;

private:
    enum Column { Ekle, Satir, Kod, Urun, StokAdi, Durum, ListeFiyat, NetFiyat, Istenen, Miktar, Aciklama, Count };
    void showRows();
    void showRow(int i);
    void updateSummary();
    // The first sheet's rows; `sheets` receives the names of every sheet.
    QString xlsxText(const QString &path, QStringList *sheets, QString *error) const;

    Db &m_db;
    QuickOrderList m_list;
    QList<QuickOrderRow> m_rows;
    int m_added = 0;
    bool m_filling = false;
};
