#pragma once

#include "messages/BannerLoader.h"
#include "messages/BannerRotation.h"
#include "widgets/Seams.h"

#include <QObject>
#include <functional>

class DataGrid;
class MarqueeStatus;
class QFrame;
class QLabel;
class QTimer;
class QWidget;
class ScrollingText;

// The distributor's voice on the search page and beside it: the two banners
// (imgRightBanner from the "L" list, imgLeftBanner from the "R" list) and the
// footer picture, each rotating on its timer; the scrolling text ledHaber; the
// periodic messages; the salesman notices sheet.
class VoiceAreas : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<Db &()> db; // the window's connection
        BannerLoader::ConnectionFactory bannerConnection; // one per load, never the window's
        BannerRotation::Hooks picture; // search, boxes, links
    };

    struct Place
    {
        QFrame *pnlBanner = nullptr; // the banner strip of the search tab
        QLabel *imgFooter = nullptr;
        QTimer *tmrBannerLeft = nullptr;
        QTimer *tmrBannerRight = nullptr;
        QTimer *tmrFooter = nullptr;
        QTimer *tmrYuruyenYazi = nullptr;
        QWidget *tabPlasiyerBildirim = nullptr; // the notices sheet
    };

    VoiceAreas(const Place &place, Hooks hooks, QObject *parent = nullptr);
    ~VoiceAreas() override;

    // Timer steps.
    void bannerLeftTick();
    void bannerRightTick();
    void footerTick();
    void yuruyenYaziTick();
    // Banner and footer step buttons.
    void bannerNext();
    void bannerPrior();
    void footerNext();
    void footerPrior();
    // The notices sheet: "EXEC ap_PlasiyerBildirim" afresh.
    void showPlasiyerBildirim();

    BannerRotation *left = nullptr;
    BannerRotation *right = nullptr;
    BannerRotation *footer = nullptr;
    QLabel *imgRightBanner = nullptr; // first banner, "L"
    QLabel *imgLeftBanner = nullptr; // second banner, "R"
    QFrame *ledHaber = nullptr;
    MarqueeStatus *marquee = nullptr;
    DataGrid *grdPlasiyerBildirim = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tickArea(BannerRotation *area, int repeatSetting);

    Hooks m_hooks;
    Place m_place;
    std::unique_ptr<ScrollingText> m_text;
};
