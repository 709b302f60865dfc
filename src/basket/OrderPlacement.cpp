/*
 * Sends the ticked basket lines of the current scope as a waiting order, or sends the user to the
 * virtual POS when the server asks for payment first. actHemenSiparisExecute posts pending ticks
 * and reloads the customer, then runs its checks in a fixed order: send permission, order limit,
 * cargo limit, branch confirmation, invoice and total locks, and a non-zero total. After the
 * checks, ap_OdemeyeYonlendir decides between payFirst and ap_SiparisKaydetDepo. Totals come from
 * the basket tab's model when it is open, otherwise from a server query for the same scope. Every
 * OrderEnvironment hook is checked before use except db and basket.
 */
#include "basket/OrderPlacement.h"

#include "basket/BasketModel.h"

#include "basket/OrderSql.h"
#include "basket/TfrmSiparisBilgi.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/ModalDialogs.h"

#include <QUrl>
#include <cmath>

namespace {

// Amounts compared in kuruş, so that a total equal to a limit is not below it.
qint64 kurus(double amount)
{
    // Rounds to whole kuruş so tiny binary errors vanish: a total of 149.999999 and a limit of
    // 150.0 both become 15000, so the total is not counted as below the limit.
    return std::llround(amount * 100.0);
}

void attention(const QString &text)
{
    ShowMessageDialog(text, MessageKind::Attention);
}

} // namespace

OrderPlacement::OrderPlacement(OrderEnvironment env) : m_env(std::move(env))
{}

BasketTotals OrderPlacement::totals(bool *hasRows) const
{
    const BasketModel &basket = m_env.basket();
    // An open model already holds the rows and totals of the last reopen, so no server call is
    // made.
    if (basket.isOpen()) {
        if (hasRows)
            *hasRows = basket.rowCount() > 0;
        return basket.totals();
    }
    // The tab was never opened: the server's figures for the same scope.
    BasketTotals t;
    BasketModel::query(m_env.db(), ProgramUser(), basket.scope(), t);
    // Without the model's rows, the scope counts as having lines only when the server's grand
    // total is non-zero.
    if (hasRows)
        *hasRows = t.genelToplam() != 0;
    return t;
}

double OrderPlacement::total() const
{
    // With the tab closed, each call queries the server again, so the limit checks below can each
    // run their own query.
    return totals().genelToplam();
}

std::optional<ShippingLocation> OrderPlacement::location() const
{
    // An unset hook means no location; the caption, branch and depot arguments then go out empty
    // or 0.
    return m_env.shippingLocation ? m_env.shippingLocation() : std::nullopt;
}

QString OrderPlacement::note() const
{
    // Only the first 280 characters of the note are sent; longer text is cut off silently.
    return m_env.note ? m_env.note().left(280) : QString();
}

bool OrderPlacement::scopeAll() const
{
    return m_env.basket().scope() == BasketScope::All;
}

QString OrderPlacement::posAddress(const QString &sanalPosUrl, int odemeNo)
{
    // Nothing is inserted between the base address and the path, so the configured base must end
    // with its own separator.
    return sanalPosUrl + QStringLiteral("Home/IndexNewLite?SiparisOnNo=") + QString::number(odemeNo);
}

