#pragma once

#include <QWidget>

class QPushButton;

// The dimming overlay shown behind modal dialogs: black at alpha 100 of 255
// over the whole of the window it covers. It holds only a cancel button placed
// outside its visible area.
class TFormArkaplan : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Alpha = 100;

    explicit TFormArkaplan(QWidget *window = nullptr);

    // Covers window (follows its size) and shows itself.
    void showOver(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QPushButton *btnCancel = nullptr;
};
