/*
 * Turns grids, record sets and table views into XLSX workbooks through libxlsxwriter. Each
 * exporter builds one XColumn per exported column, holding a caption, a width in characters,
 * optional number and date formats, and a callback that yields an XCell for a data row.
 * writeWorkbook() then calls every callback in row order and writes the cells below a bold, frozen
 * caption row. Number formats come from Delphi display formats through excelNumberFormat(),
 * excelSection() and literal(). The Export functions add choosing the file and a message to the
 * user.
 */
#include "widgets/GridExport.h"

#include "core/Prompter.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <xlsxwriter.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct XCell
{
    // number holds the value of Number cells and also of Bool cells, where non-zero means true;
    // Blank writes nothing.
    enum Kind { Blank, Number, Text, Date, Bool } kind = Blank;
    double number = 0;
    QString text;
    QDateTime dt;
};

struct XColumn
{
    QString caption;
    double width = 12; // characters
    QString numberFormat;
    QString dateFormat; // Excel date format for Date cells
    // Called with the 0-based data row; the caption row is not counted.
    std::function<XCell(int row)> cell;
};

// The most characters one Excel cell holds; utf8() cuts longer text, counted in UTF-16 units, to
// this length.
constexpr int kMaxCellText = 32767;

// Quotes a prefix or suffix unless it has only the characters "-+() ", so "-" stays as it is while
// " TL" is wrapped in double quotes; inner quotes get a backslash, and empty text gives empty.
QString literal(const QString &text)
{
    if (text.isEmpty())
        return {};
    bool plain = true;
    for (QChar ch : text)
        if (!QStringView(u"-+() ").contains(ch))
            plain = false;
    if (plain)
        return text;
    QString t = text;
    t.replace(u'"', u"\\\""_s);
    return u'"' + t + u'"';
}

QString excelSection(const QString &section)
{
    QString prefix, suffix, fraction;
    int minInt = 0;
    bool thousands = false, inFraction = false, seenDigit = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        // Quoted text goes to the prefix until a digit or decimal point has been seen, and to the
        // suffix after that; an unterminated quote takes the rest of the section.
        if (ch == u'"' || ch == u'\'') {
            const qsizetype end = section.indexOf(ch, i + 1);
            const QString quoted = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? suffix : prefix) += quoted;
            if (end < 0)
                break;
            i = end;
        } else if (ch == u'0' || ch == u'#') {
            seenDigit = true;
            if (inFraction)
                fraction += ch;
            else if (ch == u'0')
                ++minInt;
        } else if (ch == u'.' && !inFraction) {
            inFraction = true;
            seenDigit = true;
        } else if (ch == u',') {
            // A comma anywhere turns on grouping; its position is ignored.
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += ch;
        }
    }
    QString digits;
    // With minInt 1 this gives "#,##" + "0" = "#,##0"; 0 gives "#,###"; 5 gives "00,000".
    if (thousands) {
        if (minInt <= 3)
            digits = u"#,###"_s.left(5 - minInt) + QString(minInt, u'0');
        else
            digits = QString(minInt - 3, u'0') + u",000"_s;
    } else {
        digits = minInt == 0 ? u"#"_s : QString(minInt, u'0');
    }
    if (!fraction.isEmpty())
        digits += u'.' + fraction;
    // For ",0.00 TL" the loop yields grouping, one integer 0, fraction "00" and suffix " TL", so
    // the result is #,##0.00 followed by " TL" in quotes.
    return literal(prefix) + digits + literal(suffix);
}

QByteArray utf8(const QString &s)
{
    return s.left(kMaxCellText).toUtf8();
}

