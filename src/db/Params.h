#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

// Named parameter values for a statement. Names are matched case-insensitively
// and without their ":" or "@" prefix. A null QVariant is sent as SQL NULL.
class Params
{
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> init)
    {
        for (const auto &p : init)
            set(p.first, p.second);
    }

    Params &set(const QString &name, const QVariant &value);
    // nullptr when absent
    const QVariant *find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    QVariant value(QStringView name) const
    {
        const QVariant *v = find(name);
        return v ? *v : QVariant();
    }
    int size() const { return int(m_items.size()); }
    const QString &nameAt(int i) const { return m_items[size_t(i)].first; }
    const QVariant &valueAt(int i) const { return m_items[size_t(i)].second; }

    static QString bareName(QStringView name);

private:
    std::vector<std::pair<QString, QVariant>> m_items;
};

enum class ParamDir { In, Out, InOut };

// A parameter of a procedure object ("@CARIKOD"). Output values are written
// back into `value` after the call.
struct ProcParam
{
    QString name; // with or without "@"
    QVariant value;
    ParamDir dir = ParamDir::In;
    QMetaType::Type type = QMetaType::QString;
    int size = 0; // text size of output parameters
};

class ProcParams
{
public:
    ProcParams &addIn(const QString &name, const QVariant &value, QMetaType::Type type = QMetaType::UnknownType);
    ProcParams &addOut(const QString &name, QMetaType::Type type, int size = 0);
    ProcParam *find(QStringView name);
    const ProcParam *find(QStringView name) const;
    QVariant value(QStringView name) const;
    std::vector<ProcParam> &items() { return m_items; }
    const std::vector<ProcParam> &items() const { return m_items; }
    void clear() { m_items.clear(); }

private:
    std::vector<ProcParam> m_items;
};
