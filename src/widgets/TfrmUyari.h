#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

// The program's message window: a word-wrapped text with one picture for the
// kind (0 success, 1 attention, 2 warning; other kinds show none).
class TfrmUyari : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUyari(QWidget *parent = nullptr);

    void setMessage(const QString &text, int kind);
    QString message() const;
    int kind() const { return m_kind; }

    // Creates the window on the current host window, shows it modally, frees it.
    static void execute(const QString &text, int kind);

public slots:
    void copyToClipboard();

private:
    QLabel *lblMesaj = nullptr;
    QLabel *imgOlumlu = nullptr;
    QLabel *imgDikkat = nullptr;
    QLabel *imgUyari = nullptr;
    QPushButton *btnTamam = nullptr;
    QToolButton *btnCopy = nullptr;
    int m_kind = 0;
};
