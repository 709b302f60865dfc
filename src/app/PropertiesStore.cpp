/*
 * Backs each registered control with a QSettings entry under the given storage name. Registering
 * applies any stored value at once through the write callback. Only the read callback is kept, so
 * save() later collects every current value through it and writes them back.
 */
#include "app/PropertiesStore.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSettings>

PropertiesStore::PropertiesStore(const QString &storageName)
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Dorvin"), storageName))
    , m_name(storageName)
{}

PropertiesStore::~PropertiesStore() = default;

void PropertiesStore::registerCheckable(QAbstractButton *button)
{
    // The QPointer lets both callbacks outlive the button: once it is destroyed, read gives an
    // invalid QVariant and write does nothing.
    QPointer<QAbstractButton> b(button);
    registerValue(
        button->objectName() + QStringLiteral("/Checked"),
        [b]() -> QVariant { return b ? QVariant(b->isChecked()) : QVariant(); },
        [b](const QVariant &v) {
            if (b)
                b->setChecked(v.toBool());
        });
}

void PropertiesStore::registerValue(
    const QString &key, std::function<QVariant()> read, std::function<void(const QVariant &)> write)
{
    if (m_settings->contains(key) && write)
        write(m_settings->value(key));
    // The item is kept even when nothing was stored yet, so the first save() records it.
    m_items.push_back({key, std::move(read)});
}

void PropertiesStore::save()
{
    for (const auto &item : m_items) {
        // An invalid value, from a missing read callback or a destroyed button, leaves the last
        // stored value in place instead of erasing it.
        const QVariant v = item.read ? item.read() : QVariant();
        if (v.isValid())
            m_settings->setValue(item.key, v);
    }
    m_settings->sync();
}
