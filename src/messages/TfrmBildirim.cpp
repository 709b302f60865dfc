/*
 * Fetches server notifications for the current user and shows them in a borderless window.
 * GetServerMessage and GetServerMessage2 turn the first row of their query into a BildirimMesaji.
 * RunPeriodicMessage, driven by a timer, picks one of the two, loads the message into a
 * TfrmBildirim with setMessage and runs it modally. The window lays out its text or picture once,
 * when first shown, and closes on any click. On closing it writes an acknowledgement for periodic
 * messages through the Db and user it was built with.
 */
#include "messages/TfrmBildirim.h"

#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "messages/BildirimSql.h"
#include "widgets/ModalDialogs.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 250;
// Size of a picture message whose picture cannot be used.
constexpr int kPictureFallbackWidth = 408;
constexpr int kPictureFallbackHeight = 371;

} // namespace

QString MessagePlaKodu(const TProgramUser &user)
{
    // Returns the salesman code for a salesman and an empty string otherwise. MessageCariKod is
    // the mirror image, so exactly one of the two is filled.
    return user.IsSalesman() ? user.PlasiyerKodu : QString();
}

QString MessageCariKod(const TProgramUser &user)
{
    return user.IsSalesman() ? QString() : user.CariKodu;
}

namespace {

// Only the first row is read. The key column is passed in because the two queries name it with
// different letter case.
std::optional<BildirimMesaji> firstMessage(RecordSet rs, QStringView keyColumn)
{
    if (rs.isEmpty())
        return std::nullopt;
    rs.first();
    BildirimMesaji m;
    m.tip = rs.asString(u"TIP").trimmed();
    m.aciklama = rs.asString(u"ACIKLAMA");
    // The picture blob is read only for picture messages.
    if (m.tip == u"R")
        m.resim = rs.asBlob(u"RESIM");
    m.inckeyno = rs.asInt(keyColumn);
    return m;
}

Params messageUser(const TProgramUser &user)
{
    // These user parameters are shared by both message queries.
    return {{QStringLiteral("PLAKODU"), MessagePlaKodu(user)}, {QStringLiteral("CARIKOD"), MessageCariKod(user)},
        {QStringLiteral("TERMINALNO"), user.TerninalNo}};
}

} // namespace

std::optional<BildirimMesaji> GetServerMessage(Db &db, const TProgramUser &user, const QString &yeri)
{
    Params p = messageUser(user);
    p.set(QStringLiteral("YERI"), yeri);
    return firstMessage(db.open(SqlGetMessage, p), u"INCKEYNO");
}

std::optional<BildirimMesaji> GetServerMessage2(Db &db, const TProgramUser &user)
{
    return firstMessage(db.open(SqlGetMessage2, messageUser(user)), u"inckeyno");
}

