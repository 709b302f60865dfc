#pragma once

#include <functional>

class Db;
class OrderPlacement;
class TfrmListeMain;
class TSiparisOnayPage;

// Puts order placement and the approval queue into the main window:
// actHemenSiparis sends the ticked basket as an order, the "Sipariş Onay"
// page of pgcSatisDestek shows the approval queue, tmrSiparisOnay refreshes
// it and a click on a desktop alert opens it.
void installOrderPages(TfrmListeMain &w);
// The same on another connection (tests).
void installOrderPages(TfrmListeMain &w, std::function<Db &()> db);

// The installed objects (null before installOrderPages).
OrderPlacement *orderPlacement(TfrmListeMain &w);
TSiparisOnayPage *approvalQueuePage(TfrmListeMain &w);

// The desktop-alert click: the sales-support tab with its "Sipariş Onay" page.
void ShowApprovalQueue(TfrmListeMain &w);
