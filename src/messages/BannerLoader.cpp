/*
 * Loads the pictures of one banner area from the database page by page and hands them to the
 * thread that owns the loader. LoadBannerRows does the reading: it asks for the count, walks the
 * pages, decodes each picture and sorts the result. BannerLoader::start runs it on a worker thread
 * with a connection made by the factory, and publishes that connection under m_dbMutex so the
 * destructor can cancel it. The rows come back through a queued call to finish, which joins the
 * worker and calls loaded. The worker and the owner share m_stop, m_db and m_running.
 */
#include "messages/BannerLoader.h"

#include "core/BayiError.h"
#include "core/ErrorLogFile.h"
#include "db/Db.h"
#include "messages/VoiceSql.h"

#include <QDateTime>
#include <QMetaObject>
#include <algorithm>

namespace {

// Writes one line to the error log with the current time, the form name TfrmListeMain and the
// class name BannerLoader.
void logLoader(const QString &message)
{
    appendErrorLog(errorLogLine(QDateTime::currentDateTime(), QStringLiteral("TfrmListeMain"),
        QStringLiteral("BannerLoader"), message));
}

// Gives the KONUM value for the banner statements. Footer gives "Footer", which only appears in
// log text because the footer statements take no KONUM.
QString areaName(BannerArea area)
{
    switch (area) {
    case BannerArea::Left:
        return QStringLiteral("L");
    case BannerArea::Right:
        return QStringLiteral("R");
    case BannerArea::Footer:
        break;
    }
    return QStringLiteral("Footer");
}

} // namespace

int BannerPageCount(int count)
{
    // Example: 0 to 10 give 1 page; 25 gives 25 / 10 + 1 = 3 pages, read from offsets 0, 10 and
    // 20.
    return count <= 10 ? 1 : count / 10 + 1;
}

std::vector<BannerRow> LoadBannerRows(Db &db, BannerArea area, const std::atomic_bool &stop)
{
    std::vector<BannerRow> rows;
    const bool footer = area == BannerArea::Footer;
    const QString konum = areaName(area);
    try {
        RecordSet count = footer ? db.open(SqlFooterCount) : db.open(SqlBannerCount, {{QStringLiteral("KONUM"), konum}});
        // An empty count result counts as zero, so the page loop is skipped.
        const int total = count.isEmpty() ? 0 : count.integer(0, 0);
        const int pages = BannerPageCount(total);
        // Stop is checked before each page, so a cancelled load ends between pages.
        for (int page = 0; total > 0 && page < pages && !stop; ++page) {
            // IPOS is the row offset of the page; page 2 reads from 20.
            RecordSet rs = footer
                ? db.open(SqlFooterPage, {{QStringLiteral("IPOS"), page * 10}})
                : db.open(SqlBannerPage, {{QStringLiteral("KONUM"), konum}, {QStringLiteral("IPOS"), page * 10}});
            for (rs.first(); !rs.eof(); rs.next()) {
                BannerRow row;
                row.inckeyno = rs.asInt64(u"INCKEYNO");
                // A picture that cannot be decoded is dropped, so fewer rows than the count can
                // come back.
                if (!row.resim.loadFromData(rs.asBlob(u"RESIM"))) {
                    logLoader(QStringLiteral("Resim okunamadı (%1 %2), atlandı").arg(konum).arg(row.inckeyno));
                    continue;
                }
                row.aramaText = rs.asString(u"ARAMATEXT");
                row.marka = rs.asString(u"MARKA");
                row.link = rs.asString(u"LINK");
                row.isLink = rs.asString(u"ISLINK").trimmed();
                rows.push_back(std::move(row));
            }
        }
    } catch (const std::exception &e) {
        // The rows read before the error are kept; a stopped load ends without a log line.
        if (!stop)
            logLoader(QStringLiteral("Afiş yüklenemedi (%1): %2").arg(konum, exceptionMessage(e)));
    }
    // The sort is stable, so rows with equal keys keep their read order.
    std::stable_sort(rows.begin(), rows.end(), [footer](const BannerRow &a, const BannerRow &b) {
        return footer ? a.inckeyno > b.inckeyno : a.inckeyno < b.inckeyno;
    });
    return rows;
}

BannerLoader::BannerLoader(BannerArea area, ConnectionFactory connection, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_connection(std::move(connection))
{}

BannerLoader::~BannerLoader()
{
    // Set before the cancel, so both the page loop and the worker's last step see it.
    m_stop = true;
    {
        // The mutex keeps the worker from clearing the pointer and destroying its Db between this
        // check and cancel().
        std::lock_guard lock(m_dbMutex);
        if (m_db)
            m_db->cancel();
    }
    // Joined because the worker reads m_stop and other members of this object.
    if (m_thread.joinable())
        m_thread.join();
}

bool BannerLoader::start()
{
    // m_running is cleared only in finish, so calling start again before the rows arrive returns
    // false.
    if (m_running)
        return false;
    // Assigning to a joinable std::thread calls std::terminate, so any earlier thread is joined
    // first.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::thread([this] {
        std::vector<BannerRow> rows;
        try {
            // With no factory or a null connection, an empty list is still delivered.
            std::unique_ptr<Db> db = m_connection ? m_connection() : nullptr;
            if (db) {
                {
                    std::lock_guard lock(m_dbMutex);
                    m_db = db.get();
                }
                rows = LoadBannerRows(*db, m_area, m_stop);
                std::lock_guard lock(m_dbMutex);
                // Cleared under the lock; the lock is released before db is destroyed, so the
                // destructor never cancels a freed connection.
                m_db = nullptr;
            }
        } catch (const std::exception &e) {
            logLoader(QStringLiteral("Afiş bağlantısı açılamadı: ") + exceptionMessage(e));
        }
        // Stop is set only by the destructor, so nothing is posted to an object that is going
        // away.
        if (m_stop)
            return;
        // Queued to this object: dropped with it when it goes first.
        QMetaObject::invokeMethod(
            this, [this, rows = std::move(rows)]() mutable { finish(std::move(rows)); }, Qt::QueuedConnection);
    });
    return true;
}

// Runs on the owner's thread after the worker has posted its last step, so the join returns
// promptly. m_running is cleared before loaded runs, so the callback may start another load.
void BannerLoader::finish(std::vector<BannerRow> rows)
{
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
    if (loaded)
        loaded(std::move(rows));
}
