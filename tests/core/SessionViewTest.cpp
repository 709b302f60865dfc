/*
 * Tests SessionView, which keeps view values per name as set by several layers and resolves the
 * visible flag across them. Among the default, server settings, role and column settings layers,
 * the word set later wins. A Permission word wins in either order against the settings, and a
 * Feature false hides an item whatever Permission said. With nothing said, visible gives no value.
 */
#include "core/SessionView.h"

#include <gtest/gtest.h>

// Who wins a visible flag: later steps override earlier ones, a hiding
// permission and a feature not built yet always win.
TEST(SessionView, PrecedenceOfTheLayers)
{
    using L = ViewLayer;
    struct Step
    {
        L layer;
        bool value;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"nothing said", {}, std::nullopt},
        {"server settings alone", {{L::ServerSettings, true}}, true},
        {"role over settings", {{L::ServerSettings, false}, {L::Role, true}}, true},
        {"column settings over role", {{L::Role, true}, {L::ColumnSettings, false}}, false},
        {"column settings show, permission hides", {{L::ColumnSettings, true}, {L::Permission, false}}, false},
        {"permission hides, column settings said later", {{L::Permission, false}, {L::ColumnSettings, true}}, false},
        {"permission shows what the settings hid", {{L::ColumnSettings, false}, {L::Permission, true}}, true},
        {"feature not built hides a shown item", {{L::Permission, true}, {L::Feature, false}}, false},
        {"page default under the settings", {{L::Default, false}, {L::ServerSettings, true}}, true},
    };
    for (const Case &c : cases) {
        // A fresh view is made for each case, so no word carries over from an earlier one.
        SessionView v;
        for (const Step &s : c.steps)
            v.setVisible(s.layer, QStringLiteral("x"), s.value);
        EXPECT_EQ(v.visible(QStringLiteral("x")), c.expected) << c.name;
    }
}

TEST(SessionView, ALayerSaidAgainForgetsItsEarlierWord)
{
    SessionView v;
    v.setVisible(ViewLayer::ColumnSettings, QStringLiteral("a"), true);
    v.setVisible(ViewLayer::ServerSettings, QStringLiteral("a"), false);
    // clearLayer drops only the ColumnSettings word, so the ServerSettings false shows through.
    v.clearLayer(ViewLayer::ColumnSettings);
    EXPECT_EQ(v.visible(QStringLiteral("a")), false);
    v.setCaption(QStringLiteral("b"), QStringLiteral("İsk1"));
    v.setDate(QStringLiteral("c"), QDate(2026, 1, 1));
    // names lists every name given any value, whether visibility, caption or date.
    EXPECT_EQ(v.names(), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(v.caption(QStringLiteral("b")), QStringLiteral("İsk1"));
    // A name known only for visibility has no caption.
    EXPECT_FALSE(v.caption(QStringLiteral("a")).has_value());
}
