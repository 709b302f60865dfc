/*
 * Checks and stores a salesman's collection entry and computes the amount-weighted average due
 * date of stored collections. checkCollection returns the first problem as a user message.
 * saveCollection refuses an entry that fails it, otherwise inserts one row inside a transaction.
 * averageDueDate reads TL_MIKTAR and TL_VADE from a record set.
 */
#include "finance/Collections.h"

#include "core/BayiError.h"
#include "db/Db.h"

#include <cmath>

QStringList collectionKinds()
{
    return {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Havale"),
        QStringLiteral("K.Kartı"), QStringLiteral("Taksitli K.Kartı"), QStringLiteral("Virman")};
}

bool kindHasOwnDueDate(const QString &kind)
{
    // An empty kind also answers true.
    return kind.isEmpty() || kind == u"Çek" || kind == u"Senet";
}

QString checkCollection(const CollectionEntry &e)
{
    if (e.cariKod.trimmed().isEmpty())
        return QStringLiteral("Cari seçilmedi.");
    if (!collectionKinds().contains(e.kind))
        return QStringLiteral("Tahsilat şekli seçiniz.");
    // Accepts amounts strictly between 0 and 1e12; NaN and infinities are refused.
    if (!std::isfinite(e.amount) || e.amount <= 0 || e.amount >= 1e12)
        return QStringLiteral("Tahsilat miktarı geçersiz.");
    if (!e.due.isValid() || e.due.year() < 1900 || e.due.year() > 2200)
        return QStringLiteral("Vade tarihi geçersiz.");
    if (e.note.size() > 200)
        return QStringLiteral("Not en fazla 200 karakter olabilir.");
    return {};
}

void saveCollection(Db &db, const CollectionEntry &e, const QDate &today)
{
    const QString problem = checkCollection(e);
    if (!problem.isEmpty())
        throw BayiError(problem);
    // The commit runs only after the insert succeeds. The customer code is trimmed and the
    // recorder is cut to 12 characters before writing.
    Transaction t(db);
    db.execute(
        QStringLiteral("INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,TL_MIKTAR,"
                       "TL_NOT,TL_KAYDEDEN) VALUES(:CARIKOD,:TARIH,:TAHSILATSEKLI,:VADE,:MIKTAR,:NOT,:KAYDEDEN)"),
        {{QStringLiteral("CARIKOD"), e.cariKod.trimmed()}, {QStringLiteral("TARIH"), today.startOfDay()},
            {QStringLiteral("TAHSILATSEKLI"), e.kind}, {QStringLiteral("VADE"), e.due.startOfDay()},
            {QStringLiteral("MIKTAR"), e.amount}, {QStringLiteral("NOT"), e.note},
            {QStringLiteral("KAYDEDEN"), e.kaydeden.left(12)}});
    t.commit();
}

std::optional<QDate> averageDueDate(const RecordSet &rows, const QDate &today)
{
    const int amount = rows.columnIndex(u"TL_MIKTAR");
    const int due = rows.columnIndex(u"TL_VADE");
    if (amount < 0 || due < 0)
        return std::nullopt;
    double total = 0, weighted = 0;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const double a = rows.real(r, amount);
        const QDateTime d = rows.dateTime(r, due);
        // A row with no valid due date counts as due today, but its amount still weighs in the
        // total.
        const qint64 days = d.isValid() ? today.daysTo(d.date()) : 0;
        total += a;
        weighted += a * double(days);
    }
    if (std::abs(total) < 0.005)
        return std::nullopt;
    // E.g. 100 due in 10 days and 300 due in 30 days give 10000 / 400 = 25, so the result is today
    // + 25 days.
    return today.addDays(qint64(std::nearbyint(weighted / total)));
}
