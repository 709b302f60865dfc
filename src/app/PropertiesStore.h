#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QSettings;

// The per-user store of window choices (check boxes, column widths), kept in
// QSettings under the brand key. A control is restored as soon as it is
// registered; save() writes every registered value.
class PropertiesStore
{
public:
    explicit PropertiesStore(const QString &storageName);
    ~PropertiesStore();

    const QString &storageName() const { return m_name; }

    // A check box or any checkable button, stored as "<objectName>/Checked".
    void registerCheckable(QAbstractButton *button);
    // Any value: read gives the current value, write applies a stored one.
    void registerValue(const QString &key, std::function<QVariant()> read, std::function<void(const QVariant &)> write);

    void save();
    int count() const { return int(m_items.size()); }

private:
    struct Item
    {
        QString key;
        std::function<QVariant()> read;
    };
    std::unique_ptr<QSettings> m_settings;
    QString m_name;
    std::vector<Item> m_items;
};
