#pragma once

#include "catalogue/RelationsWindows.h"
#include "widgets/Seams.h"

#include <functional>
#include <memory>

class Db;
class SearchPage;

// The equivalents, complementary groups, stock movements and supplier list
// as the rest of the program reaches them.
class CatalogueRelationsWindows final : public CatalogueRelations
{
public:
    CatalogueRelationsWindows(std::function<Db &()> db, const ProgramSeams &seams, SearchPage *const &search,
        TfrmTamamlayici::Lookups lookups);

    void showEquivalents(QWidget *parent, const QString &muadilKod) override;
    void showComplementary(QWidget *parent, const QString &stokKodu) override;
    void showSupplierList(QWidget *parent) override;
    void showStockMovements(QWidget *parent, const QString &stokKodu) override;
    void showCustomerStockMovements(QWidget *parent, const QString &stokKodu) override;
    void startWebCache() override;

    // The maintenance screens of sales support (btnMuadil, btnTamamlayici).
    void defineEquivalents(QWidget *parent);
    void defineComplementary(QWidget *parent);

public:
    // A connection of their own for the movement windows; unset: the company connection.
    std::function<std::unique_ptr<Db>()> connection;

private:
    QString stockName(const QString &stokKodu) const;
    std::function<Db &()> m_db;
    const ProgramSeams &m_seams;
    SearchPage *const &m_search;
    TfrmTamamlayici::Lookups m_lookups;
};
