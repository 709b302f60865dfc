#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The badges of the catalogue's coded columns, shared by the result grid and
// the product lists.
QIcon badge(const QColor &colour, const QString &letter);
QIcon noteIcon();
QIcon pictureFlagIcon();
QIcon complementIcon();
QIcon factoryIcon();
// Equivalents mark: 1 equivalents in stock, 2 equivalents without stock (a
// second colour only when the setting separates them).
QIcon equivalentIcon(int code, bool separate);
QIcon campaignIcon(int code);
