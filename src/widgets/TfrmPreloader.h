#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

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

    // While set, the window shows "İptal", which calls onCancel, and is
    // itself modal over the dialog it waits for, which takes no input
    // meanwhile. An empty function removes the button.
    void setCancel(std::function<void()> onCancel);

    QPushButton *btnIptal = nullptr;

private:
    QLabel *lblBekleyin = nullptr;
    std::function<void()> m_onCancel;
};
