/*
 * Builds Qt style-sheet text from colours. verticalGradient makes the gradient expression that
 * barStyle and toolButtonStyle embed, and both select their targets with "#objectName".
 * useHostColour copies window colours from a dialog's top-level ancestor.
 */
#include "widgets/Appearance.h"

#include <QPalette>
#include <QWidget>

namespace Appearance {

QString verticalGradient(const QColor &start, const QColor &stop)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(start.name(), stop.name());
}

QString barStyle(const QString &objectName, const QColor &start, const QColor &stop, const QColor &text)
{
    return QStringLiteral("#%1 { background: %2; color: %3; border: none; }\n")
        .arg(objectName, verticalGradient(start, stop), text.name());
}

QString toolButtonStyle(const QString &barObjectName, const QColor &start, const QColor &stop, const QColor &text)
{
    // The button border is the stop colour darkened to 140.
    const QColor border = stop.darker(140);
    // Hover lightens both ends; pressed or checked runs from a darker stop to the stop colour;
    // disabled text uses alpha 110 of 255, written as HexArgb because name() would drop the alpha.
    return QStringLiteral("#%1 QToolButton { background: %2; color: %3; border: 1px solid %4; border-radius: 4px;"
                          " padding: 2px 3px; margin: 2px 1px; }\n"
                          "#%1 QToolButton:hover { background: %5; }\n"
                          "#%1 QToolButton:pressed, #%1 QToolButton:checked { background: %6; border-color: %7; }\n"
                          "#%1 QToolButton:disabled { color: %8; }\n")
        .arg(barObjectName, verticalGradient(start, stop), text.name(), border.name(),
            verticalGradient(start.lighter(108), stop.lighter(112)), verticalGradient(stop.darker(130), stop),
            border.darker(130).name(), QColor(text.red(), text.green(), text.blue(), 110).name(QColor::HexArgb));
}

void useHostColour(QWidget *dialog)
{
    QWidget *host = dialog->parentWidget();
    // Climbs to the root, so a dialog opened from another dialog still gets the main window's
    // colours.
    while (host && host->parentWidget())
        host = host->parentWidget();
    if (!host)
        return;
    QPalette pal = dialog->palette();
    // Only the window and window-text colours are copied, and auto-fill is turned on so the copied
    // window colour is actually painted.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        pal.setColor(role, host->palette().color(role));
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
}

} // namespace Appearance
