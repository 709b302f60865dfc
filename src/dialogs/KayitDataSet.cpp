/*
 * Wraps one query result as an editable data set with a current row and a state of Inactive,
 * Browse, Edit or Insert. open runs the query through Db and keeps the text and parameters so
 * requery can repeat it. setValue buffers changes under lower-case keys, and m_changed keeps the
 * fields in first-set order. post turns them into a bound INSERT or UPDATE on the table set by
 * setTable, then reruns the query and finds the row again. stateChanged fires only on a real state
 * change.
 */
#include "dialogs/KayitDataSet.h"

#include "core/BayiError.h"
#include "db/Db.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

KayitDataSet::KayitDataSet(Db &db, QObject *parent) : QObject(parent), m_db(db)
{}

void KayitDataSet::checkName(const QString &name) const
{
    // Anchored, so empty names, names with spaces and names starting with a digit ("1a") all
    // throw.
    static const QRegularExpression ident(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!ident.match(name).hasMatch())
        throw BayiError(u"Geçersiz alan adı: "_s + name);
}

void KayitDataSet::setTable(const QString &table, const QString &keyField)
{
    checkName(table);
    checkName(keyField);
    m_table = table;
    m_key = keyField;
}

void KayitDataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void KayitDataSet::requireActive() const
{
    if (m_state == State::Inactive)
        throw BayiError(u"Kayıt kümesi kapalı."_s);
}

void KayitDataSet::open(const QString &sql, const Params &params)
{
    // The query runs before any member changes, so an exception from it leaves the previous
    // result, row and state intact.
    RecordSet rs = m_db.open(sql, params);
    m_sql = sql;
    m_params = params;
    m_rs = std::move(rs);
    m_row = 0;
    m_buffer.clear();
    m_changed.clear();
    setState(State::Browse);
    emit recordChanged();
}

void KayitDataSet::close()
{
    m_rs = RecordSet();
    m_row = 0;
    m_buffer.clear();
    m_changed.clear();
    setState(State::Inactive);
    emit recordChanged();
}

void KayitDataSet::requery()
{
    requireActive();
    // A key is taken only when there are rows, a key field and a key column in the result.
    // Otherwise the old row index is used.
    const QVariant key = isEmpty() || m_key.isEmpty() || !m_rs.hasColumn(m_key) ? QVariant() : keyValue();
    const int oldRow = m_row;
    m_rs = m_db.open(m_sql, m_params);
    m_row = 0;
    if (!(key.isValid() && locate(m_key, key)))
        m_row = qBound(0, oldRow, qMax(0, m_rs.recordCount() - 1));
    emit recordChanged();
}

void KayitDataSet::setRecNo(int row)
{
    // Leaving the row posts pending changes first, even when the target row is then out of range
    // and ignored.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (row < 0 || row >= m_rs.recordCount())
        return;
    m_row = row;
    emit recordChanged();
}

QVariant KayitDataSet::value(const QString &field) const
{
    if (m_state == State::Edit || m_state == State::Insert) {
        // In Insert a field not yet set reads as null rather than from the row underneath.
        const auto it = m_buffer.constFind(field.toLower());
        if (it != m_buffer.constEnd())
            return *it;
        if (m_state == State::Insert)
            return {};
    }
    if (isEmpty())
        return {};
    return m_rs.value(m_row, m_rs.col(field));
}

void KayitDataSet::setValue(const QString &field, const QVariant &v)
{
    requireActive();
    checkName(field);
    // edit throws on an empty set, so setValue on an empty browsing set throws too.
    if (m_state == State::Browse)
        edit();
    const QString k = field.toLower();
    // Only the first spelling is listed: setValue("Ad") then setValue("AD") leaves m_changed as
    // ["Ad"], with the latest value under "ad".
    if (!m_buffer.contains(k))
        m_changed << field;
    m_buffer.insert(k, v);
}

bool KayitDataSet::locate(const QString &field, const QVariant &value)
{
    const int c = m_rs.columnIndex(field);
    if (c < 0)
        return false;
    for (int r = 0; r < m_rs.recordCount(); ++r) {
        // Compares as text, so the integer 5 matches "5".
        if (m_rs.value(r, c).toString() == value.toString()) {
            m_row = r;
            emit recordChanged();
            return true;
        }
    }
    return false;
}

QVariant KayitDataSet::keyValue() const
{
    return m_rs.value(m_row, m_rs.col(m_key));
}

void KayitDataSet::insert()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_buffer.clear();
    m_changed.clear();
    setState(State::Insert);
    emit recordChanged();
}

void KayitDataSet::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (isEmpty())
        throw BayiError(u"Düzenlenecek kayıt yok."_s);
    m_buffer.clear();
    m_changed.clear();
    setState(State::Edit);
}

void KayitDataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_table.isEmpty())
        throw BayiError(u"Kayıt tablosu belirtilmemiş."_s);

    Params p;
    if (m_state == State::Insert) {
        // An insert with no fields set writes nothing, but still returns to Browse and requeries.
        if (!m_changed.isEmpty()) {
            QStringList names;
            QStringList values;
            for (const QString &f : m_changed) {
                names << f;
                // Each parameter is named after its field, so the statement carries only bound
                // placeholders.
                values << u':' + f;
                p.set(f, m_buffer.value(f.toLower()));
            }
            m_db.execute(
                u"INSERT INTO "_s + m_table + u" ("_s + names.join(u',') + u") VALUES ("_s + values.join(u',') + u')',
                p);
        }
    } else if (!m_changed.isEmpty()) {
        QStringList sets;
        for (const QString &f : m_changed) {
            sets << f + u"=:"_s + f;
            p.set(f, m_buffer.value(f.toLower()));
        }
        // The key comes from the current row before requery moves it.
        p.set(u"KAYIT_KEY"_s, keyValue());
        m_db.execute(
            u"UPDATE "_s + m_table + u" SET "_s + sets.join(u',') + u" WHERE "_s + m_key + u"=:KAYIT_KEY"_s, p);
    }

    const bool inserted = m_state == State::Insert;
    // Copies are kept because the buffer and list are cleared before requery, and they are needed
    // afterwards to find the inserted row.
    const QHash<QString, QVariant> posted = m_buffer;
    const QStringList changed = m_changed;
    m_buffer.clear();
    m_changed.clear();
    setState(State::Browse);
    requery();
    if (inserted && !changed.isEmpty()) {
        // the new row: the last one holding every posted value
        for (int r = m_rs.recordCount() - 1; r >= 0; --r) {
            bool all = true;
            for (const QString &f : changed) {
                const int c = m_rs.columnIndex(f);
                if (c < 0 || m_rs.value(r, c).toString() != posted.value(f.toLower()).toString()) {
                    all = false;
                    break;
                }
            }
            if (all) {
                m_row = r;
                emit recordChanged();
                break;
            }
        }
    }
}

void KayitDataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_buffer.clear();
    m_changed.clear();
    setState(State::Browse);
    emit recordChanged();
}

void KayitDataSet::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Pending edits are dropped, not posted, before the delete.
    if (m_state == State::Edit)
        cancel();
    if (isEmpty())
        return;
    if (m_table.isEmpty())
        throw BayiError(u"Kayıt tablosu belirtilmemiş."_s);
    Params p;
    p.set(u"KAYIT_KEY"_s, keyValue());
    // The deleted key is gone after requery, so the clamped old index is used: deleting index 2 of
    // 3 rows lands on index 1.
    m_db.execute(u"DELETE FROM "_s + m_table + u" WHERE "_s + m_key + u"=:KAYIT_KEY"_s, p);
    requery();
}
