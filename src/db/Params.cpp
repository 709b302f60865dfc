/*
 * Named parameter lists whose names are stored without a leading ':' or '@' and matched
 * case-insensitively, so ":A" and "@a" name the same slot.
 */
#include "db/Params.h"

QString Params::bareName(QStringView name)
{
    if (!name.isEmpty() && (name.front() == u':' || name.front() == u'@'))
        name = name.mid(1);
    return name.toString();
}

// An existing name keeps its position and only its value changes; new names are appended, so the
// order is that of first insertion.
Params &Params::set(const QString &name, const QVariant &value)
{
    const QString bare = bareName(name);
    for (auto &p : m_items) {
        if (p.first.compare(bare, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return *this;
        }
    }
    m_items.emplace_back(bare, value);
    return *this;
}

const QVariant *Params::find(QStringView name) const
{
    if (!name.isEmpty() && (name.front() == u':' || name.front() == u'@'))
        name = name.mid(1);
    for (const auto &p : m_items)
        if (QStringView(p.first).compare(name, Qt::CaseInsensitive) == 0)
            return &p.second;
    return nullptr;
}

// UnknownType gives an invalid variant; any other type gives a null of that type.
static QVariant typedNull(QMetaType::Type t)
{
    return t == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(t));
}

ProcParams &ProcParams::addIn(const QString &name, const QVariant &value, QMetaType::Type type)
{
    ProcParam p;
    p.name = Params::bareName(name);
    p.value = value;
    // Type chosen in order: the explicit one, then the value's own type, then QString for an
    // invalid value.
    p.type = type != QMetaType::UnknownType ? type
        : value.isValid()                   ? QMetaType::Type(value.metaType().id())
                                            : QMetaType::QString;
    m_items.push_back(std::move(p));
    return *this;
}

ProcParams &ProcParams::addOut(const QString &name, QMetaType::Type type, int size)
{
    ProcParam p;
    p.name = Params::bareName(name);
    // The output slot starts as a typed null so a backend can read its type before any value is
    // written back.
    p.value = typedNull(type);
    p.dir = ParamDir::Out;
    p.type = type;
    p.size = size;
    m_items.push_back(std::move(p));
    return *this;
}

ProcParam *ProcParams::find(QStringView name)
{
    const QString bare = Params::bareName(name);
    for (auto &p : m_items)
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const ProcParam *ProcParams::find(QStringView name) const
{
    // The const lookup reuses the non-const search.
    return const_cast<ProcParams *>(this)->find(name);
}

QVariant ProcParams::value(QStringView name) const
{
    const ProcParam *p = find(name);
    return p ? p->value : QVariant();
}
