/*
 * Records screen decisions by object name: visibility and enabled flags kept separately for each
 * ViewLayer, plus captions and dates. resolve combines the layers of one name into a single
 * answer, and clearLayer withdraws one layer's flags from every name. A name that was never set
 * answers nullopt.
 */
#include "core/SessionView.h"

#include <QSet>

void SessionView::setVisible(ViewLayer layer, const QString &name, bool visible)
{
    // operator[] creates the entry for a new name with every layer unset before setting this one.
    m_visible[name][int(layer)] = visible;
}

void SessionView::setEnabled(ViewLayer layer, const QString &name, bool enabled)
{
    m_enabled[name][int(layer)] = enabled;
}

void SessionView::setCaption(const QString &name, const QString &text)
{
    m_captions.insert(name, text);
}

void SessionView::setDate(const QString &name, const QDate &date)
{
    m_dates.insert(name, date);
}

void SessionView::clearLayer(ViewLayer layer)
{
    // Entries are kept with all flags unset, so a cleared name still appears in names(), still
    // makes isEmpty() false and resolves to nullopt.
    for (Flags &f : m_visible)
        f[int(layer)].reset();
    for (Flags &f : m_enabled)
        f[int(layer)].reset();
}

std::optional<bool> SessionView::resolve(const Flags &flags)
{
    // A false Feature or Permission flag vetoes every other layer. Comparing an unset optional
    // with false yields false, so an unset layer vetoes nothing.
    if (flags[int(ViewLayer::Feature)] == false || flags[int(ViewLayer::Permission)] == false)
        return false;
    // Otherwise the set layer with the highest index wins. For example, with layer 0 set to false
    // and a higher layer set to true, the answer is true. No set layer gives nullopt.
    for (int i = kLayers - 1; i >= 0; --i)
        if (flags[i])
            return flags[i];
    return std::nullopt;
}

std::optional<bool> SessionView::visible(const QString &name) const
{
    const auto it = m_visible.find(name);
    return it == m_visible.end() ? std::nullopt : resolve(*it);
}

std::optional<bool> SessionView::enabled(const QString &name) const
{
    const auto it = m_enabled.find(name);
    return it == m_enabled.end() ? std::nullopt : resolve(*it);
}

std::optional<QString> SessionView::caption(const QString &name) const
{
    const auto it = m_captions.find(name);
    return it == m_captions.end() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QDate> SessionView::date(const QString &name) const
{
    const auto it = m_dates.find(name);
    return it == m_dates.end() ? std::nullopt : std::optional<QDate>(*it);
}

bool SessionView::isEmpty() const
{
    return m_visible.isEmpty() && m_enabled.isEmpty() && m_captions.isEmpty() && m_dates.isEmpty();
}

QStringList SessionView::names() const
{
    QSet<QString> all;
    for (auto it = m_visible.keyBegin(); it != m_visible.keyEnd(); ++it)
        all.insert(*it);
    for (auto it = m_enabled.keyBegin(); it != m_enabled.keyEnd(); ++it)
        all.insert(*it);
    for (auto it = m_captions.keyBegin(); it != m_captions.keyEnd(); ++it)
        all.insert(*it);
    for (auto it = m_dates.keyBegin(); it != m_dates.keyEnd(); ++it)
        all.insert(*it);
    // Each name appears once, in sorted order, however many of the four maps hold it.
    QStringList list(all.begin(), all.end());
    list.sort();
    return list;
}
