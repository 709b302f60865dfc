#pragma once

#include <QDialog>

class Db;
class QPlainTextEdit;
class QPushButton;
class TProgramUser;

// Stores a request, suggestion or complaint (TB_ISTEKSIKAYET) with the
// customer the session acts for and its sender. Refuses an empty text; a
// text of spaces is stored as it stands.
void StoreIstekSikayet(Db &db, const TProgramUser &user, const QString &message);

// "İstek Öneri Bildirimi": the memo and "Gönder" / "İptal". Enter is
// swallowed in the memo, so the text is one paragraph. A failed insert
// reaches the central handler and the dialog stays open with the text.
class TfrmIstekSikayet : public QDialog
{
    Q_OBJECT
public:
    TfrmIstekSikayet(Db &db, const TProgramUser &user, QWidget *parent = nullptr);

    QPlainTextEdit *memNote = nullptr;
    QPushButton *btnSepeteEkle = nullptr;
    QPushButton *btnIptal = nullptr;

    void btnSepeteEkleClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Db &m_db;
    const TProgramUser &m_user;
};
