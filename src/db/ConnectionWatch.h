#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Every open connection registers a probe that tells what it still holds:
// statements not yet finished, an open transaction. Once the program is idle
// nothing should be held, or writes stay invisible to other workstations.
namespace ConnectionWatch {

using Probe = std::function<QStringList()>;

// key identifies the connection (its address); a second add replaces the probe.
void add(const void *key, const QString &name, Probe probe);
void remove(const void *key);
// "name: what it holds" for each connection that holds something.
QStringList held();

} // namespace ConnectionWatch
