/*
 * Builds and drives the banner strip, the footer picture, the scrolling text panel and the
 * optional salesman notices grid, using widgets and timers the caller supplies in Place. Each
 * picture area is a BannerRotation with its own timer. The tick methods read the current repeat
 * settings from Properties and hand them on, and the step buttons move the rotations. One event
 * filter serves all three pictures, forwarding double clicks to their rotation, and it also serves
 * the notices sheet, whose grid is refilled each time the sheet is shown.
 */
#include "messages/VoiceAreas.h"

#include "core/Session.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "messages/ScrollingText.h"
#include "messages/VoiceSql.h"
#include "widgets/DataGrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {

QLabel *pictureBox(const char *name, QWidget *parent)
{
    // Each banner picture has a fixed 345 by 152 size, and its image is stretched to fill it.
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedSize(345, 152);
    l->setScaledContents(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

VoiceAreas::VoiceAreas(const Place &place, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_place(place)
{
    setObjectName(QStringLiteral("VoiceAreas"));
    // Banner strip: two pictures, then an inactive box filling the rest; the
    // step buttons stay on top.
    auto *strip = new QHBoxLayout(place.pnlBanner);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    // imgRightBanner feeds the left rotation and imgLeftBanner feeds the right one, as the
    // rotations below pair them.
    imgRightBanner = pictureBox("imgRightBanner", place.pnlBanner);
    imgLeftBanner = pictureBox("imgLeftBanner", place.pnlBanner);
    auto *rest = new QLabel(place.pnlBanner);
    rest->setObjectName(QStringLiteral("imgBannerBos"));
    rest->setStyleSheet(QStringLiteral("background: #e9edf2;"));
    strip->addWidget(imgRightBanner);
    strip->addWidget(imgLeftBanner);
    strip->addWidget(rest, 1);
    // (collected first: raising reorders the children)
    QList<QWidget *> buttons;
    // Only widget children whose object name starts with "btn" are lifted above the pictures.
    for (QObject *child : place.pnlBanner->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w->objectName().startsWith(u"btn"))
            buttons << w;
    for (QWidget *button : std::as_const(buttons))
        button->raise();

    left = new BannerRotation(BannerArea::Left, place.tmrBannerLeft, imgRightBanner, m_hooks.bannerConnection, this);
    right = new BannerRotation(BannerArea::Right, place.tmrBannerRight, imgLeftBanner, m_hooks.bannerConnection, this);
    footer = new BannerRotation(BannerArea::Footer, place.tmrFooter, place.imgFooter, m_hooks.bannerConnection, this);
    // All three rotations share the same picture hooks.
    for (BannerRotation *area : {left, right, footer})
        area->hooks = m_hooks.picture;
    // The filter is installed on the picture labels so that their double clicks reach eventFilter.
    for (QWidget *img : {static_cast<QWidget *>(imgRightBanner), static_cast<QWidget *>(imgLeftBanner),
             static_cast<QWidget *>(place.imgFooter)})
        img->installEventFilter(this);

    // Scrolling text: the panel goes into the search tab by the caller.
    ledHaber = new QFrame;
    ledHaber->setObjectName(QStringLiteral("ledHaber"));
    ledHaber->setVisible(false);
    auto *ll = new QHBoxLayout(ledHaber);
    ll->setContentsMargins(0, 0, 0, 0);
    marquee = new MarqueeStatus(ledHaber);
    ll->addWidget(marquee);
    // ledHaber has no parent here and stays hidden. The scrolling text drives the marquee from
    // tmrYuruyenYazi.
    m_text = std::make_unique<ScrollingText>(place.tmrYuruyenYazi, marquee);

    // The notices sheet is optional. Without it, grdPlasiyerBildirim stays null and
    // showPlasiyerBildirim does nothing.
    if (place.tabPlasiyerBildirim) {
        grdPlasiyerBildirim = new DataGrid(place.tabPlasiyerBildirim);
        grdPlasiyerBildirim->setObjectName(QStringLiteral("grdPlasiyerBildirim"));
        GridColumn baslik;
        baslik.field = QStringLiteral("BASLIK");
        baslik.caption = QStringLiteral("Başlık");
        baslik.name = QStringLiteral("grdPlasiyerBildirimBASLIK");
        baslik.width = 220;
        GridColumn aciklama;
        aciklama.field = QStringLiteral("ACIKLAMA");
        aciklama.caption = QStringLiteral("Açıklama");
        aciklama.name = QStringLiteral("grdPlasiyerBildirimACIKLAMA");
        aciklama.width = 600;
        grdPlasiyerBildirim->setColumns({baslik, aciklama});
        // A vertical layout is created on the sheet only when it has none, so an existing layout
        // is kept and the grid is appended to it.
        if (!place.tabPlasiyerBildirim->layout())
            new QVBoxLayout(place.tabPlasiyerBildirim);
        place.tabPlasiyerBildirim->layout()->addWidget(grdPlasiyerBildirim);
        place.tabPlasiyerBildirim->installEventFilter(this);
    }
}

VoiceAreas::~VoiceAreas() = default;

void VoiceAreas::tickArea(BannerRotation *area, int repeatSetting)
{
    // The server's repeat setting counts until the first reload.
    if (!area->isOpen() && !area->loading() && area->counter == 0)
        area->repeat = repeatSetting;
    area->tick();
}

void VoiceAreas::bannerLeftTick()
{
    tickArea(left, Properties().BannerLeftTekrar);
}

void VoiceAreas::bannerRightTick()
{
    tickArea(right, Properties().BannerRightTekrar);
}

void VoiceAreas::footerTick()
{
    tickArea(footer, Properties().FootherTekrar);
}

void VoiceAreas::yuruyenYaziTick()
{
    // Speed and repeat are read from Properties on every tick, so a changed setting applies from
    // the next tick.
    m_text->tick(m_hooks.db(), ProgramUser(), Properties().YaziHizi, Properties().YYaziTekrar);
}

void VoiceAreas::bannerNext()
{
    // Both banners must be open before either steps, so they always move together; if either one
    // is not open, neither moves.
    if (!left->isOpen() || !right->isOpen())
        return;
    left->next();
    right->next();
}

void VoiceAreas::bannerPrior()
{
    if (!left->isOpen() || !right->isOpen())
        return;
    left->prior();
    right->prior();
}

void VoiceAreas::footerNext()
{
    footer->next();
}

void VoiceAreas::footerPrior()
{
    footer->prior();
}

void VoiceAreas::showPlasiyerBildirim()
{
    if (grdPlasiyerBildirim)
        grdPlasiyerBildirim->setRecordSet(m_hooks.db().open(SqlPlasiyerBildirim));
}

bool VoiceAreas::eventFilter(QObject *watched, QEvent *event)
{
    // Double clicks are matched by widget: imgRightBanner goes to left, imgLeftBanner to right and
    // imgFooter to footer.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == imgRightBanner)
            left->doubleClick();
        else if (watched == imgLeftBanner)
            right->doubleClick();
        else if (watched == m_place.imgFooter)
            footer->doubleClick();
    } else if (event->type() == QEvent::Show && watched == m_place.tabPlasiyerBildirim) {
        showPlasiyerBildirim();
    }
    // The base filter's result is returned, so no event is consumed here and the widgets still
    // receive them.
    return QObject::eventFilter(watched, event);
}