bool writeWorkbook(const QString &fileName, const std::vector<XColumn> &columns, int rows)
{
    const QFileInfo target(fileName);
    // Fails before creating anything when there is no name or the target's directory does not
    // exist.
    if (fileName.isEmpty() || !target.absoluteDir().exists())
        return false;
    // The temporary file sits beside the target under a leading-dot name, so the final rename
    // stays within one directory.
    QTemporaryFile tmp(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!tmp.open())
        return false;
    const QByteArray tmpName = QFile::encodeName(tmp.fileName());
    // Only the reserved unique name is needed; the handle is closed and libxlsxwriter writes the
    // workbook to that path.
    tmp.close();

    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: big grids stay small in memory
    lxw_workbook *wb = workbook_new_opt(tmpName.constData(), &options);
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    // Without a worksheet all writing is skipped, but the workbook is still closed and the file
    // removed below.
    bool ok = ws != nullptr;

    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // A column without a number format keeps a null format, so its numbers use Excel's General
    // format.
    std::vector<lxw_format *> numberFormats(columns.size(), nullptr), dateFormats(columns.size(), nullptr);
    for (size_t c = 0; ok && c < columns.size(); ++c) {
        if (!columns[c].numberFormat.isEmpty()) {
            numberFormats[c] = workbook_add_format(wb);
            format_set_num_format(numberFormats[c], utf8(columns[c].numberFormat).constData());
        }
        dateFormats[c] = workbook_add_format(wb);
        // Every column gets a date format, dd.mm.yyyy when none was given.
        format_set_num_format(dateFormats[c],
            utf8(columns[c].dateFormat.isEmpty() ? u"dd.mm.yyyy"_s : columns[c].dateFormat).constData());
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr);
        ok = worksheet_write_string(ws, 0, lxw_col_t(c), utf8(columns[c].caption).constData(), bold) == LXW_NO_ERROR;
    }
    if (ok)
        worksheet_freeze_panes(ws, 1, 0);
    // Rows go out in ascending order, as constant-memory mode needs: data row r lands on sheet row
    // r + 1, below the captions. The first failing write ends both loops.
    for (int r = 0; ok && r < rows; ++r) {
        const lxw_row_t xr = lxw_row_t(r + 1);
        for (size_t c = 0; ok && c < columns.size(); ++c) {
            const XCell cell = columns[c].cell(r);
            lxw_error err = LXW_NO_ERROR;
            switch (cell.kind) {
            case XCell::Blank:
                break;
            case XCell::Number:
                err = worksheet_write_number(ws, xr, lxw_col_t(c), cell.number, numberFormats[c]);
                break;
            case XCell::Bool:
                err = worksheet_write_boolean(ws, xr, lxw_col_t(c), cell.number != 0, nullptr);
                break;
            case XCell::Date: {
                const QDate d = cell.dt.date();
                const QTime t = cell.dt.time();
                // Dates with years Excel cannot hold are written as text instead.
                if (d.year() < 1900 || d.year() > 9999) {
                    err = worksheet_write_string(
                        ws, xr, lxw_col_t(c), utf8(cell.dt.toString(u"dd.MM.yyyy"_s)).constData(), nullptr);
                    break;
                }
                lxw_datetime dt {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                err = worksheet_write_datetime(ws, xr, lxw_col_t(c), &dt, dateFormats[c]);
                break;
            }
            case XCell::Text:
                if (!cell.text.isEmpty())
                    err = worksheet_write_string(ws, xr, lxw_col_t(c), utf8(cell.text).constData(), nullptr);
                break;
            }
            ok = err == LXW_NO_ERROR;
        }
    }
    const lxw_error closed = workbook_close(wb);
    ok = ok && closed == LXW_NO_ERROR;
#ifdef Q_OS_UNIX
    // the temporary file is private; the workbook gets the rights of any file the user makes
    if (ok) {
        // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask
        // of 022 gives the workbook 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::chmod(tmpName.constData(), 0666 & ~mask) == 0;
    }
#endif
    if (ok)
        ok = std::rename(tmpName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    if (!ok)
        QFile::remove(QFile::decodeName(tmpName));
    return ok;
}

XCell valueCell(const RecordSet &rs, int row, int rc)
{
    XCell x;
    // Computed columns (rc < 0), null values and types other than the four below all give a blank
    // cell.
    if (rc < 0 || rs.isNull(row, rc))
        return x;
    switch (rs.cellType(row, rc)) {
    case RecordSet::CellType::Int:
    case RecordSet::CellType::Float:
        x.kind = XCell::Number;
        x.number = rs.real(row, rc);
        break;
    case RecordSet::CellType::DateTime:
        x.kind = XCell::Date;
        x.dt = rs.dateTime(row, rc);
        break;
    case RecordSet::CellType::Text:
        x.kind = XCell::Text;
        x.text = rs.text(row, rc);
        break;
    default:
        break;
    }
    return x;
}

} // namespace

// Splits at ';' outside quotes, keeping the quote characters so excelSection() can tell literals
// from placeholders, then joins the converted sections again with ';'. Empty input gives empty,
// which leaves the column on General.
QString excelNumberFormat(const QString &delphiFormat)
{
    if (delphiFormat.isEmpty())
        return {};
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar ch : delphiFormat) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += ch;
    }
    sections << cur;
    QStringList out;
    for (const QString &s : sections)
        out << excelSection(s);
    return out.join(u';');
}

