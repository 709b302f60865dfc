#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The error dialog: what went wrong, where and when; the user continues,
// quits, saves an HTML report or mails it to support.
class TfrmHata : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHata(QWidget *parent = nullptr);

    // Set by the creator before the dialog is shown.
    QString fSenderClassName;
    QString fClassName;
    QString fCaption;
    QString fVersion;
    QString fHata;

    // Fills the boxes from the fields (time: now).
    void FormShow();

    void btnDEVAMClick();
    void btnExitClick();
    void btnKAYDETClick();
    void btnPOSTAClick();

    // The report of the boxes' current values.
    QStringList ReportLines() const;

    QLineEdit *edtZAMAN = nullptr;
    QLineEdit *edtBASLIK = nullptr;
    QLineEdit *edtSINIF = nullptr;
    QLineEdit *edtGONDEREN = nullptr;
    QLineEdit *edtVersiyon = nullptr;
    QPlainTextEdit *memHATA = nullptr;
    QPushButton *btnPOSTA = nullptr;
    QPushButton *btnKAYDET = nullptr;
    QPushButton *btnDEVAM = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_filled = false;
};
