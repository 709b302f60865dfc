#pragma once

#include <QString>

class DataGrid;
class QTableView;
class RecordSet;

// Writes the visible columns of grid (in the user's order, rows in the shown
// order) to fileName as an XLSX workbook: captions in the first row, numbers
// and dates as native cells with formats matching the display formats, the
// rest as text. The workbook is written under a temporary name and renamed,
// so a failure leaves no partial file and an existing file untouched.
bool SaveToExcel(const DataGrid &grid, const QString &fileName);
// Every field of a record set under its field name (the export of "all fields
// of a view's data source").
bool SaveRecordSetToExcel(const RecordSet &rs, const QString &fileName);
// Asks for the file ("Excel'e Aktar"), makes the extension ".xlsx", exports
// the grid and tells the user the outcome. False when cancelled or failed.
bool ExportViewToExcel(DataGrid &grid);

// Any table view: the visible columns with their header captions and the
// texts the cells show (lookups and other plain tables).
bool SaveTableToExcel(const QTableView &view, const QString &fileName);
bool ExportTableToExcel(QTableView &view);

// Excel number format for a Delphi display format: ",0.00;-,0.00" ->
// "#,##0.00;-#,##0.00", ",0.00 TL" -> "#,##0.00\" TL\"".
QString excelNumberFormat(const QString &delphiFormat);