bool SaveToExcel(const DataGrid &grid, const QString &fileName)
{
    const DataGridModel *model = grid.model();
    const RecordSet &rs = model->recordSet();
    const QHeaderView *header = grid.view()->horizontalHeader();
    std::vector<XColumn> columns;
    // Visual positions are mapped to logical columns, so columns come in the order the user
    // arranged; hidden ones are skipped.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        const GridColumn &gc = model->columns()[size_t(c)];
        XColumn x;
        x.caption = gc.caption;
        // About 7 pixels per character, never under 4: a 140 px section gives 20.
        x.width = std::max(4.0, header->sectionSize(c) / 7.0);
        const int rc = model->fieldColumn(c);
        const bool numeric = model->isNumericColumn(c);
        if (numeric)
            x.numberFormat = excelNumberFormat(gc.displayFormat);
        if (model->isDateColumn(c))
            x.dateFormat = model->isDateTimeColumn(c) ? u"dd.mm.yyyy hh:mm"_s : u"dd.mm.yyyy"_s;
        // gc and rs are captured by reference, so the grid's columns and record set must stay
        // unchanged until writeWorkbook() returns.
        x.cell = [model, &rs, &gc, c, rc, numeric](int viewRow) {
            // Export rows are view rows, mapped to record rows so the file follows the grid's
            // sort.
            const int row = model->recordRow(viewRow);
            XCell cell;
            if (gc.checkBox) {
                cell.kind = XCell::Bool;
                // A check box in a computed column exports as false.
                cell.number = rc >= 0 && rs.boolean(row, rc) ? 1 : 0;
                return cell;
            }
            if (gc.text) {
                cell.kind = XCell::Text;
                cell.text = gc.text(rs, row);
                return cell;
            }
            cell = valueCell(rs, row, rc);
            // Text in a numeric column becomes a number when it parses, and stays text otherwise.
            if (cell.kind == XCell::Text && numeric) {
                bool ok = false;
                const double d = cell.text.toDouble(&ok);
                if (ok) {
                    cell.kind = XCell::Number;
                    cell.number = d;
                }
            } else if (cell.kind == XCell::Number && !numeric && !gc.icon) {
                // a number shown as text (codes): keep what the grid shows
                cell.kind = XCell::Text;
                cell.text = model->cellText(row, c);
            }
            return cell;
        };
        columns.push_back(std::move(x));
    }
    return writeWorkbook(fileName, columns, rs.recordCount());
}

bool SaveRecordSetToExcel(const RecordSet &rs, const QString &fileName)
{
    std::vector<XColumn> columns;
    for (int c = 0; c < rs.columnCount(); ++c) {
        XColumn x;
        x.caption = rs.columnName(c);
        // At least 10 characters, or the name's length plus 2.
        x.width = std::max(10.0, x.caption.size() + 2.0);
        x.cell = [&rs, c](int row) { return valueCell(rs, row, c); };
        columns.push_back(std::move(x));
    }
    return writeWorkbook(fileName, columns, rs.recordCount());
}

bool SaveTableToExcel(const QTableView &view, const QString &fileName)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return false;
    const QHeaderView *header = view.horizontalHeader();
    std::vector<XColumn> columns;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        XColumn x;
        x.caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        x.width = std::max(4.0, header->sectionSize(c) / 7.0);
        // Every cell is the text the view's model displays; a null value stays blank.
        x.cell = [model, c](int row) {
            XCell cell;
            const QVariant v = model->data(model->index(row, c), Qt::DisplayRole);
            if (v.isNull())
                return cell;
            cell.kind = XCell::Text;
            cell.text = v.toString();
            return cell;
        };
        columns.push_back(std::move(x));
    }
    return writeWorkbook(fileName, columns, model->rowCount());
}

namespace {

// The file for an export, with the ".xlsx" extension; empty when cancelled.
QString chooseExcelFile(const QString &suggestedName)
{
    QString fileName = prompter().chooseSaveFile(u"Excel'e Aktar"_s, suggestedName, u"Excel (*.xlsx)"_s);
    if (fileName.isEmpty())
        return {};
    const QFileInfo fi(fileName);
    // A name ending in xls, in any case, gets an x; any other suffix, or none, gets ".xlsx":
    // "report.xls" becomes "report.xlsx" and "report.csv" becomes "report.csv.xlsx".
    if (fi.suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) != 0)
        fileName = fi.suffix().compare(u"xls"_s, Qt::CaseInsensitive) == 0 ? QString(fileName + u'x')
                                                                           : QString(fileName + u".xlsx"_s);
    return fileName;
}

// Tells the user the outcome with the native path and returns written unchanged.
bool reportExport(bool written, const QString &fileName)
{
    if (!written) {
        ShowMessageDialog(
            u"Excel dosyası oluşturulamadı: "_s + QDir::toNativeSeparators(fileName), MessageKind::Warning);
        return false;
    }
    ShowMessageDialog(u"Excel dosyası oluşturuldu: "_s + QDir::toNativeSeparators(fileName), MessageKind::Success);
    return true;
}

} // namespace

bool ExportTableToExcel(QTableView &view)
{
    // The view's object name is the suggested file name; a cancel returns false without a message.
    const QString fileName = chooseExcelFile(view.objectName());
    return !fileName.isEmpty() && reportExport(SaveTableToExcel(view, fileName), fileName);
}

bool ExportViewToExcel(DataGrid &grid)
{
    const QString fileName = chooseExcelFile(grid.objectName());
    if (fileName.isEmpty())
        return false;
    return reportExport(SaveToExcel(grid, fileName), fileName);
}
