#include "server/procedures/VoiceProcedures.h"

#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDateTime>

namespace {

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Active pictures: started, and ending today or later (the count statements
// of the client count the same rows).
Params activeWindow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return {{QStringLiteral("SIMDI"), stamp(now)}, {QStringLiteral("BUGUN"), stamp(QDateTime(now.date(), QTime(0, 0)))}};
}

const char kActive[] = "BASLAMA_ZAMANI <= :SIMDI AND BITIS_ZAMANI >= :BUGUN";

// ap_GetBannerTr KONUM, IPOS: at most ten active banners of the position from
// offset IPOS, in ascending INCKEYNO order.
RecordSet getBanner(ProcContext &c)
{
    Params p = activeWindow();
    p.set(QStringLiteral("KONUM"), c.str(u"KONUM").trimmed());
    p.set(QStringLiteral("IPOS"), std::max<qint64>(0, c.integer(u"IPOS")));
    return c.query(QStringLiteral("SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_BANNER WHERE ")
            + QLatin1String(kActive) + QStringLiteral(" AND KONUM = :KONUM ORDER BY INCKEYNO LIMIT 10 OFFSET :IPOS"),
        p);
}

// ap_GetFooterTr IPOS: the footer's page, newest first.
RecordSet getFooter(ProcContext &c)
{
    Params p = activeWindow();
    p.set(QStringLiteral("IPOS"), std::max<qint64>(0, c.integer(u"IPOS")));
    return c.query(QStringLiteral("SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_FOOTER WHERE ")
            + QLatin1String(kActive) + QStringLiteral(" ORDER BY INCKEYNO DESC LIMIT 10 OFFSET :IPOS"),
        p);
}

// ap_GetYuruyenYazi PLAKODU, CARIKOD: current texts for everyone, for the
// user's group (HEDEF "P" salesmen, "B" dealers) and for the user himself.
RecordSet getYuruyenYazi(ProcContext &c)
{
    const QString plasiyer = c.str(u"PLAKODU").trimmed();
    const QString cari = c.str(u"CARIKOD").trimmed();
    const bool salesman = !plasiyer.isEmpty();
    Params p = activeWindow();
    p.set(QStringLiteral("HEDEF"), salesman ? QStringLiteral("P") : QStringLiteral("B"));
    p.set(QStringLiteral("CARIKOD"), cari);
    p.set(QStringLiteral("PLAKODU"), plasiyer);
    return c.query(QStringLiteral("SELECT yazi, sure FROM TB_YURUYENYAZI WHERE ") + QLatin1String(kActive)
            + QStringLiteral(" AND (HEDEF = 'T' OR HEDEF = :HEDEF)"
                             " AND (CARI_KOD = '' OR CARI_KOD = :CARIKOD)"
                             " AND (PLASIYER_KODU = '' OR PLASIYER_KODU = :PLAKODU)"
                             " ORDER BY INCKEYNO"),
        p);
}

// ap_GetMessage2 PLAKODU, CARIKOD, TERMINALNO: the second periodic message
// (YERI "2"). The client acknowledges it only by updating GOSTERIM_ZAMANI, so
// the procedure keeps the acknowledgement row itself: a message handed out
// for the first time gets a row dated long ago, which the client's update
// dates when the window closes. A message is due while its row is undated,
// and again TEKRAR_GUN days after it was last shown (0: never again).
RecordSet getMessage2(ProcContext &c)
{
    const QString plasiyer = c.str(u"PLAKODU").trimmed();
    const QString cari = c.str(u"CARIKOD").trimmed();
    const qint64 terminal = c.integer(u"TERMINALNO");
    const QStringList columns {
        QStringLiteral("TIP"), QStringLiteral("ACIKLAMA"), QStringLiteral("RESIM"), QStringLiteral("inckeyno")};
    const bool salesman = !plasiyer.isEmpty();
    if (!salesman && cari.isEmpty())
        return ProcContext::result(columns);
    const QString user = salesman ? plasiyer : cari;
    const QDateTime now = QDateTime::currentDateTime();
    const QString never = QStringLiteral("1900-01-01 00:00:00");

    const RecordSet candidates =
        c.query(QStringLiteral("SELECT INCKEYNO, TIP, ACIKLAMA, RESIM, TEKRAR_GUN FROM TB_REKLAM"
                               " WHERE AKTIF = 1 AND YERI = '2' AND BASLAMA_ZAMANI <= :SIMDI AND BITIS_ZAMANI >= :SIMDI"
                               " AND (HEDEF = 'T' OR HEDEF = :HEDEF)"
                               " AND (CARI_KOD = '' OR CARI_KOD = :CARIKOD)"
                               " AND (PLASIYER_KODU = '' OR PLASIYER_KODU = :PLAKODU)"
                               " ORDER BY INCKEYNO"),
            {{QStringLiteral("SIMDI"), stamp(now)},
                {QStringLiteral("HEDEF"), salesman ? QStringLiteral("P") : QStringLiteral("B")},
                {QStringLiteral("CARIKOD"), salesman ? QString() : cari},
                {QStringLiteral("PLAKODU"), salesman ? plasiyer : QString()}});
    for (int row = 0; row < candidates.recordCount(); ++row) {
        const qint64 key = candidates.integer64(row, candidates.col(u"INCKEYNO"));
        const Params who {
            {QStringLiteral("ID"), key}, {QStringLiteral("TERM"), terminal}, {QStringLiteral("KOD"), user}};
        const RecordSet shown = c.query(QStringLiteral("SELECT MAX(GOSTERIM_ZAMANI) FROM tb_reklamdetay"
                                                       " WHERE reklam_id = :ID AND terminal_no = :TERM AND musteri_id = :KOD"),
            who);
        if (shown.isEmpty() || shown.isNull(0, 0)) {
            Params first = who;
            first.set(QStringLiteral("NEVER"), never);
            c.exec(QStringLiteral("INSERT INTO tb_reklamdetay (reklam_id, terminal_no, musteri_id, GOSTERIM_ZAMANI)"
                                  " VALUES (:ID, :TERM, :KOD, :NEVER)"),
                first);
        } else if (shown.text(0, 0) != never) {
            const int days = candidates.integer(row, candidates.col(u"TEKRAR_GUN"));
            const QDateTime last = shown.dateTime(0, 0);
            if (days <= 0 || !last.isValid() || last.addDays(days) > now)
                continue;
        }
        return ProcContext::result(columns,
            {{candidates.text(row, candidates.col(u"TIP")), candidates.text(row, candidates.col(u"ACIKLAMA")),
                candidates.blob(row, candidates.col(u"RESIM")), key}});
    }
    return ProcContext::result(columns);
}

// ap_PlasiyerBildirim: the current notices, newest first.
RecordSet plasiyerBildirim(ProcContext &c)
{
    return c.query(QStringLiteral("SELECT BASLIK, ACIKLAMA FROM TB_PLASIYERBILDIRIM"
                                  " WHERE (BASLAMA_ZAMANI IS NULL OR BASLAMA_ZAMANI <= :SIMDI)"
                                  " AND (BITIS_ZAMANI IS NULL OR BITIS_ZAMANI >= :BUGUN)"
                                  " ORDER BY INCKEYNO DESC"),
        activeWindow());
}

} // namespace

void registerVoiceProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_GetBannerTr"), getBanner);
    registry.registerProc(QStringLiteral("ap_GetFooterTr"), getFooter);
    registry.registerProc(QStringLiteral("ap_GetYuruyenYazi"), getYuruyenYazi);
    registry.registerProc(QStringLiteral("ap_GetMessage2"), getMessage2);
    registry.registerProc(QStringLiteral("ap_PlasiyerBildirim"), plasiyerBildirim);
}
