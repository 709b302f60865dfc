#pragma once

#include <QString>
#include <optional>

class Db;
class QGroupBox;
class TfrmListeMain;
class TProgramUser;
class TProperties;

// ---------------------------------------------------------------- customer

// What MusteriYukle needs of the screen: the customer-name bar, the status
// bar and the refresh of what the user is looking at.
class CustomerView
{
public:
    virtual ~CustomerView() = default;
    virtual void setCustomerCaption(const QString &text) = 0;
    virtual void setStatusText(int panel, const QString &text) = 0;
    virtual bool basketPageActive() const = 0;
    virtual bool searchFiltersFilled() const = 0;
    virtual void reopenBasket() = 0;
    virtual void runSearch() = 0;
    virtual void clearSearch() = 0;
};

// CustomerView of the main window: the search and basket through the program's seams.
class MainWindowCustomerView : public CustomerView
{
public:
    explicit MainWindowCustomerView(TfrmListeMain &window) : m_w(window) {}
    void setCustomerCaption(const QString &text) override;
    void setStatusText(int panel, const QString &text) override;
    bool basketPageActive() const override;
    bool searchFiltersFilled() const override;
    void reopenBasket() override;
    void runSearch() override;
    void clearSearch() override;

private:
    TfrmListeMain &m_w;
};

// Makes `code` the session's current customer: reads VW_CARI, fills the
// customer part of `user` (an unknown code sets CariKodu and clears the rest),
// updates the name bar and status bar and refreshes the basket or the search.
// The terminal number is accepted and not used. The window version also tells
// the pages (customerLoaded).
void MusteriYukle(
    Db &db, TProgramUser &user, const TProperties &properties, CustomerView &view, const QString &code, int terminal);
// The same for the session objects and the main window.
void MusteriYukle(Db &db, TfrmListeMain &window, const QString &code, int terminal);

// ---------------------------------------------------------------- server settings

// Reads tb_ayarlar into `properties` and the main window, then applies the
// user's role (sales support, salesman) and shows the representative box.
// Without a row only the role steps run. A missing column raises DbError
// ("Field 'X' not found"); the settings read before it stay applied.
void LoadServerSettings(Db &db, TfrmListeMain &window, TProperties &properties, const TProgramUser &user);
// The same for the session objects.
void LoadServerSettings(Db &db, TfrmListeMain &window);

// ---------------------------------------------------------------- shipping location

// One item of the shipping-location choice rdoSevkiyatYeri.
struct SevkiyatYeri
{
    QString caption; // SUBE_ADI
    QString value; // SUBE_KODU followed by DEPO_KODU
    int tag = 0; // DEPO_KODU
};

// The selected item of the choice; empty when nothing is selected.
std::optional<SevkiyatYeri> SelectedSevkiyatYeri(const QGroupBox *group);
