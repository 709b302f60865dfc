/*
 * Maps the stock-status and purchase/basket codes of the stock grids to icons and hint texts,
 * using two fixed tables. Lookups trim the code and compare it case-insensitively; an unknown code
 * gives a null icon or an empty hint. Icons come from the grid_icons resource, which is registered
 * once on first use. Each icon file is loaded once and afterwards served from a cache.
 */
#include "widgets/StockIcons.h"

#include <QHash>

using namespace Qt::StringLiterals;

static void initGridIcons()
{
    // The function-local static runs Q_INIT_RESOURCE once, however many icons are loaded.
    static const bool done = [] {
        Q_INIT_RESOURCE(grid_icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace StockIcons {
namespace {

struct Entry
{
    const char16_t *code;
    const char16_t *file;
    const char16_t *hint;
};

// "3ARA" uses the caption of the legend label lblStokDurumInfoArayiniz.
constexpr Entry kStatus[] = {
    {u"1VAR", u"stok_var", u"Stok Var"},
    {u"2KRT", u"stok_kritik", u"Stok Kritik Miktarda"},
    {u"3YOL", u"stok_yolda", u"Stok Tedarik Sürecinde"},
    {u"3ARA", u"stok_arayiniz", u"Arayınız.."},
    {u"3MAL", u"stok_malkabul", u"Mal Kabul Aşamasında."},
    {u"4SU", u"stok_siparisle", u"Sipariş Üzerine Getirtilir."},
    {u"5YOK", u"stok_yok", u"Stok Yok"},
};

// Digits are listed in ascending order only, so codes such as "21" or "31" find no entry.
constexpr Entry kBasket[] = {
    {u"1", u"alim_1", u"Bu sene almış"},
    {u"2", u"alim_2", u"Geçen sene almış"},
    {u"3", u"alim_3", u"Sepette var"},
    {u"12", u"alim_12", u"Bu Sene ve geçen sene almış"},
    {u"13", u"alim_13", u"Bu Sene almış ve sepette var"},
    {u"23", u"alim_23", u"Geçen Sene almış ve sepette var"},
    {u"123", u"alim_123", u"Bu Sene, geçen sene almış ve sepette var"},
};

template <size_t N> const Entry *find(const Entry (&table)[N], const QString &code)
{
    // Trimming lets " 1VAR " match "1VAR", and case is ignored, so "1var" matches too.
    const QString c = code.trimmed();
    for (const Entry &e : table)
        if (c.compare(QStringView(e.code), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QIcon load(const Entry *e)
{
    if (!e)
        return {};
    initGridIcons();
    // icons are shared by every cell of every grid: load each once
    static QHash<QString, QIcon> cache;
    // The cache is keyed by the bare file name, e.g. "stok_var" loads ":/grid/stok_var.svg" once
    // for every grid.
    const QString file = QString::fromUtf16(e->file);
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.insert(file, QIcon(u":/grid/"_s + file + u".svg"_s));
    return *it;
}

} // namespace

QIcon icon(const QString &code)
{
    return load(find(kStatus, code));
}

QString hint(const QString &code)
{
    const Entry *e = find(kStatus, code);
    return e ? QString::fromUtf16(e->hint) : QString();
}

QIcon basketIcon(const QString &code)
{
    return load(find(kBasket, code));
}

QString basketHint(const QString &code)
{
    const Entry *e = find(kBasket, code);
    return e ? QString::fromUtf16(e->hint) : QString();
}

QStringList codes()
{
    QStringList out;
    // Only the status table is listed, in the table's own order.
    for (const Entry &e : kStatus)
        out << QString::fromUtf16(e.code);
    return out;
}

} // namespace StockIcons
