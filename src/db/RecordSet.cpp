#include "db/RecordSet.h"

#include "db/DbError.h"

#include <cstring>

QStringList RecordSet::columnNames() const
{
    QStringList r;
    for (const auto &c : m_columns)
        r << c;
    return r;
}

int RecordSet::columnIndex(QStringView name) const
{
    auto it = m_index.constFind(name.toString().toLower());
    return it == m_index.constEnd() ? -1 : it.value();
}

int RecordSet::col(QStringView name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    if (m_pos < 0 || m_pos >= m_rows)
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return c;
}

void RecordSet::setColumns(const QStringList &names)
{
    m_columns.assign(names.begin(), names.end());
    m_index.clear();
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
    m_cells.clear();
    m_pool.clear();
    m_rows = 0;
    m_pos = 0;
}

RecordSet::Cell RecordSet::makeText(const char *utf8, int len)
{
    Cell c;
    c.type = CellType::Text;
    c.len = uint32_t(len);
    c.off = uint64_t(m_pool.size());
    if (len > 0)
        m_pool.append(utf8, len);
    return c;
}

void RecordSet::addNull() { m_cells.emplace_back(); }

void RecordSet::addInt(qint64 v)
{
    Cell c;
    c.type = CellType::Int;
    c.i = v;
    m_cells.push_back(c);
}

void RecordSet::addFloat(double v)
{
    Cell c;
    c.type = CellType::Float;
    c.d = v;
    m_cells.push_back(c);
}

void RecordSet::addText(const char *utf8, int len) { m_cells.push_back(makeText(utf8, len)); }

void RecordSet::addText(const QString &s)
{
    const QByteArray b = s.toUtf8();
    addText(b.constData(), int(b.size()));
}

void RecordSet::addBlob(const char *data, int len)
{
    Cell c = makeText(data, len);
    c.type = CellType::Blob;
    m_cells.push_back(c);
}

void RecordSet::addDateTime(const QDateTime &dt)
{
    if (!dt.isValid()) {
        addNull();
        return;
    }
    Cell c;
    c.type = CellType::DateTime;
    c.i = dt.toMSecsSinceEpoch();
    m_cells.push_back(c);
}

void RecordSet::addVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        addNull();
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        addInt(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        addFloat(v.toDouble());
        break;
    case QMetaType::QDateTime:
        addDateTime(v.toDateTime());
        break;
    case QMetaType::QDate:
        addDateTime(v.toDate().startOfDay());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        addBlob(b.constData(), int(b.size()));
        break;
    }
    default:
        addText(v.toString());
    }
}

void RecordSet::setValue(int row, int col, const QVariant &v)
{
    // Rebuild the one cell at the end of the pool; the old bytes stay unused.
    const size_t idx = size_t(row) * m_columns.size() + size_t(col);
    std::vector<Cell> saved;
    saved.swap(m_cells);
    addVariant(v);
    Cell c = m_cells.back();
    saved[idx] = c;
    m_cells.swap(saved);
}

QDateTime RecordSet::parseDateTime(QStringView t)
{
    if (t.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(t.toString(), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        QString s = t.toString();
        s.replace(u' ', u'T');
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    }
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.toString(), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString RecordSet::text(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::Null:
        return {};
    case CellType::Int:
        return QString::number(c.i);
    case CellType::Float:
        return QString::number(c.d, 'g', 15);
    case CellType::Text:
        return QString::fromUtf8(m_pool.constData() + c.off, qsizetype(c.len));
    case CellType::Blob:
        return QString::fromLatin1(m_pool.constData() + c.off, qsizetype(c.len));
    case CellType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(c.i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

qint64 RecordSet::integer64(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::Int:
        return c.i;
    case CellType::Float:
        return qint64(c.d);
    case CellType::Text: {
        const QByteArray b = QByteArray::fromRawData(m_pool.constData() + c.off, qsizetype(c.len)).trimmed();
        bool ok = false;
        const qint64 v = b.toLongLong(&ok);
        if (ok)
            return v;
        const double d = b.toDouble(&ok);
        return ok ? qint64(d) : 0;
    }
    default:
        return 0;
    }
}

double RecordSet::real(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::Int:
        return double(c.i);
    case CellType::Float:
        return c.d;
    case CellType::Text: {
        const QByteArray b = QByteArray::fromRawData(m_pool.constData() + c.off, qsizetype(c.len)).trimmed();
        bool ok = false;
        const double d = b.toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

bool RecordSet::boolean(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::Int:
        return c.i != 0;
    case CellType::Float:
        return c.d != 0.0;
    case CellType::Text: {
        const QByteArray b = QByteArray::fromRawData(m_pool.constData() + c.off, qsizetype(c.len)).trimmed().toLower();
        return b == "1" || b == "true" || b == "-1";
    }
    default:
        return false;
    }
}

QDateTime RecordSet::dateTime(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(c.i);
    case CellType::Text:
        return parseDateTime(text(row, col));
    default:
        return {};
    }
}

QByteArray RecordSet::blob(int row, int col) const
{
    const Cell &c = cell(row, col);
    if (c.type == CellType::Text || c.type == CellType::Blob)
        return QByteArray(m_pool.constData() + c.off, qsizetype(c.len));
    return {};
}

QVariant RecordSet::value(int row, int col) const
{
    const Cell &c = cell(row, col);
    switch (c.type) {
    case CellType::Null:
        return {};
    case CellType::Int:
        return QVariant(c.i);
    case CellType::Float:
        return QVariant(c.d);
    case CellType::Text:
        return QVariant(text(row, col));
    case CellType::Blob:
        return QVariant(blob(row, col));
    case CellType::DateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(c.i));
    }
    return {};
}