OrderOutcome OrderPlacement::actHemenSiparisExecute()
{
    // Ticks and customer are refreshed first, so the permission, limit and lock checks below read
    // the current user and basket.
    if (m_env.postTicks)
        m_env.postTicks();
    if (m_env.reloadCustomer)
        m_env.reloadCustomer();
    bool nakliye = false;

    const TProgramUser &user = ProgramUser();
    const TProperties &p = Properties();

    if (!user.SiparisGecebilme) {
        attention(QStringLiteral("Terminal Yetkileri Kısıtlanmış Sipariş Gönderme Hakkınız bulunmamaktadır.."));
        return OrderOutcome::Refused;
    }
    // The order limit applies only to users whose Plasiyermi is "H"; a total exactly equal to the
    // limit passes.
    if (user.Plasiyermi == u"H" && p.SiparisLimitAktif && kurus(total()) < kurus(p.SiparisLimitTutar)) {
        attention(p.SiparisLimitMesaj);
        return OrderOutcome::Refused;
    }
    // Below the cargo limit the order carries a shipping charge: nakliye goes to both the payment
    // query and the order save, and declining the question cancels.
    if (user.KargoLimitAktif && kurus(total()) < kurus(p.KargoLimitTutar)) {
        nakliye = true;
        if (!AskConfirmation(p.KargoLimitMesaj))
            return OrderOutcome::Cancelled;
    }
    const std::optional<ShippingLocation> yer = location();
    // With several branches the user confirms the chosen location; with no location the caption is
    // empty.
    if (p.IsCokluSube) {
        const QString caption = yer ? yer->caption : QString();
        if (!AskConfirmation(QStringLiteral("Sipariş ") + caption + QStringLiteral(" geçilecek eminmisiniz?")))
            return OrderOutcome::Cancelled;
    }

    // Ticks are posted again before the locks and the final total are read.
    if (m_env.postTicks)
        m_env.postTicks();
    if (m_env.overdueWarning)
        m_env.overdueWarning();

    // Durumu "B" is stopped by the invoice lock, "C" by the full lock; other states pass both.
    if (p.FaturaKilit && user.Durumu == u"B") {
        attention(p.FaturaMesaj);
        return OrderOutcome::Refused;
    }
    if (p.TumKilit && user.Durumu == u"C") {
        attention(p.TumMesaj);
        return OrderOutcome::Refused;
    }
    bool hasRows = false;
    const double grandTotal = totals(&hasRows).genelToplam();
    // Compared in kuruş, so a grand total of 0.004 counts as nothing ticked.
    if (kurus(grandTotal) == 0) {
        attention(QStringLiteral("Sipariş geçmek için en az bir tane stok işaretlemelisiniz..."));
        return OrderOutcome::Refused;
    }

    Db &db = m_env.db();
    const bool salesman = user.IsSalesman();
    const RecordSet pay = db.open(SqlOdemeyeYonlendir,
        {{QStringLiteral("CARIKOD"), user.CariKodu}, {QStringLiteral("TUTAR"), grandTotal},
            {QStringLiteral("NAKLIYE"), nakliye}, {QStringLiteral("PLASIYERMI"), salesman}});
    // Column 0 says whether payment comes first; when the server returns no column 1, the grand
    // total is the amount to pay.
    if (!pay.isEmpty() && pay.boolean(0, 0)) {
        payFirst(pay.columnCount() > 1 ? pay.real(0, 1) : grandTotal, nakliye);
        return OrderOutcome::Payment;
    }

    OrderInfo info;
    // Without lines the dialog is skipped and both shipping fields of info stay empty.
    if (hasRows) {
        const bool ok = m_env.askOrderInfo ? m_env.askOrderInfo(info) : AskOrderInfo(db, info);
        if (!ok)
            return OrderOutcome::Cancelled;
    }

    try {
        // Any std::exception from the save becomes Failed after one message; the note is then kept
        // and the basket is not reopened.
        db.execute(SqlSiparisKaydetDepo,
            {{QStringLiteral("CARIKOD"), user.CariKodu}, {QStringLiteral("PLASIYERMI"), user.Plasiyermi},
                {QStringLiteral("PLASIYERKODU"), user.PlasiyerKodu}, {QStringLiteral("TERMINALNO"), user.TerninalNo},
                {QStringLiteral("TUMU"), scopeAll()}, {QStringLiteral("SIPARISNOT"), note()},
                {QStringLiteral("SEVKTIPI"), info.sevkTipi}, {QStringLiteral("SEVKFIRMA"), info.sevkFirma},
                {QStringLiteral("GONDERENID"), salesman ? user.PlasiyerKodu : user.CariKodu},
                {QStringLiteral("NAKLIYE"), nakliye},
                {QStringLiteral("SUBEKODU"), yer ? yer->value.left(1) : QString()},
                {QStringLiteral("DEPOKODU"), yer ? yer->tag : 0}});
    } catch (const std::exception &) {
        attention(QStringLiteral("Sipariş Kaydedilemedi"));
        return OrderOutcome::Failed;
    }
    ShowMessageDialog(QStringLiteral("Sipariş Başarıyla Kaydedildi"), MessageKind::Success);
    // After a successful save the note is cleared and the basket reopened, so the tab shows the
    // server's state after the order.
    if (m_env.clearNote)
        m_env.clearNote();
    if (m_env.reopenBasket)
        m_env.reopenBasket();
    return OrderOutcome::Placed;
}

int OrderPlacement::payFirst(double amount, bool nakliye)
{
    // The POS tab is shown before the request is made, even when no payment number comes back.
    if (m_env.showPosPage)
        m_env.showPosPage();

    const TProgramUser &user = ProgramUser();
    const TProperties &p = Properties();
    const std::optional<ShippingLocation> yer = location();
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), user.Plasiyermi, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERKODU"), user.PlasiyerKodu, QMetaType::QString)
        .addIn(QStringLiteral("@TERMINALNO"), user.TerninalNo, QMetaType::Int)
        .addIn(QStringLiteral("@TUMU"), scopeAll(), QMetaType::Bool)
        .addIn(QStringLiteral("@SIPARISNOT"), note(), QMetaType::QString)
        .addIn(QStringLiteral("@SEVKTIPI"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@SEVKFIRMA"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@GONDERENID"), user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@NAKLIYE"), nakliye ? 1.0 : 0.0, QMetaType::Double)
        .addIn(QStringLiteral("@SUBEKODU"), yer ? yer->value.left(1) : QString(), QMetaType::QString)
        .addIn(QStringLiteral("@DEPOKODU"), yer ? QString::number(yer->tag) : QString(), QMetaType::QString)
        .addIn(QStringLiteral("@TUTAR"), amount, QMetaType::Double)
        .addOut(QStringLiteral("@ODEMENO"), QMetaType::Int);
    // Same arguments as the order save, except that the shipping fields are empty, NAKLIYE is sent
    // as 1.0 or 0.0, and the output parameter ODEMENO returns the request number.
    m_env.db().callProc(QString::fromUtf16(kOdemeIstekKaydet), params);

    // A missing or non-numeric output reads as 0 and counts as no request made.
    const int odemeNo = params.value(u"ODEMENO").toInt();
    if (odemeNo == 0) {
        // Nothing to pay on: say so instead of leaving an empty POS page.
        attention(QStringLiteral("Ödeme isteği oluşturulamadı."));
        return 0;
    }
    ShowMessageDialog(QStringLiteral("Ödeme için Sanal pos'a yönlendiriliyorsunuz."), MessageKind::Success);
    const QString address = posAddress(p.SanalPosUrl, odemeNo);
    // Without an embedded POS browser the page opens in the system browser too.
    if (!p.PosExternal && m_env.loadPosPage)
        m_env.loadPosPage(address);
    else
        prompter().openUrl(QUrl(address));
    return odemeNo;
}
