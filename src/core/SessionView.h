#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Who decided a visible or enabled flag, in the order the session set-up runs
// its steps. A later layer overrides an earlier one, except that a hiding or
// disabling permission always wins, and so does a feature not built yet.
enum class ViewLayer {
    Default, // what a page decides for itself at session start
    ServerSettings, // tb_ayarlar
    Role, // user kind: sales support, salesman
    TabDefaults, // the set-up's tab defaults
    ColumnSettings, // the user's column settings (GetGridValues)
    Permission, // the dealer's permission row
    Feature, // false: the feature behind it is not built yet
};

// What the session decides about the screens, by object name: captions,
// visible and enabled flags, date defaults. Built without widgets; applied to
// widgets, actions, tab pages and grid columns by ApplySessionView.
class SessionView
{
public:
    void setVisible(ViewLayer layer, const QString &name, bool visible);
    void setEnabled(ViewLayer layer, const QString &name, bool enabled);
    void setCaption(const QString &name, const QString &text);
    void setDate(const QString &name, const QDate &date);
    // Forgets what one layer said (before a step runs again).
    void clearLayer(ViewLayer layer);

    std::optional<bool> visible(const QString &name) const;
    std::optional<bool> enabled(const QString &name) const;
    std::optional<QString> caption(const QString &name) const;
    std::optional<QDate> date(const QString &name) const;

    bool isVisible(const QString &name, bool defaultValue) const { return visible(name).value_or(defaultValue); }
    bool isEmpty() const;

    // Every name the view holds a flag, caption or date for.
    QStringList names() const;

private:
    static constexpr int kLayers = int(ViewLayer::Feature) + 1;
    using Flags = std::array<std::optional<bool>, kLayers>;
    static std::optional<bool> resolve(const Flags &flags);

    QHash<QString, Flags> m_visible;
    QHash<QString, Flags> m_enabled;
    QHash<QString, QString> m_captions;
    QHash<QString, QDate> m_dates;
};
