#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Style-sheet helpers for the appearance colours of the settings (toolbar and
// tool-button gradients, the name bar).
namespace Appearance {

// "qlineargradient(...)" running top to bottom from start to stop.
QString verticalGradient(const QColor &start, const QColor &stop);

// Background gradient and text colour of a bar (tool bar, panel) addressed by
// its object name; its tool buttons keep their own style.
QString barStyle(const QString &objectName, const QColor &start, const QColor &stop, const QColor &text);

// Gradient of the tool buttons inside the bar with the given object name:
// normal, hover (lighter), pressed/checked (reversed and darker).
QString toolButtonStyle(const QString &barObjectName, const QColor &start, const QColor &stop, const QColor &text);

// A dialog takes the main window's colours (those of the window at the root
// of its parents), also when it was opened from another dialog.
void useHostColour(QWidget *dialog);

} // namespace Appearance
