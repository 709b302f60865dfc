#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's yes/no window ("Onay"): true only for "Evet".
class TfrmSorgu : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSorgu(QWidget *parent = nullptr);

    void setMessage(const QString &text);
    QString message() const;
    bool answeredYes() const { return result() == QDialog::Accepted; }

    // Creates the window on the current host window, asks, frees it.
    static bool execute(const QString &text);

private:
    QLabel *imgSoru = nullptr;
    QLabel *lblMesaj = nullptr;
    QPushButton *btnEvet = nullptr;
    QPushButton *btnHayir = nullptr;
};