void RunPeriodicMessage(PeriodicMessage which, QTimer *timer, Db &db, const TProgramUser &user, QWidget *parent)
{
    // The timer is off while the modal window is open, so no second message can stack up. The
    // guard restarts it on every return, including when there is no message or an error was
    // caught.
    timer->stop();
    const auto again = qScopeGuard([timer] { timer->start(); });
    try {
        const bool second = which == PeriodicMessage::Reklam2;
        const std::optional<BildirimMesaji> message =
            second ? GetServerMessage2(db, user) : GetServerMessage(db, user, QStringLiteral("P"));
        if (!message)
            return;
        // db and user outlive this stack-held dialog, which keeps them as pointers for writing the
        // acknowledgement.
        TfrmBildirim dlg(&db, &user, parent);
        dlg.setMessage(*message, QStringLiteral("P"), second ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"));
        runModal(dlg);
    } catch (const std::exception &) {
        // periodic messages fail silently; the next one comes an interval later
    }
}

TfrmBildirim::TfrmBildirim(Db *db, const TProgramUser *user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_db(db)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmBildirim"));
    // The title is set only when session properties exist.
    if (sessionState().Properties)
        setWindowTitle(sessionState().Properties->Company);
    resize(kWidth, kHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    imgResim = new QLabel(this);
    imgResim->setObjectName(QStringLiteral("imgResim"));
    imgResim->setAlignment(Qt::AlignCenter);
    // Scaled contents stretch the picture to the label, and the layout sizes the label to the
    // window.
    imgResim->setScaledContents(true);
    imgResim->setVisible(false);
    layout->addWidget(imgResim);

    pnlMesaj = new QFrame(this);
    pnlMesaj->setObjectName(QStringLiteral("pnlMesaj"));
    pnlMesaj->setStyleSheet(QStringLiteral(
        "#pnlMesaj { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f4e8c, stop:1 #0d2747);"
        " border: 1px solid #0a1d36; }"
        "#lblBaslik { color: white; font-size: 15pt; font-weight: bold; }"
        "#lblMesaj { color: #f2f5fa; font-size: 10.5pt; }"));
    auto *pl = new QVBoxLayout(pnlMesaj);
    pl->setContentsMargins(18, 14, 18, 18);
    lblBaslik = new QLabel(pnlMesaj);
    lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    lblBaslik->setTextFormat(Qt::PlainText);
    lblMesaj = new QLabel(pnlMesaj);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setTextFormat(Qt::PlainText);
    lblMesaj->setWordWrap(true);
    lblMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pl->addWidget(lblBaslik);
    pl->addSpacing(10);
    pl->addWidget(lblMesaj, 1);
    pnlMesaj->setVisible(false);
    layout->addWidget(pnlMesaj);

    // Child widgets would otherwise take the mouse press themselves; filtering their events lets a
    // click anywhere close the window.
    for (QWidget *w : {static_cast<QWidget *>(imgResim), static_cast<QWidget *>(pnlMesaj),
             static_cast<QWidget *>(lblBaslik), static_cast<QWidget *>(lblMesaj)})
        w->installEventFilter(this);
}

void TfrmBildirim::setMessage(const BildirimMesaji &message, const QString &yeri, const QString &islem)
{
    fTip = message.tip;
    fMesaj = message.aciklama;
    fYeri = yeri;
    fIslem = islem;
    finckeyno = message.inckeyno;
    if (fTip == u"R") {
        // A picture that cannot be read leaves the picture empty.
        QPixmap picture;
        // Only PNG data is tried. An empty or unreadable blob leaves no pixmap, and FormShow then
        // falls back to the fixed picture size.
        if (!message.resim.isEmpty() && picture.loadFromData(message.resim, "PNG"))
            imgResim->setPixmap(picture);
    }
}

void TfrmBildirim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent fires again each time the window is reshown, so the layout and centring run only
    // the first time.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TfrmBildirim::FormShow()
{
    if (fTip == u"R") {
        imgResim->setVisible(true);
        pnlMesaj->setVisible(false);
        const QPixmap pm = imgResim->pixmap();
        if (!pm.isNull() && pm.width() > 0 && pm.height() > 0)
            setFixedSize(pm.deviceIndependentSize().toSize());
        else
            setFixedSize(kPictureFallbackWidth, kPictureFallbackHeight);
    } else {
        imgResim->setVisible(false);
        pnlMesaj->setVisible(true);
        // The heading stays empty when no session properties exist.
        lblBaslik->setText(sessionState().Properties ? sessionState().Properties->MesajBaslik : QString());
        lblMesaj->setText(fMesaj);
        setFixedSize(kWidth, kHeight);
    }
    // Centred on the desktop.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: for an available area of 1920x1040 at the origin and a 400x250 window, the
        // centre is (960,520) and the top-left moves to (760,395).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmBildirim::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    // A press of any mouse button closes the window as Accepted.
    accept();
}

bool TfrmBildirim::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true stops the child from also handling the press.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBildirim::done(int r)
{
    QDialog::done(r);
    // After the window is gone, so that a failing write cannot keep it open.
    if (!m_closed) {
        // The flag is set before the write, so a second done() call does not write again.
        m_closed = true;
        // Only periodic messages write, and they fail silently, their
        // acknowledgement too.
        try {
            FormClose();
        } catch (const std::exception &) {
        }
    }
}

void TfrmBildirim::FormClose()
{
    // Only periodic messages are acknowledged; the login message writes nothing.
    if (fYeri != u"P" || !m_db || !m_user)
        return;
    // Makes the same code choice as MessagePlaKodu and MessageCariKod, folded into one value.
    const QString musteri = m_user->IsSalesman() ? m_user->PlasiyerKodu : m_user->CariKodu;
    // Any fIslem other than "INSERT" leads to an update. The two statements name their parameters
    // in different letter case.
    if (fIslem == u"INSERT")
        m_db->execute(SqlReklamDetayEkle,
            {{QStringLiteral("reklam_id"), finckeyno}, {QStringLiteral("terminal_no"), m_user->TerninalNo},
                {QStringLiteral("musteri_id"), musteri}});
    else
        m_db->execute(SqlReklamDetayGuncelle,
            {{QStringLiteral("REKLAM_ID"), finckeyno}, {QStringLiteral("TERMINAL_NO"), m_user->TerninalNo},
                {QStringLiteral("MUSTERI_ID"), musteri}});
}
