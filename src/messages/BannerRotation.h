#pragma once

#include "messages/BannerLoader.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QTimer;

// One picture area of the search page: its list, image, timer, counter and
// repeat setting. The list is filled by a BannerLoader; while it loads the
// area is closed: the image shows nothing, the timer is stopped, and
// double-clicks and step buttons are ignored.
class BannerRotation : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Runs the catalogue search of a picture (quick-search text, supplier).
        std::function<void(const QString &aramaText, const QString &marka)> search;
        // Empties the quick-search and supplier boxes.
        std::function<void()> clearSearchBoxes;
        // Opens an address with the system's handler.
        std::function<void(const QString &link)> openLink;
    };

    BannerRotation(BannerArea area, QTimer *timer, QLabel *image, BannerLoader::ConnectionFactory connection,
        QObject *parent = nullptr);

    // The timer's step: the first one loads, the others turn to the next
    // picture and reload after `repeat` turns. Errors are shown as "Hata L: ".
    void tick();
    // Step buttons: next (the first after the last) and back (stops at the first).
    void next();
    void prior();
    // Double-click on the picture: its search or its link.
    void doubleClick();

    bool isOpen() const { return m_open && !m_loader->running(); }
    bool loading() const { return m_loader->running(); }
    int count() const { return int(m_rows.size()); }
    int position() const { return m_pos; }
    const BannerRow *current() const;

    int repeat = 100; // the repeat setting (BannerLeftTekrar, …)
    int counter = 0; // fBannerLeftCount, …
    Hooks hooks;
    // Called when a load has been taken in (tests wait on it).
    std::function<void()> reloaded;

private:
    void reload();
    void loaded(std::vector<BannerRow> rows);
    void moveNext();
    void show();
    QString errorPrefix() const;

    BannerArea m_area;
    QPointer<QTimer> m_timer;
    QPointer<QLabel> m_image;
    BannerLoader *m_loader;
    std::vector<BannerRow> m_rows;
    int m_pos = 0;
    bool m_eof = false;
    bool m_open = false;
};
