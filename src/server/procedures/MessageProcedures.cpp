#include "server/procedures/MessageProcedures.h"

#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDateTime>

namespace {

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// ap_GetMessage PLAKODU, CARIKOD, TERMINALNO, YERI
//
// A salesman is identified by PLAKODU (CARIKOD empty), a dealer by CARIKOD.
// Messages of the place YERI that are active and current and meant for the
// user (HEDEF "T" everyone, "B" dealers, "P" salesmen; CARI_KOD /
// PLASIYER_KODU empty or the user's code). Login messages ("A") are shown at
// every login. Other places look at the acknowledgements in tb_reklamdetay:
// a message never shown to this terminal and user is due; one already shown
// is due again after TEKRAR_GUN days (0: never again). One row at most: the
// oldest due message first.
RecordSet getMessage(ProcContext &c)
{
    const QString plasiyer = c.str(u"PLAKODU").trimmed();
    const QString cari = c.str(u"CARIKOD").trimmed();
    const qint64 terminal = c.integer(u"TERMINALNO");
    const QString yeri = c.str(u"YERI").trimmed().toUpper();
    const QStringList columns {QStringLiteral("TIP"), QStringLiteral("ACIKLAMA"), QStringLiteral("RESIM"),
        QStringLiteral("INCKEYNO"), QStringLiteral("BASLIK")};

    const bool salesman = !plasiyer.isEmpty();
    if ((!salesman && cari.isEmpty()) || yeri.isEmpty())
        return ProcContext::result(columns);
    const QString user = salesman ? plasiyer : cari;
    const QDateTime now = QDateTime::currentDateTime();

    const RecordSet candidates = c.query(
        QStringLiteral("SELECT INCKEYNO, TIP, ACIKLAMA, RESIM, BASLIK, TEKRAR_GUN FROM TB_REKLAM"
                       " WHERE AKTIF = 1 AND YERI = :YERI AND BASLAMA_ZAMANI <= :SIMDI AND BITIS_ZAMANI >= :SIMDI"
                       " AND (HEDEF = 'T' OR HEDEF = :HEDEF)"
                       " AND (CARI_KOD = '' OR CARI_KOD = :CARIKOD)"
                       " AND (PLASIYER_KODU = '' OR PLASIYER_KODU = :PLAKODU)"
                       " ORDER BY INCKEYNO"),
        {{QStringLiteral("YERI"), yeri}, {QStringLiteral("SIMDI"), stamp(now)},
            {QStringLiteral("HEDEF"), salesman ? QStringLiteral("P") : QStringLiteral("B")},
            {QStringLiteral("CARIKOD"), salesman ? QString() : cari},
            {QStringLiteral("PLAKODU"), salesman ? plasiyer : QString()}});

    for (int row = 0; row < candidates.recordCount(); ++row) {
        const qint64 key = candidates.integer64(row, candidates.col(u"INCKEYNO"));
        if (yeri != u"A") {
            const RecordSet shown =
                c.query(QStringLiteral("SELECT MAX(GOSTERIM_ZAMANI) AS SON FROM tb_reklamdetay"
                                       " WHERE reklam_id = :ID AND terminal_no = :TERM AND musteri_id = :KOD"),
                    {{QStringLiteral("ID"), key}, {QStringLiteral("TERM"), terminal}, {QStringLiteral("KOD"), user}});
            const bool everShown = !shown.isEmpty() && !shown.isNull(0, 0);
            if (everShown) {
                const int days = candidates.integer(row, candidates.col(u"TEKRAR_GUN"));
                const QDateTime last = shown.dateTime(0, 0);
                if (days <= 0 || !last.isValid() || last.addDays(days) > now)
                    continue;
            }
        }
        return ProcContext::result(columns,
            {{candidates.text(row, candidates.col(u"TIP")), candidates.text(row, candidates.col(u"ACIKLAMA")),
                candidates.blob(row, candidates.col(u"RESIM")), key, candidates.text(row, candidates.col(u"BASLIK"))}});
    }
    return ProcContext::result(columns);
}

} // namespace

void registerMessageProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_GetMessage"), getMessage);
}
