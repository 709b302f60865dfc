#pragma once

#include "db/Params.h"
#include "db/RecordSet.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class Db;

// The edited rows of one server table: a query result with a current row and
// the states of a data set (browse, edit, insert). Posting writes the changed
// fields back with bound parameters and reads the query again.
class KayitDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert, SetKey };
    Q_ENUM(State)

    explicit KayitDataSet(Db &db, QObject *parent = nullptr);

    // The table written by post/delete and its key column. Names come from
    // the program, never from input: anything but letters, digits and "_"
    // is refused.
    void setTable(const QString &table, const QString &keyField);
    const QString &tableName() const { return m_table; }
    const QString &keyField() const { return m_key; }

    void open(const QString &sql, const Params &params = {});
    void close();
    // Runs the last query again, staying on the row with the same key if any.
    void requery();

    State state() const { return m_state; }
    bool active() const { return m_state != State::Inactive; }
    bool isEmpty() const { return m_rs.recordCount() == 0; }
    int recordCount() const { return m_rs.recordCount(); }
    int recNo() const { return m_row; }
    void setRecNo(int row);
    const RecordSet &recordSet() const { return m_rs; }

    // The field of the current row (with the pending change in edit/insert).
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const { return value(field).toString(); }
    // Changes a field; a browsing data set goes into edit first.
    void setValue(const QString &field, const QVariant &v);
    // Moves to the first row whose field equals value; false when none.
    bool locate(const QString &field, const QVariant &value);

    void insert();
    void edit();
    void post();
    void cancel();
    // Deletes the current row (nothing when empty).
    void deleteRecord();

signals:
    void stateChanged(KayitDataSet::State state);
    // The rows or the current row changed.
    void recordChanged();

private:
    void setState(State s);
    void requireActive() const;
    void checkName(const QString &name) const;
    QVariant keyValue() const;

    Db &m_db;
    QString m_table;
    QString m_key;
    QString m_sql;
    Params m_params;
    RecordSet m_rs;
    int m_row = 0;
    State m_state = State::Inactive;
    QHash<QString, QVariant> m_buffer; // lower-case field -> pending value
    QStringList m_changed; // fields in the order they were set
};
