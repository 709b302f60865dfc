#pragma once

#include <QString>
#include <functional>
#include <optional>

class BasketModel;
class Db;
struct BasketTotals;

// The shipping location chosen on the basket tab (rdoSevkiyatYeri).
struct ShippingLocation
{
    QString caption; // SUBE_ADI
    QString value; // SUBE_KODU followed by DEPO_KODU
    int tag = 0; // DEPO_KODU
};

// The answers of the order-information dialog.
struct OrderInfo
{
    QString sevkFirma; // shipping method (SEVK_TIPI or free text)
    QString sevkTipi; // balance tracking: "BVAR", "BYOK" or empty
};

// What sending an order needs of the basket tab and the main window. Empty
// members fall back to a harmless default (see each one).
struct OrderEnvironment
{
    std::function<Db &()> db; // required
    std::function<void()> postTicks; // writes a pending tick edit
    std::function<const BasketModel &()> basket; // required: the basket tab's model
    std::function<QString()> note; // order note edtNot
    std::function<void()> clearNote;
    std::function<void()> reopenBasket;
    std::function<void()> reloadCustomer; // MusteriYukle of the current customer
    std::function<std::optional<ShippingLocation>()> shippingLocation;
    std::function<void()> overdueWarning; // overdue-debt warning, does not stop
    std::function<bool(OrderInfo &)> askOrderInfo; // empty: the TfrmSiparisBilgi dialog
    std::function<void()> showPosPage; // POS tab opened by ordering, "Sanal Pos" pressed
    std::function<void(const QString &url)> loadPosPage; // embedded POS browser; empty: system browser
};

// How a send ended.
enum class OrderOutcome {
    Refused, // a check said no, nothing written
    Cancelled, // a question or the dialog was answered with no
    Placed, // the server made the order
    Failed, // the server refused the order ("Sipariş Kaydedilemedi")
    Payment, // sent to the virtual POS instead
};

// Sending the ticked basket lines as an order (actHemenSiparis).
class OrderPlacement
{
public:
    explicit OrderPlacement(OrderEnvironment env);

    OrderOutcome actHemenSiparisExecute();

    // The payment path: payment request for `amount`, then the POS address.
    // Returns the payment number (0: none was made). Errors propagate.
    int payFirst(double amount, bool nakliye);

    // The POS address of a payment request.
    static QString posAddress(const QString &sanalPosUrl, int odemeNo);

    OrderEnvironment &environment() { return m_env; }
    // Grand total of the ticked lines of the basket's scope.
    double total() const;

private:
    // The basket's totals; hasRows: the scope has lines.
    BasketTotals totals(bool *hasRows = nullptr) const;
    std::optional<ShippingLocation> location() const;
    QString note() const;
    bool scopeAll() const;

    OrderEnvironment m_env;
};

// Order-information dialog: true when closed with "Tamam".
bool AskOrderInfo(Db &db, OrderInfo &info);
