/*
 * Installs the search, basket and order pages, in that order.
 */
#include "app/Pages.h"

#include "app/BasketPageInstall.h"
#include "app/OrderPageInstall.h"
#include "app/SearchPageInstall.h"

void installPages(TfrmListeMain &w)
{
    installSearchPage(w);
    installBasketPage(w);
    installOrderPages(w);
}
