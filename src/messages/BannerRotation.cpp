/*
 * Drives one picture area from its timer. The first tick starts a BannerLoader; loaded takes the
 * rows in, shows the first picture and restarts the timer. Later ticks step through the rows, and
 * after `repeat` turns the area reloads. The step buttons and double-clicks act on the current
 * row. m_rows, m_pos and m_eof form the shared cursor, and m_open together with the loader's
 * running state decides whether the area accepts input.
 */
#include "messages/BannerRotation.h"

#include "core/BayiError.h"
#include "core/Prompter.h"

#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>

BannerRotation::BannerRotation(
    BannerArea area, QTimer *timer, QLabel *image, BannerLoader::ConnectionFactory connection, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_timer(timer)
    , m_image(image)
    , m_loader(new BannerLoader(area, std::move(connection), this))
{
    // The loader calls back on this object's thread, so m_rows is only replaced there.
    m_loader->loaded = [this](std::vector<BannerRow> rows) { loaded(std::move(rows)); };
    if (m_image)
        m_image->setToolTip(QStringLiteral("Detaylar için çift tıklayınız.."));
}

QString BannerRotation::errorPrefix() const
{
    switch (m_area) {
    case BannerArea::Left:
        return QStringLiteral("Hata L: ");
    case BannerArea::Right:
        return QStringLiteral("Hata R: ");
    case BannerArea::Footer:
        break;
    }
    return QStringLiteral("Hata : ");
}

const BannerRow *BannerRotation::current() const
{
    // Null while loading and when the list is empty.
    if (!isOpen() || m_rows.empty())
        return nullptr;
    return &m_rows[size_t(m_pos)];
}

void BannerRotation::tick()
{
    // The timer is stopped during a load; a tick that still arrives is ignored.
    if (loading())
        return;
    try {
        if (!m_open) {
            reload();
            return;
        }
        // After the end was marked, this tick wraps to the first picture; an empty list stays at
        // the end.
        if (m_eof) {
            m_pos = 0;
            m_eof = m_rows.empty();
        } else {
            moveNext();
        }
        show();
        // counter starts at 1 after a reload, so with repeat 100 the next reload comes on the 99th
        // turn after the load.
        ++counter;
        if (counter == repeat)
            reload();
    } catch (const std::exception &e) {
        ShowMessageDialog(errorPrefix() + exceptionMessage(e), MessageKind::Attention);
    }
}

// Past the last row only the end is marked: the last picture stays.
void BannerRotation::moveNext()
{
    // Example: with 3 rows at position 2, only the end is marked and position stays 2.
    if (m_rows.empty() || m_pos + 1 >= int(m_rows.size()))
        m_eof = true;
    else
        ++m_pos;
}

void BannerRotation::reload()
{
    // The timer stays off until loaded starts it again.
    if (m_timer)
        m_timer->stop();
    // Detached: nothing is shown and nothing is read until the load ends.
    if (m_image)
        m_image->clear();
    const int rowsNow = int(m_rows.size());
    m_loader->start();
    // The count is taken before the load. An area that held at most four pictures gets repeat
    // 1000, and this code keeps that value for later reloads.
    if (rowsNow <= 4)
        repeat = 1000;
    counter = 1;
}

void BannerRotation::loaded(std::vector<BannerRow> rows)
{
    m_rows = std::move(rows);
    m_open = true;
    m_pos = 0;
    // An empty list is marked as ended at once, so current() gives null and ticks stay at position
    // 0.
    m_eof = m_rows.empty();
    show();
    if (m_timer)
        m_timer->start();
    if (reloaded)
        reloaded();
}

void BannerRotation::show()
{
    if (!m_image)
        return;
    if (const BannerRow *row = current()) {
        // Scaled boxes fill themselves; the others keep the picture's proportions.
        const QPixmap pm = QPixmap::fromImage(row->resim);
        // A box of zero height gets the unscaled pixmap, since scaling to an empty size gives a
        // null pixmap.
        m_image->setPixmap(m_image->hasScaledContents() || m_image->height() <= 0
                ? pm
                : pm.scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    else
        m_image->clear();
}

void BannerRotation::next()
{
    if (!isOpen())
        return;
    // Unlike tick, one press wraps from the last row to the first: with 3 rows at position 2 it
    // goes to 0.
    if (m_eof || m_pos + 1 >= int(m_rows.size())) {
        m_pos = 0;
        m_eof = m_rows.empty();
    } else {
        ++m_pos;
    }
    show();
}

void BannerRotation::prior()
{
    if (!isOpen())
        return;
    // Clearing the end mark makes the next tick step on from here instead of wrapping to the
    // first.
    m_eof = m_rows.empty();
    if (m_pos > 0)
        --m_pos;
    show();
}

void BannerRotation::doubleClick()
{
    // During a load the list is the loader's and the timer stays off.
    if (!isOpen())
        return;
    if (m_timer)
        m_timer->stop();
    // The timer turns again whatever the search does.
    const auto restart = qScopeGuard([this] {
        if (m_timer)
            m_timer->start();
    });
    bool searched = false;
    if (const BannerRow *row = current()) {
        // Copied so the values stay valid while the hooks run, whatever they do to the list.
        const BannerRow r = *row;
        if (r.isLink == u"A" && (!r.aramaText.isEmpty() || !r.marka.isEmpty()) && hooks.search) {
            hooks.search(r.aramaText, r.marka);
            searched = true;
        } else if (r.isLink == u"W" && !r.link.isEmpty() && hooks.openLink) {
            hooks.openLink(r.link);
        }
    }
    // A banner area clears the boxes after any double-click; the footer clears them only after a
    // search.
    if ((searched || m_area != BannerArea::Footer) && hooks.clearSearchBoxes)
        hooks.clearSearchBoxes();
}
