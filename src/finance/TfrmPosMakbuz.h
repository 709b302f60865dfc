#pragma once

#include "db/RecordSet.h"

#include <QDialog>

class QTextBrowser;

// "Kredi Kartı Makbuzu": the receipt of one card payment, with printing to PDF.
class TfrmPosMakbuz : public QDialog
{
    Q_OBJECT
public:
    TfrmPosMakbuz(const RecordSet &rows, int row, QWidget *parent = nullptr);
    // The receipt as HTML (also what is printed).
    static QString receiptHtml(const RecordSet &rows, int row);
    bool saveAsPdf(const QString &fileName) const;

    QTextBrowser *view = nullptr;
};
