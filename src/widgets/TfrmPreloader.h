#pragma once

#include <QWidget>

class QLabel;

// The wait window: a plain frame with "Lütfen Bekleyin...", always on top,
// centred on the main window. One instance lives for the whole run.
class TfrmPreloader : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPreloader(QWidget *parent = nullptr);

    static TfrmPreloader *instance();

    // Shows the window centred on the host window and paints it at once, so it
    // is seen even when the caller then blocks the event loop.
    void showCentred();

private:
    QLabel *lblBekleyin = nullptr;
};
