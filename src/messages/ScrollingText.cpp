/*
 * Drives a scrolling news line. MarqueeStatus paints one caption and slides it left by one pixel
 * per step of its own timer. ScrollingText is called from an outer timer, walks a list of rows
 * read from the database and hands each row's text to the marquee. Each row sets the outer timer's
 * interval to its own seconds, and the list is read again after the configured number of passes.
 */
#include "messages/ScrollingText.h"

#include "core/TProgramUser.h"
#include "db/Db.h"
#include "messages/TfrmBildirim.h"
#include "messages/VoiceSql.h"
#include "widgets/PlainText.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

MarqueeStatus::MarqueeStatus(QWidget *parent) : QWidget(parent), m_step(new QTimer(this))
{
    setObjectName(QStringLiteral("MarqueeStatus"));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    setFont(f);
    setAutoFillBackground(false);
    m_step->setInterval(m_delay);
    connect(m_step, &QTimer::timeout, this, [this] {
        const int textWidth = fontMetrics().horizontalAdvance(m_text);
        // The offset counts the pixels the text has moved in from the right edge, and it wraps
        // once the text is fully off the left. Example: with width 400 and text 200 wide, the
        // offset runs from 0 to 600 and then back to 0.
        m_offset = m_offset + 1 > width() + textWidth ? 0 : m_offset + 1;
        update();
    });
}

QSize MarqueeStatus::sizeHint() const
{
    return {400, fontMetrics().height() + 8};
}

void MarqueeStatus::setCaption(const QString &text)
{
    m_text = text;
    m_offset = 0;
    update();
}

void MarqueeStatus::setDelay(int ms)
{
    // The delay is clamped to at least 1 ms, so 0 or a negative delay becomes 1.
    m_delay = std::max(1, ms);
    m_step->setInterval(m_delay);
}

void MarqueeStatus::start()
{
    m_step->start();
}

void MarqueeStatus::stop()
{
    m_step->stop();
}

bool MarqueeStatus::active() const
{
    return m_step->isActive();
}

void MarqueeStatus::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    p.setPen(QColor(0xff, 0xd7, 0x00));
    p.setFont(font());
    const QRect r = rect().adjusted(0, 0, 0, 0);
    // The text starts at x = width - offset, so at offset 0 it sits just past the right edge and
    // is not yet seen.
    p.drawText(r.translated(width() - m_offset, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void ScrollingText::tick(Db &db, const TProgramUser &user, int yaziHizi, int yYaziTekrar)
{
    m_timer->stop();
    // The guard runs on every exit, so the outer timer restarts with the interval that step chose
    // for the row now shown.
    const auto again = qScopeGuard([this] { m_timer->start(); });
    try {
        step(db, user, yaziHizi, yYaziTekrar);
    } catch (const std::exception &) {
        // scrolling-text errors are silent
    }
}

// Advances one row per call. At the end of the list the pass counter grows and the last row stays
// for one more interval; the next call wraps to row 0. Example with 2 rows and yYaziTekrar 3: rows
// 0,1,1,0,1,1,0,1 are shown, then the list is read again. With yYaziTekrar 0 the counter never
// matches, so no reread follows the first read.
void ScrollingText::step(Db &db, const TProgramUser &user, int yaziHizi, int yYaziTekrar)
{
    if (m_open && !m_eof) {
        if (m_pos + 1 >= int(m_rows.size()))
            m_eof = true;
        else
            ++m_pos;
    } else if (m_open && m_eof) {
        m_pos = 0;
        m_eof = m_rows.empty();
    }
    if (!m_open || m_eof || m_rows.empty()) {
        // A pass count of 0 means nothing has been read yet, so the first call always reads.
        if (m_pass != 0 && m_pass != yYaziTekrar) {
            ++m_pass;
        } else {
            m_marquee->setDelay(yaziHizi);
            m_open = false;
            m_rows.clear();
            RecordSet rs = db.open(SqlYuruyenYazi,
                {{QStringLiteral("PLAKODU"), MessagePlaKodu(user)}, {QStringLiteral("CARIKOD"), MessageCariKod(user)}});
            for (rs.first(); !rs.eof(); rs.next())
                m_rows.push_back({rs.asString(u"yazi"), rs.asInt(u"sure")});
            m_open = true;
            m_pos = 0;
            m_eof = m_rows.empty();
            m_pass = 1;
        }
    }
    if (!m_rows.empty()) {
        const Text &t = m_rows[size_t(m_pos)];
        m_marquee->stop();
        m_marquee->setCaption(t.yazi);
        m_marquee->setToolTip(PlainToolTip(t.yazi));
        m_marquee->start();
        // A zero or negative time would fire without pause.
        m_timer->setInterval(std::max(1, t.sure) * 1000);
    }
}
