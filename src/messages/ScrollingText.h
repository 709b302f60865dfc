#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class Db;
class QTimer;
class TProgramUser;

// The marquee of ledHaber: yellow bold text scrolling from right to left on
// a dark grey ground, one step every `delay` milliseconds.
class MarqueeStatus : public QWidget
{
    Q_OBJECT
public:
    explicit MarqueeStatus(QWidget *parent = nullptr);

    void setCaption(const QString &text);
    QString caption() const { return m_text; }
    void setDelay(int ms);
    int delay() const { return m_delay; }
    void start();
    void stop();
    bool active() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_delay = 30;
    int m_offset = 0;
    QTimer *m_step;
};

// The scrolling texts of ap_GetYuruyenYazi shown one after another, each for
// its own number of seconds; the list is read again after YYaziTekrar passes
// (0: never again). Errors are silent.
class ScrollingText
{
public:
    struct Text
    {
        QString yazi;
        int sure = 0;
    };

    ScrollingText(QTimer *timer, MarqueeStatus *marquee) : m_timer(timer), m_marquee(marquee) {}

    // tmrYuruyenYazi's step; the timer runs again afterwards.
    void tick(Db &db, const TProgramUser &user, int yaziHizi, int yYaziTekrar);

    int passCounter() const { return m_pass; }
    int position() const { return m_pos; }
    int count() const { return int(m_rows.size()); }

private:
    void step(Db &db, const TProgramUser &user, int yaziHizi, int yYaziTekrar);

    QTimer *m_timer;
    MarqueeStatus *m_marquee;
    std::vector<Text> m_rows;
    int m_pos = 0;
    bool m_eof = false;
    bool m_open = false;
    int m_pass = 0;
};
