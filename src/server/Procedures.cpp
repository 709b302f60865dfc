/*
 * Lets procedure bodies read their call arguments and talk to the database, and keeps the table of
 * callable procedures. A ProcContext keeps each input by name and also in call order, converts it
 * on demand to string, integer, real, boolean or date-time, and sends SQL through its connection.
 * Its result helpers turn plain rows into a RecordSet. ProcedureRegistry maps a lowercased bare
 * name to the display name and handler, behind a shared lock so lookups can run in parallel with
 * each other. global() fills the shared registry with the built-in procedures on first use.
 */
#include "server/Procedures.h"

#include "db/Db.h"
#include "server/procedures/AccountProcedures.h"
#include "server/procedures/BabsProcedures.h"
#include "server/procedures/BasketProcedures.h"
#include "server/procedures/CatalogueProcedures.h"
#include "server/procedures/CatalogueRelationsProcedures.h"
#include "server/procedures/FinanceProcedures.h"
#include "server/procedures/InvoiceProcedures.h"
#include "server/procedures/LoginProcedures.h"
#include "server/procedures/MessageProcedures.h"
#include "server/procedures/OrderDetailProcedures.h"
#include "server/procedures/OrderFollowUpProcedures.h"
#include "server/procedures/OrderToolsProcedures.h"
#include "server/procedures/QuickOrderProcedures.h"
#include "server/procedures/VoiceProcedures.h"
#include "server/procedures/BabsProcedures.h"

#include <mutex>

// ------------------------------------------------------------------ ProcContext

void ProcContext::addInput(const QString &name, const QVariant &value)
{
    // An unnamed input goes only into the positional list, while a named one goes into both.
    if (!name.isEmpty())
        m_inputs.set(name, value);
    m_positional.push_back(value);
}

bool ProcContext::isNull(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    // An input that is missing, invalid or null all count as null.
    return !v || !v->isValid() || v->isNull();
}

QString ProcContext::str(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    return v && !v->isNull() ? v->toString() : QString();
}

qint64 ProcContext::integer(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    if (!v || v->isNull())
        return 0;
    // Floating inputs are cast directly, which drops the fraction toward zero, so 2.7 gives 2 and
    // -2.7 gives -2.
    if (v->metaType().id() == QMetaType::Double || v->metaType().id() == QMetaType::Float)
        return qint64(v->toDouble());
    bool ok = false;
    const qint64 i = v->toLongLong(&ok);
    if (ok)
        return i;
    // Text that is not a plain integer is read as a decimal and truncated, so " 12.9 " gives 12,
    // and text that is not a number gives 0.
    return qint64(v->toString().trimmed().toDouble());
}

double ProcContext::real(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    if (!v || v->isNull())
        return 0.0;
    bool ok = false;
    const double d = v->toDouble(&ok);
    // A decimal comma is accepted as a fallback, so "3,5" gives 3.5.
    return ok ? d : v->toString().trimmed().replace(u',', u'.').toDouble();
}

bool ProcContext::boolean(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    if (!v || v->isNull())
        return false;
    switch (v->metaType().id()) {
    case QMetaType::Bool:
        return v->toBool();
    case QMetaType::QString: {
        const QString s = v->toString().trimmed();
        // Only "1", "-1", "E" or "true", ignoring case, are true, and every other string is false.
        return s == u"1" || s == u"-1" || s.compare(u"E", Qt::CaseInsensitive) == 0
            || s.compare(u"true", Qt::CaseInsensitive) == 0;
    }
    default:
        // Any other type is true when it is a nonzero number.
        return v->toDouble() != 0.0;
    }
}

QDateTime ProcContext::dateTime(QStringView name) const
{
    const QVariant *v = m_inputs.find(name);
    if (!v || v->isNull())
        return {};
    switch (v->metaType().id()) {
    case QMetaType::QDateTime:
        return v->toDateTime();
    case QMetaType::QDate:
        return v->toDate().startOfDay();
    default:
        // Any other type, including text, is parsed as a date string.
        return RecordSet::parseDateTime(v->toString());
    }
}

