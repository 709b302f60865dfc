/*
 * Loads the basket with one stored-procedure call and keeps its totals. query fills the
 * procedure's inputs from the program user and the scope, reads four output totals back into
 * BasketTotals and returns the rows. open runs query with the stored scope and records the totals,
 * the row count and an open flag, and clear resets those three.
 */
#include "basket/BasketModel.h"

#include "basket/BasketSql.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "db/Params.h"

RecordSet BasketModel::query(Db &db, const TProgramUser &user, BasketScope scope, BasketTotals &totals)
{
    ProcParams p;
    p.addIn(QStringLiteral("@CARIKOD"), user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), user.Plasiyermi, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERKODU"), user.PlasiyerKodu, QMetaType::QString)
        .addIn(QStringLiteral("@TERMINALNO"), user.TerninalNo, QMetaType::Int)
        .addIn(QStringLiteral("@TUMU"), scope == BasketScope::All, QMetaType::Bool)
        .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
        .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
        .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
        .addOut(QStringLiteral("@KDV"), QMetaType::Double);
    // Every output parameter is set to 0.0 before the call, so each one starts with a numeric
    // value.
    for (auto &item : p.items())
        if (item.dir == ParamDir::Out)
            item.value = 0.0;
    // The totals are read only after the call returns, so if callProc throws, the caller's totals
    // are left untouched.
    RecordSet rs = db.callProc(QString::fromLatin1(kApSepet), p, kApSepetTimeout);
    totals.brut = p.value(u"BRUTTUTAR").toDouble();
    totals.satirIsk = p.value(u"SATIRISK").toDouble();
    totals.toplamIsk = p.value(u"TOPLAMISK").toDouble();
    totals.kdv = p.value(u"KDV").toDouble();
    return rs;
}

RecordSet BasketModel::open(Db &db, const TProgramUser &user)
{
    BasketTotals totals;
    // Totals go into a local first, so a throwing query leaves m_totals, m_rows and m_open as they
    // were.
    RecordSet rs = query(db, user, m_scope, totals);
    m_totals = totals;
    m_rows = rs.recordCount();
    m_open = true;
    return rs;
}

void BasketModel::clear()
{
    m_totals = {};
    m_rows = 0;
    m_open = false;
}
