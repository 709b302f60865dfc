#pragma once

#include <QStringList>

class QObject;
class QWidget;
class SessionView;

// Applies the session's decisions to every object under `root` that carries
// one of the view's names: widgets (shown, enabled, text or title, date),
// tab pages (their tab), actions and data-grid columns. Names without an
// object under `root` are left for the windows built later.
void ApplySessionView(QWidget *root, const SessionView &view);
// Only these names (a step that ran again applies what it decided; the
// precedence of the other layers still holds for them).
void ApplySessionView(QWidget *root, const SessionView &view, const QStringList &names);
// The same with the session's own view.
void ApplySessionView(QWidget *root);
