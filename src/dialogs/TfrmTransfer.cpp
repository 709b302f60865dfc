/*
 * The port check window. The constructor lays out a caption, two rows with an on/off lamp pair
 * each, and an OK button; all lamps start hidden. The first showEvent centres the window and calls
 * Kontrol. Kontrol probes the fixed DorvinPort and the configured SQL port on the configured host,
 * through the injected probe or PortReachable, and shows exactly one lamp of each pair.
 */
#include "dialogs/TfrmTransfer.h"

#include "core/Probes.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "widgets/ModalDialogs.h"
#include "widgets/WaitCursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A round lamp: green when on, red when off.
QPixmap lamp(bool on, qreal dpr)
{
    // The lamp is 22 logical pixels across, matching the fixed label size in makeLamp.
    const int size = 22;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A transparent fill lets the background show in the corners outside the circle.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = on ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xc6, 0x28, 0x28);
    // The highlight centre sits up and to the left, at (8.36, 7.7), with a radius of 13.2, giving
    // a lit look.
    QRadialGradient g(QPointF(size * 0.38, size * 0.35), size * 0.6);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(140), 1));
    p.setBrush(g);
    // The 1.5 inset keeps the 1-pixel outline inside the pixmap: the circle spans 1.5 to 20.5.
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
    return pm;
}

QLabel *makeLamp(const char *name, bool on, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The pixmap uses the parent's device pixel ratio at creation time.
    l->setPixmap(lamp(on, parent->devicePixelRatioF()));
    l->setFixedSize(22, 22);
    // Kontrol shows one lamp of each pair after probing.
    l->hide();
    return l;
}

} // namespace

TfrmTransfer::TfrmTransfer(QWidget *parent, PortProbe probe)
    : QDialog(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_probe(std::move(probe))
{
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(QStringLiteral("Port Kontrol"));

    lblInternet = new QLabel(QStringLiteral("İnternet"), this);
    lblInternet->setObjectName(QStringLiteral("lblInternet"));
    QFont bold = lblInternet->font();
    bold.setBold(true);
    lblInternet->setFont(bold);

    imgDorvinON = makeLamp("imgDorvinON", true, this);
    imgDorvinOFF = makeLamp("imgDorvinOFF", false, this);
    imgSQLON = makeLamp("imgSQLON", true, this);
    imgSQLOFF = makeLamp("imgSQLOFF", false, this);
    lblDorvin = new QLabel(QStringLiteral("Dorvin Port"), this);
    lblDorvin->setObjectName(QStringLiteral("lblDorvin"));
    lblSQL = new QLabel(QStringLiteral("SQL Port"), this);
    lblSQL->setObjectName(QStringLiteral("lblSQL"));

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setMinimumWidth(88);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto *dorvinLamps = new QHBoxLayout;
    dorvinLamps->setContentsMargins(0, 0, 0, 0);
    dorvinLamps->addWidget(imgDorvinON);
    dorvinLamps->addWidget(imgDorvinOFF);
    auto *sqlLamps = new QHBoxLayout;
    sqlLamps->setContentsMargins(0, 0, 0, 0);
    sqlLamps->addWidget(imgSQLON);
    sqlLamps->addWidget(imgSQLOFF);
    grid->addLayout(dorvinLamps, 0, 0);
    grid->addWidget(lblDorvin, 0, 1);
    grid->addLayout(sqlLamps, 1, 0);
    grid->addWidget(lblSQL, 1, 1);
    // Keeps the lamp column 22 wide while both lamps of a row are hidden, before the probe has
    // run.
    grid->setColumnMinimumWidth(0, 22);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addStretch();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 14);
    root->setSpacing(12);
    root->addWidget(lblInternet);
    root->addLayout(grid);
    root->addLayout(buttons);
    setMinimumWidth(240);
}

void TfrmTransfer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Probes only on the first show.
    if (m_checked)
        return;
    m_checked = true;
    centreOn(this, parentWidget());
    Kontrol();
}

void TfrmTransfer::Kontrol()
{
    // Both probes run one after the other before Kontrol returns, and the wait cursor stays for
    // that whole time.
    WaitCursor wait;
    const TProperties &p = Properties();
    const QString host = p.HostName();
    const int port = p.Port();
    // An unset probe falls back to PortReachable.
    auto probe = [this](const QString &h, int n) { return m_probe ? m_probe(h, n) : PortReachable(h, n); };
    const bool dorvin = probe(host, DorvinPort);
    const bool sql = probe(host, port);
    // Of each pair, exactly one lamp is visible after the probe.
    imgDorvinON->setVisible(dorvin);
    imgDorvinOFF->setVisible(!dorvin);
    imgSQLON->setVisible(sql);
    imgSQLOFF->setVisible(!sql);
}
