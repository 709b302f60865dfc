/*
 * Keeps one process-wide map from connection key to name and probe, guarded by a single mutex.
 * held() runs every probe under that lock, in key-address order, and prefixes each reported item
 * with the connection's name.
 */
#include "db/ConnectionWatch.h"

#include <map>
#include <mutex>

namespace ConnectionWatch {
namespace {

struct Entry
{
    QString name;
    Probe probe;
};

std::mutex &mutex()
{
    static std::mutex m;
    return m;
}

std::map<const void *, Entry> &entries()
{
    static std::map<const void *, Entry> e;
    return e;
}

} // namespace

void add(const void *key, const QString &name, Probe probe)
{
    std::lock_guard lock(mutex());
    entries()[key] = Entry{name, std::move(probe)};
}

void remove(const void *key)
{
    std::lock_guard lock(mutex());
    entries().erase(key);
}

QStringList held()
{
    std::lock_guard lock(mutex());
    QStringList out;
    for (const auto &[key, e] : entries()) {
        for (const QString &what : e.probe())
            out << e.name + QStringLiteral(": ") + what;
    }
    return out;
}

} // namespace ConnectionWatch
