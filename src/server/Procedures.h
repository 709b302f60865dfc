#pragma once

#include "db/Params.h"
#include "db/RecordSet.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <shared_mutex>
#include <vector>

class Db;

// What a stored procedure of the embedded server sees: the connection it runs
// on (same transaction as the caller), its input parameters and its output
// parameters. Parameter names match case-insensitively, with or without "@"/":".
class ProcContext
{
public:
    ProcContext(Db &db, QString procName) : m_db(db), m_name(std::move(procName)) {}

    Db &db() { return m_db; }
    const QString &procName() const { return m_name; }

    // --- inputs
    void addInput(const QString &name, const QVariant &value);
    bool has(QStringView name) const { return m_inputs.contains(name); }
    // null QVariant when absent or NULL
    QVariant param(QStringView name) const { return m_inputs.value(name); }
    bool isNull(QStringView name) const;
    // NULL reads as empty text / 0 / false / an invalid date
    QString str(QStringView name) const;
    qint64 integer(QStringView name) const;
    double real(QStringView name) const;
    // true for 1, -1, "1", "E", "true"
    bool boolean(QStringView name) const;
    QDateTime dateTime(QStringView name) const;
    const Params &inputs() const { return m_inputs; }
    // by position, also for literal arguments written without a name
    int paramCount() const { return int(m_positional.size()); }
    QVariant paramAt(int i) const { return i >= 0 && i < paramCount() ? m_positional[size_t(i)] : QVariant(); }

    // --- outputs
    void setOutput(const QString &name, const QVariant &value) { m_outputs.set(name, value); }
    const Params &outputs() const { return m_outputs; }

    // --- results
    // Runs SQL on the procedure's connection.
    RecordSet query(const QString &sql, const Params &params = {});
    qint64 exec(const QString &sql, const Params &params = {});
    // A result built in code: column names and rows of values.
    static RecordSet result(const QStringList &columns, const std::vector<QVariantList> &rows = {});
    // One row: result({{"SONUC", 1}, {"MESAJ", "..."}}).
    static RecordSet result(std::initializer_list<std::pair<QString, QVariant>> row);

private:
    Db &m_db;
    QString m_name;
    Params m_inputs;
    std::vector<QVariant> m_positional;
    Params m_outputs;
};

using ProcFn = std::function<RecordSet(ProcContext &)>;

// Procedures by name (case-insensitive). Register at start-up; lookups are
// safe from several threads (the banner threads run procedures too).
class ProcedureRegistry
{
public:
    void registerProc(const QString &name, ProcFn fn);
    void unregisterProc(const QString &name);
    bool contains(const QString &name) const;
    // empty function when absent
    ProcFn find(const QString &name) const;
    QStringList names() const;

    // The registry every EmbeddedDb uses unless told otherwise; the built-in
    // procedures are registered on first use.
    static ProcedureRegistry &global();

private:
    mutable std::shared_mutex m_lock;
    QHash<QString, std::pair<QString, ProcFn>> m_procs; // lower-case name -> (name, fn)
};

// Procedure files export one function each, "void registerXxxProcedures(ProcedureRegistry &)",
// and registerBuiltinProcedures() (Procedures.cpp) calls every one of them: an explicit
// list, because a static library drops object files that nothing references.
namespace Procedures {

void registerBuiltinProcedures(ProcedureRegistry &registry);
inline void registerProc(const QString &name, ProcFn fn)
{
    ProcedureRegistry::global().registerProc(name, std::move(fn));
}
inline bool exists(const QString &name)
{
    return ProcedureRegistry::global().contains(name);
}

// SQL Server's message for an unknown procedure.
QString notFoundMessage(const QString &name);

} // namespace Procedures
