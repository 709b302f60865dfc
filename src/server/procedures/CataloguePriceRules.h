#pragma once

#include "server/procedures/Pricing.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3;

// The price rules of one customer, loaded once and applied to many products
// (a search prices every row it returns).
class PriceRules
{
public:
    // The running campaign of one product (tipi 0: none).
    struct Campaign
    {
        int tipi = 0;
        double netFiat = 0;
        double iskOrani = 0;
        bool hasNote = false;
    };

    // A correlated sub-query over the product alias S giving the product's
    // campaign as text for parseCampaign(); it uses the parameters :now and :kosul.
    static const char *campaignColumn();
    static Campaign parseCampaign(QByteArrayView text);

    PriceRules(sqlite3 *db, const QString &cariKodu);

    // Every running campaign (:now, :kosul) as rows of stock code, TIPI, NET_FIAT,
    // ISK_ORANI, has note; ordered by stock code, the one campaignColumn() would
    // choose first.
    static const char *allCampaignsSql();

    const QString &kosulKodu() const { return m_kosul; }
    const QString &now() const { return m_now; }
    // dealer price multiplier of the customer card (kl_carpan, 1 when unknown)
    double carpan() const { return m_carpan; }

    Pricing::Price compute(const QString &stokKodu, double listeFiat, double kdvOrani, QByteArrayView marka,
        QByteArrayView grup, const Campaign &campaign) const;
    // The same for a code in UTF-8; the result's stokKodu stays empty.
    Pricing::Price compute(QByteArrayView stokKodu, double listeFiat, double kdvOrani, QByteArrayView marka,
        QByteArrayView grup, const Campaign &campaign) const;

private:
    struct Line
    {
        double isk4 = 0, isk6 = 0, isk7 = 0;
    };
    // Rows of one kind, sorted by key in the server's collation.
    struct KeyedLine
    {
        QByteArray a, b;
        Line line;
    };
    static const Line *find(const std::vector<KeyedLine> &rows, QByteArrayView a, QByteArrayView b = {});
    static void sortUnique(std::vector<KeyedLine> &rows);
    const Line *lineFor(QByteArrayView stokKodu, QByteArrayView marka, QByteArrayView grup) const;
    void apply(Pricing::Price &p, const Line *line, const Campaign &campaign) const;

    QString m_kosul;
    QString m_now;
    double m_carpan = 1;
    double m_general[3] = {};
    bool m_hasDefault = false;
    Line m_default;
    std::vector<KeyedLine> m_byStock;
    std::vector<KeyedLine> m_byBrandGroup;
    std::vector<KeyedLine> m_byBrand;
    std::vector<KeyedLine> m_byGroup;
};
