#pragma once

#include <QString>
#include <functional>

class Db;
class TSearchPage;
class TfrmListeMain;

// Puts the search page into the main window: the filter panel above the
// result pages of tabArama, the result grid on "Stok Listesi", the OEM
// numbers on "OEM Numaraları" and the product-detail panel pnlIskonto below.
// Wires actBul, actTemizle, ackHizliArama, ackIskonto, ackResim, the filter
// list actions, the tab shows, the session set-up hooks (loadFilterLists,
// applyGridValues, companyAdjustments) and the window hooks searchFiltersFilled,
// runSearch and clearSearch. db: the company connection (unset: the data
// module's dbSirket); siparisEkle: add to basket (unset: SiparisEkle(w, code, "liste")).
void installSearchPage(TfrmListeMain &w, std::function<Db &()> db = {},
                       std::function<void(const QString &)> siparisEkle = {});

// The installed search page (null before installSearchPage).
TSearchPage *searchPage(TfrmListeMain &w);
