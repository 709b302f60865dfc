#pragma once

#include "server/EmbeddedDb.h"
#include "server/Procedures.h"

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A private in-memory server without the production schema: tests create the
// few tables they need. Procedures go to the registry given (or the global one).
inline std::unique_ptr<EmbeddedDb> makeTestDb(
    ProcedureRegistry *procs = nullptr, const QString &app = QStringLiteral("test"))
{
    EmbeddedDb::Options o;
    o.createSchema = false;
    o.procedures = procs;
    return EmbeddedDb::inMemory(app, o);
}

inline QVariant scalar(Db &db, const QString &sql, const Params &p = {})
{
    RecordSet rs = db.open(sql, p);
    return rs.isEmpty() ? QVariant() : rs.value(0, 0);
}
