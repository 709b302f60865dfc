#pragma once

class TfrmListeMain;

// Puts every page that has its content into the main window and wires it
// (search, basket, order placement and approval). Called once, before the
// window is first shown.
void installPages(TfrmListeMain &w);
