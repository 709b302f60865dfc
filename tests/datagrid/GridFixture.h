#pragma once

#include "db/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/StockIcons.h"

#include <vector>

// A stock-list result like the catalogue search returns, and the grid columns
// a catalogue screen would define over it.
RecordSet stockRows(int rows);
std::vector<GridColumn> stockColumns();
