#pragma once

#include <QColor>

// Appearance values that every data grid reads (set from the settings when the
// main window is created).
struct GridStyle
{
    QColor headerText {0x00, 0x37, 0x6F};
    QColor firstRow {0xFF, 0xFF, 0xFF}; // odd rows
    QColor nextRow {0xFF, 0xFF, 0xB9}; // even rows
    QColor costColumn {0xFF, 0xA9, 0x53};
    QColor campaignRow {0xC6, 0xFF, 0xC6};
    QColor activeRow; // invalid: the system highlight colour
    QColor activeText {0xFF, 0xFF, 0xFF};
    QColor focusedEditor {0xFF, 0xFF, 0xFF};
};

// The process-wide grid style.
GridStyle &gridStyle();
