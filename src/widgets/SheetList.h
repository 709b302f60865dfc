#pragma once

class QTabWidget;
class QToolButton;

// A page control whose sheet tabs do not all fit in its width gets a button
// at the end of its tab bar that lists every shown sheet; choosing one shows
// it. The button shows only while the tabs do not fit. Its object name is the
// page control's followed by "Sayfalar".
QToolButton *addSheetList(QTabWidget *pages);