RecordSet ProcContext::query(const QString &sql, const Params &params)
{
    return m_db.open(sql, params);
}

qint64 ProcContext::exec(const QString &sql, const Params &params)
{
    return m_db.execute(sql, params);
}

RecordSet ProcContext::result(const QStringList &columns, const std::vector<QVariantList> &rows)
{
    RecordSet rs;
    rs.setColumns(columns);
    rs.reserveRows(int(rows.size()));
    for (const QVariantList &row : rows) {
        // A short row is padded with nulls and a long row is cut to the column count.
        for (int c = 0; c < columns.size(); ++c)
            rs.addVariant(c < row.size() ? row[c] : QVariant());
        rs.endRow();
    }
    return rs;
}

RecordSet ProcContext::result(std::initializer_list<std::pair<QString, QVariant>> row)
{
    QStringList cols;
    QVariantList values;
    for (const auto &p : row) {
        cols << p.first;
        values << p.second;
    }
    // Builds a single-row result whose columns keep the order of the pairs.
    return result(cols, {values});
}

// ------------------------------------------------------------- ProcedureRegistry

void ProcedureRegistry::registerProc(const QString &name, ProcFn fn)
{
    std::unique_lock lock(m_lock);
    // The key is the lowercased bare name, while the value keeps the bare name's case for names().
    // Registering the same name again replaces the earlier handler.
    m_procs.insert(Params::bareName(name).toLower(), {Params::bareName(name), std::move(fn)});
}

void ProcedureRegistry::unregisterProc(const QString &name)
{
    std::unique_lock lock(m_lock);
    m_procs.remove(Params::bareName(name).toLower());
}

bool ProcedureRegistry::contains(const QString &name) const
{
    std::shared_lock lock(m_lock);
    // Lookups only lowercase the name, so callers must pass a name that is already bare.
    return m_procs.contains(name.toLower());
}

ProcFn ProcedureRegistry::find(const QString &name) const
{
    std::shared_lock lock(m_lock);
    auto it = m_procs.constFind(name.toLower());
    // A missing procedure yields an empty ProcFn.
    return it == m_procs.constEnd() ? ProcFn() : it->second;
}

QStringList ProcedureRegistry::names() const
{
    std::shared_lock lock(m_lock);
    QStringList out;
    for (const auto &p : m_procs)
        out << p.first;
    out.sort(Qt::CaseInsensitive);
    return out;
}

ProcedureRegistry &ProcedureRegistry::global()
{
    static ProcedureRegistry registry;
    static std::once_flag once;
    // call_once runs the built-in registration exactly once, even when several threads ask for the
    // registry first at the same time.
    std::call_once(once, [] { Procedures::registerBuiltinProcedures(registry); });
    return registry;
}

// ------------------------------------------------------------------- Procedures

namespace Procedures {

// Because registering replaces, a name used in two procedure files keeps the handler from the
// later call.
void registerBuiltinProcedures(ProcedureRegistry &registry)
{
    // One call per procedure file.
    registerLoginProcedures(registry);
    registerMessageProcedures(registry);
    registerCatalogueProcedures(registry);
    registerCatalogueRelationsProcedures(registry);
    registerBasketProcedures(registry);
    registerOrderDetailProcedures(registry);
    registerQuickOrderProcedures(registry);
    registerOrderFollowUpProcedures(registry);
    registerAccountProcedures(registry);
    registerVoiceProcedures(registry);
    registerOrderToolsProcedures(registry);
    registerFinanceProcedures(registry);
    registerInvoiceProcedures(registry);
    registerBabsProcedures(registry);
}

QString notFoundMessage(const QString &name)
{
    return QStringLiteral("Could not find stored procedure '%1'.").arg(name);
}

} // namespace Procedures
