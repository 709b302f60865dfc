#pragma once

#include <QDialog>

class Db;
class QPlainTextEdit;
class QPushButton;

// "Hata Açıklama Ekranı": the server's explanation of a failed transfer; "Tekrar
// Dene" puts the order back to waiting so that it is transferred again.
class TfrmHataAciklama : public QDialog
{
    Q_OBJECT
public:
    TfrmHataAciklama(Db &db, int siparisNo, const QString &hataAck, QWidget *parent = nullptr);

    void btnEvetClick();

    QPlainTextEdit *memoHata = nullptr;
    QPushButton *btnEvet = nullptr;
    QPushButton *btnHayir = nullptr;

private:
    Db &m_db;
    int m_siparisNo = 0;
};
