/*
 * Builds a deterministic stock result and grid columns over it for the tests. Every field of row r
 * is a fixed formula of r with its own period, so a test can work out any cell text, NULL or
 * colour from the row number alone. The columns cover a check box, two icon columns with hints,
 * colour callbacks, number and date formats and a hidden computed column, and name their fields in
 * other letter cases than the result does, which the tests expect to resolve.
 */
#include "GridFixture.h"

// GridColumn is filled with designated initialisers; the members left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "widgets/GridStyle.h"

using namespace Qt::Literals::StringLiterals;

RecordSet stockRows(int rows)
{
    // The list lengths set the periods: states and icon codes repeat every 7 rows, brands every 5.
    static const QStringList states {u"1VAR"_s, u"2KRT"_s, u"3YOL"_s, u"3ARA"_s, u"3MAL"_s, u"4SU"_s, u"5YOK"_s};
    static const QStringList icons {u"1"_s, u"2"_s, u"3"_s, u"12"_s, u"13"_s, u"23"_s, u"123"_s};
    static const QStringList brands {u"BOSCH"_s, u"VALEO"_s, u"MAHLE"_s, u"SACHS"_s, u"ŞAHİN OTO"_s};
    RecordSet rs;
    // Each row below adds twelve values in this column order and then calls endRow.
    rs.setColumns({u"STOK_KODU"_s, u"STOK_ADI"_s, u"MARKA"_s, u"STOKICON"_s, u"STOK_DURUM"_s, u"STOK_BAKIYE"_s,
        u"LISTE_FIAT"_s, u"NETMALIYET"_s, u"KAMPANYA"_s, u"RENK1"_s, u"KAYIT_TARIHI"_s, u"SECILI"_s});
    rs.reserveRows(rows);
    for (int r = 0; r < rows; ++r) {
        // Zero-padded to six digits, so row 24 is ST-000024 and the codes sort like their numbers.
        rs.addText(u"ST-%1"_s.arg(r, 6, 10, QChar(u'0')));
        rs.addText(u"Fren balatası ön %1"_s.arg(r % 97));
        rs.addText(brands[r % brands.size()]);
        // Rows with r%9 == 8 (8, 17, 26 and so on) get a NULL STOKICON.
        if (r % 9 == 8)
            rs.addNull();
        else
            rs.addInt(icons[r % icons.size()].toInt());
        rs.addText(states[r % states.size()]);
        // Rows with r%11 == 10 (10, 21 and so on) get a NULL balance; the others range from -20 to
        // 229.
        if (r % 11 == 10)
            rs.addNull();
        else
            rs.addInt((r * 37) % 250 - 20);
        rs.addFloat(1234.5 + r * 10.25);
        // Falls by 100.125 in a cycle of five; row 0's 999.995 exercises rounding at the third
        // decimal.
        rs.addFloat(-(r % 5) * 100.125 + 999.995);
        // KAMPANYA is 1 on rows 0, 13, 26 and so on; RENK1 on rows 5, 22, 39 and so on.
        rs.addInt(r % 13 == 0 ? 1 : 0);
        rs.addInt(r % 17 == 5 ? 1 : 0);
        // Dates advance one day per row and wrap after 365 rows.
        rs.addDateTime(QDateTime(QDate(2026, 1, 1).addDays(r % 365), QTime(0, 0)));
        rs.addInt(r % 2);
        rs.endRow();
    }
    return rs;
}

