#pragma once

#include <QString>
#include <functional>

class Db;
class TBasketPage;
class TfrmListeMain;
struct SiparisEkleView;

// Puts the basket page into the main window's tabSepet and wires the window's
// basket actions (actSepetOpen, actSepetSil, actSepetAltBosalt, the open-basket
// shortcuts, btnHemenGonder -> actHemenSiparis), the tab's show and hide, and
// the hooks basketCount and reopenBasket. db: the company connection (unset:
// the data module's dbSirket).
void installBasketPage(TfrmListeMain &w, std::function<Db &()> db = {});

// The installed basket page (null before installBasketPage).
TBasketPage *basketPage(TfrmListeMain &w);

// What the add-to-basket dialog takes from the main window: the catalogue
// grid's column visibility and captions (the session's captions otherwise).
SiparisEkleView mainWindowSiparisEkleView(TfrmListeMain &w);

// The main window's add-to-basket entry point for product lists ("liste") and
// the basket ("sepet"; the basket is reopened afterwards).
void SiparisEkle(TfrmListeMain &w, const QString &sStokkodu, const QString &sGonderimYeri);
