#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Db;

// The three picture areas of the search page.
enum class BannerArea { Left, Right, Footer };

// One picture of an area, decoded.
struct BannerRow
{
    qint64 inckeyno = 0;
    QImage resim;
    QString aramaText; // ARAMATEXT
    QString marka; // MARKA
    QString link; // LINK
    QString isLink; // ISLINK: "A" search, "W" open LINK
};

// Pages of ten asked for `count` active pictures: one up to ten, else
// count / 10 + 1.
int BannerPageCount(int count);

// Reads the area's active pictures page by page: the count statement, then
// one procedure call per page. A picture that cannot be decoded is skipped
// and logged; a database error ends the load with the rows read so far (and
// is logged). Banners come in ascending, the footer in descending INCKEYNO.
// Stops between pages when `stop` is set.
std::vector<BannerRow> LoadBannerRows(Db &db, BannerArea area, const std::atomic_bool &stop);

// Runs LoadBannerRows on a thread of its own with a connection of its own
// (never the window's), and hands the rows to `loaded` on the thread that
// owns this object. The loader's rows are its own until then: nothing on the
// window's thread is shared with it. One load at a time; destroying the
// loader cancels and joins a running load.
class BannerLoader : public QObject
{
    Q_OBJECT
public:
    using ConnectionFactory = std::function<std::unique_ptr<Db>()>;

    BannerLoader(BannerArea area, ConnectionFactory connection, QObject *parent = nullptr);
    ~BannerLoader() override;

    // False when a load is running already.
    bool start();
    bool running() const { return m_running; }

    std::function<void(std::vector<BannerRow> rows)> loaded;

private:
    void finish(std::vector<BannerRow> rows);

    BannerArea m_area;
    ConnectionFactory m_connection;
    std::thread m_thread;
    std::atomic_bool m_stop {false};
    std::mutex m_dbMutex;
    Db *m_db = nullptr; // the running load's connection, for a cancel
    bool m_running = false;
};