std::vector<GridColumn> stockColumns()
{
    // Both balance callbacks return nullopt for NULL, so those cells keep their default colours; a
    // zero balance counts as not above zero.
    auto balanceBack = [](const RecordSet &rs, int row) -> std::optional<QColor> {
        const int c = rs.columnIndex(u"STOK_BAKIYE");
        if (rs.isNull(row, c))
            return std::nullopt;
        return rs.real(row, c) > 0 ? QColor(0x79, 0xFF, 0x79) : QColor(0xFF, 0x5B, 0x5B);
    };
    auto balanceFore = [](const RecordSet &rs, int row) -> std::optional<QColor> {
        const int c = rs.columnIndex(u"STOK_BAKIYE");
        if (rs.isNull(row, c))
            return std::nullopt;
        return rs.real(row, c) > 0 ? QColor(Qt::black) : QColor(Qt::white);
    };
    std::vector<GridColumn> cols;
    // The check-box column is editable, so clicks and setData can toggle SECILI.
    cols.push_back({.field = u"SECILI"_s,
        .caption = u"Seç"_s,
        .width = 36,
        .name = u"grdSecim"_s,
        .checkBox = true,
        .editable = true});
    cols.push_back(
        {.field = u"stok_kodu"_s, .caption = u"STOK KODU"_s, .width = 110, .name = u"grdAramaViewstokkodu"_s});
    cols.push_back({.field = u"stok_adi"_s, .caption = u"ÜRÜN ADI"_s, .width = 170, .name = u"grdAramaViewStokAdi"_s});
    cols.push_back({.field = u"Marka"_s, .caption = u"TEDARİKÇİ"_s, .width = 90, .name = u"grdAramaViewMarka"_s});
    cols.push_back({.field = u"STOKICON"_s,
        .caption = u"Alım / Sepet"_s,
        .width = 80,
        .name = u"grdAramaViewStokIcon"_s,
        .icon = [](const RecordSet &rs, int row) { return StockIcons::basketIcon(rs.text(row, rs.col(u"STOKICON"))); },
        .hint = [](const RecordSet &rs,
                    int row) { return StockIcons::basketHint(rs.text(row, rs.col(u"STOKICON"))); }});
    cols.push_back({.field = u"stok_durum"_s,
        .caption = u"STOK DURUMU"_s,
        .width = 108,
        .name = u"grdAramaViewStokDurumu"_s,
        .icon = [](const RecordSet &rs, int row) { return StockIcons::icon(rs.text(row, rs.col(u"STOK_DURUM"))); },
        .hint = [](const RecordSet &rs, int row) { return StockIcons::hint(rs.text(row, rs.col(u"STOK_DURUM"))); }});
    cols.push_back({.field = u"stok_bakiye"_s,
        .caption = u"BAKİYE"_s,
        .width = 75,
        .displayFormat = u",0.;-,0."_s,
        .name = u"grdAramaViewBakiye"_s,
        .foreground = balanceFore,
        .background = balanceBack});
    cols.push_back({.field = u"LISTE_FIAT"_s,
        .caption = u"LİSTE FİYATI"_s,
        .width = 100,
        .displayFormat = u",0.00;-,0.00"_s,
        .name = u"grdAramaViewListeFiyati"_s});
    // Same background on every row of this column, whatever the row style gives.
    cols.push_back({.field = u"netmaliyet"_s,
        .caption = u"NET MALİYET"_s,
        .width = 110,
        .displayFormat = u",0.00 TL;-,0.00 TL"_s,
        .name = u"grdAramaViewNetMaliyet"_s,
        .background = [](const RecordSet &, int) -> std::optional<QColor> { return gridStyle().costColumn; }});
    cols.push_back({.field = u"KAYIT_TARIHI"_s,
        .caption = u"TARİH"_s,
        .width = 85,
        .displayFormat = u"date"_s,
        .name = u"grdTarih"_s});
    // No field: the text callback builds the cell from two result fields, and the column starts
    // hidden.
    cols.push_back({.caption = u"KOD + MARKA"_s,
        .width = 120,
        .name = u"grdHesap"_s,
        .visible = false,
        .text = [](const RecordSet &rs, int row) -> QString {
            return rs.text(row, rs.col(u"STOK_KODU")) + u" / "_s + rs.text(row, rs.col(u"MARKA"));
        }});
    return cols;
}
