#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <optional>

class Db;
class QFrame;
class QLabel;
class TProgramUser;
class QTimer;
class QWidget;

// One server message (first row of ap_GetMessage / ap_GetMessage2).
struct BildirimMesaji
{
    QString tip; // "M" text, "R" picture
    QString aciklama; // the text
    QByteArray resim; // PNG, type "R" only
    int inckeyno = 0;
};

// The user pair of the message calls: salesman code and "" for a salesman,
// "" and customer code for a dealer.
QString MessagePlaKodu(const TProgramUser &user);
QString MessageCariKod(const TProgramUser &user);

// Runs ap_GetMessage for the user at the place yeri ("A" login, "P"
// periodic); the first row, or nothing. Database errors pass on.
std::optional<BildirimMesaji> GetServerMessage(Db &db, const TProgramUser &user, const QString &yeri);
// Runs ap_GetMessage2 (key column "inckeyno"); the first row, or nothing.
std::optional<BildirimMesaji> GetServerMessage2(Db &db, const TProgramUser &user);

// The periodic messages: tmrReklam (ap_GetMessage "P", acknowledged by an
// insert) and tmrReklam2 (ap_GetMessage2, acknowledged by an update). The
// timer is off while its window is open and runs again afterwards, whatever
// happened; errors are swallowed.
enum class PeriodicMessage { Reklam, Reklam2 };
void RunPeriodicMessage(PeriodicMessage which, QTimer *timer, Db &db, const TProgramUser &user, QWidget *parent);

// The notification window: borderless, on top, 400 × 250, centred on the
// desktop; a text message under the heading MesajBaslik, or a picture that
// fills the window. A click anywhere closes it. Closing a periodic message
// ("P") writes the acknowledgement to tb_reklamdetay.
class TfrmBildirim : public QDialog
{
    Q_OBJECT
public:
    // db and user: where the acknowledgement is written (null: nothing is written).
    explicit TfrmBildirim(Db *db = nullptr, const TProgramUser *user = nullptr, QWidget *parent = nullptr);

    // Fills the fields from a message; the picture is read for type "R".
    void setMessage(const BildirimMesaji &message, const QString &yeri, const QString &islem);

    QString fTip;
    QString fMesaj;
    QString fYeri;
    QString fIslem = QStringLiteral("INSERT");
    int finckeyno = 0;

    QLabel *imgResim = nullptr;
    QFrame *pnlMesaj = nullptr;
    QLabel *lblBaslik = nullptr;
    QLabel *lblMesaj = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();

    Db *m_db;
    const TProgramUser *m_user;
    bool m_shown = false;
    bool m_closed = false;
};
