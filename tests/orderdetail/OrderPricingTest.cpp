// Every kind of basket price reaches the order, the order detail's totals and
// the ERP order with the same amounts, on both pricing branches of the transfer.

#include "OrderDetailFixture.h"
#include "basket/BasketModel.h"
#include "core/TProgramUser.h"

#include "server/Procedures.h"
#include "server/procedures/Pricing.h"

#include <QCheckBox>

#include <vector>

namespace {

struct Amounts
{
    double brut = 0, iskonto = 0, kdv = 0, genel = 0;
};

void expectEqual(const Amounts &a, const Amounts &b, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(a.brut, b.brut);
    EXPECT_DOUBLE_EQ(a.iskonto, b.iskonto);
    EXPECT_DOUBLE_EQ(a.kdv, b.kdv);
    EXPECT_DOUBLE_EQ(a.genel, b.genel);
}

// One basket line: its product, how it is priced, and its unit net price.
struct Kalem
{
    const char *stok;
    double liste;
    double kdv;
    double miktar;
    double cepIsk = 0;
    double ozelFiyat = 0;
    double netFiyat = 0; // expected unit price
};

} // namespace

class OrderPricing : public OrderDetailTest
{
protected:
    void SetUp() override
    {
        OrderDetailTest::SetUp();
        cari = QString::fromLatin1(DemoData::Users::Dealer);
        // condition KTEST: general steps 10 / 5 / 2.5; line steps for the T-KOSUL
        // product (4: 8 %, 6: 4.5 %) and the T-YEDI product (7: 6.5 %); a
        // percentage and a net-price campaign
        run("INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA, ISK1, ISK2, ISK3) VALUES ('KTEST', 'Test', 10, 5, 2.5)");
        run("INSERT INTO TB_KOSULDETAY (KOSUL_KODU, STOK_KODU, ISK4, ISK6, ISK7) VALUES"
            " ('KTEST', 'T-KOSUL', 8, 4.5, 0), ('KTEST', 'T-YEDI', 0, 0, 6.5)");
        run("INSERT INTO TB_KAMPANYA (KAMPANYA_ID, KAMPANYA_ADI, TIPI, KOSUL_KODU, BASLANGIC, BITIS, AKTIF) VALUES"
            " (9001, 'Yüzde', 2, '', '2000-01-01', '2099-12-31', 1), (9002, 'Net', 1, '', '2000-01-01', '2099-12-31', 1)");
        run("INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, NET_FIAT, ISK_ORANI) VALUES"
            " (9001, 'T-YUZDE', 0, 15), (9002, 'T-NET', 41.37, 0)");
        for (const Kalem &k : kalemler())
            db->execute(
                QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, LISTE_FIAT, KDV_ORANI, ALIS_FIAT1)"
                               " VALUES (:S, :A, :L, :K, 1)"),
                {{QStringLiteral("S"), QString::fromLatin1(k.stok)},
                    {QStringLiteral("A"), QString(QStringLiteral("Deneme ") + QString::fromLatin1(k.stok))},
                    {QStringLiteral("L"), k.liste}, {QStringLiteral("K"), k.kdv}});
        db->execute(QStringLiteral("UPDATE tb_carisabit SET KOSUL_KODU = 'KTEST' WHERE CARI_KOD = :C"),
            {{QStringLiteral("C"), cari}});
        db->execute(QStringLiteral("UPDATE TBLCASABIT SET KOSULKODU = 'KTEST' WHERE CARI_KOD = :C"),
            {{QStringLiteral("C"), cari}});
        user->CariKodu = cari;
    }

    void run(const char *sql) { db->execute(QString::fromUtf8(sql)); }

    // Unit prices after 10 / 5 / 2.5 % (factor 0.833625), rounded to kuruş
    // like the catalogue's net prices.
    static std::vector<Kalem> kalemler()
    {
        return {
            {"T-LISTE", 123.45, 20, 3, 0, 0, 102.91}, // the general steps only
            {"T-KOSUL", 87.65, 20, 7, 0, 0, 64.20}, // + line steps 4 and 6
            {"T-YEDI", 33.33, 10, 11, 0, 0, 25.98}, // + the seventh step
            {"T-YUZDE", 59.99, 20, 4, 0, 0, 42.51}, // + a 15 % campaign
            {"T-NET", 55.50, 20, 6, 0, 0, 41.37}, // a net-price campaign
            {"T-OZEL", 195.83, 20, 1, 0, 5.00, 5.00}, // a special price
            {"T-CEP", 77.77, 1, 5, 10, 0, 58.35}, // the salesman's 10 %
        };
    }

    // The basket's totals the way the basket tab reads them.
    Amounts basket()
    {
        TProgramUser user;
        user.CariKodu = cari;
        user.Plasiyermi = QStringLiteral("H");
        user.TerninalNo = 1;
        BasketTotals t;
        basketRows = BasketModel::query(*db, user, BasketScope::All, t);
        Amounts a;
        a.brut = t.brut;
        a.iskonto = t.toplamIsk;
        a.kdv = t.kdv;
        a.genel = Pricing::money(a.brut - a.iskonto + a.kdv);
        return a;
    }

    int order(const std::vector<Kalem> &lines)
    {
        db->execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}});
        for (const Kalem &k : lines)
            db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                       " terminal_no, kayit_id, sp_onay, cep_isk, OZELFIYAT)"
                                       " VALUES (:C, :S, :M, 'H', '', 1, :C, 1, :CEP, :OZEL)"),
                {{QStringLiteral("C"), cari}, {QStringLiteral("S"), QString::fromLatin1(k.stok)},
                    {QStringLiteral("M"), k.miktar}, {QStringLiteral("CEP"), k.cepIsk},
                    {QStringLiteral("OZEL"), k.ozelFiyat}});
        sepet = basket();
        return sendBasket();
    }

    Amounts header(int no)
    {
        const RecordSet h = db->open(QStringLiteral("SELECT brut_toplam, iskonto, kdv, genel_toplam FROM tb_siparis"
                                                    " WHERE siparis_no = :N"),
            {{QStringLiteral("N"), no}});
        return {h.real(0, 0), h.real(0, 1), h.real(0, 2), h.real(0, 3)};
    }

    QString cari;
    RecordSet basketRows;
    Amounts sepet;
};

TEST_F(OrderPricing, EveryPriceKindKeepsItsAmountsFromBasketToErp)
{
    struct Siparis
    {
        std::vector<Kalem> lines;
        bool genelIskonto = true; // the condition's general steps apply
    };
    // the plain list price first: a condition without general steps
    Kalem liste = kalemler().front();
    liste.netFiyat = liste.liste;
    std::vector<Siparis> orders {{{liste}, false}};
    for (const Kalem &k : kalemler())
        orders.push_back({{k}});
    orders.push_back({kalemler()}); // all kinds in one order: the header sums round once

    for (const bool kosullu : {true, false}) {
        // the branch's condition flag chooses the ERP's condition pricing or manual pricing
        db->execute(
            QStringLiteral("INSERT OR REPLACE INTO TBLSFATUPRM (SUBE_KODU, C_YEDEK16, SERI) VALUES (0, :F, 'A')"),
            {{QStringLiteral("F"), kosullu ? QStringLiteral("E") : QStringLiteral("H")}});
        for (const Siparis &s : orders) {
            const std::vector<Kalem> &lines = s.lines;
            SCOPED_TRACE(std::string(kosullu ? "koşullu " : "elle ") + (lines.size() == 1 ? lines[0].stok : "hepsi")
                + (s.genelIskonto ? "" : " liste"));
            db->execute(s.genelIskonto
                    ? QStringLiteral("UPDATE TB_KOSUL SET ISK1 = 10, ISK2 = 5, ISK3 = 2.5 WHERE KOSUL_KODU = 'KTEST'")
                    : QStringLiteral("UPDATE TB_KOSUL SET ISK1 = 0, ISK2 = 0, ISK3 = 0 WHERE KOSUL_KODU = 'KTEST'"));
            const int no = order(lines);
            ASSERT_GT(no, 0);
            ASSERT_EQ(basketRows.recordCount(), int(lines.size()));
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_DOUBLE_EQ(basketRows.real(int(i), basketRows.col(u"NETMALIYET")), lines[i].netFiyat)
                    << lines[i].stok;

            // the order keeps the basket's amounts, and its lines read back as the basket's net prices
            expectEqual(header(no), sepet, "sipariş");
            const RecordSet d =
                db->open(QStringLiteral("SELECT stok_kodu, netfiyat, brutfiyat * (1 - isk1 / 100.0)"
                                        " * (1 - isk2 / 100.0) * (1 - isk3 / 100.0) * (1 - isk4 / 100.0)"
                                        " * (1 - isk5 / 100.0) * (1 - isk6 / 100.0)"
                                        " FROM tb_siparisdetay WHERE siparis_no = :N ORDER BY sira"),
                    {{QStringLiteral("N"), no}});
            ASSERT_EQ(d.recordCount(), int(lines.size()));
            for (int i = 0; i < d.recordCount(); ++i) {
                EXPECT_DOUBLE_EQ(d.real(i, 1), lines[size_t(i)].netFiyat) << lines[size_t(i)].stok;
                EXPECT_NEAR(d.real(i, 2), lines[size_t(i)].netFiyat, 1e-9) << lines[size_t(i)].stok;
            }

            // the order detail's recalculation changes nothing
            auto w = openWindow(no);
            w->actAltHesapExecute();
            expectEqual(header(no), sepet, "sipariş detay");

            // the ERP order has the same amounts and unit prices
            prompter->confirmAnswers = {true};
            w->chkBasim->setChecked(false);
            w->actTicariExecute();
            const QString belge = orderField(no, QStringLiteral("entegre_no"));
            ASSERT_FALSE(belge.isEmpty()) << prompter->lastMessage().toStdString();
            const RecordSet m = db->open(QStringLiteral("SELECT BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, KOSULKODU"
                                                        " FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND FATIRS_NO = :NO"),
                {{QStringLiteral("NO"), belge}});
            ASSERT_EQ(m.recordCount(), 1);
            expectEqual({m.real(0, 0), m.real(0, 1), m.real(0, 2), m.real(0, 3)}, sepet, "ERP");
            EXPECT_EQ(m.text(0, 4), kosullu ? QStringLiteral("KTEST") : QString());
            const RecordSet t = db->open(QStringLiteral("SELECT STHAR_NF FROM TBLSIPATRA WHERE FISNO = :NO"
                                                        " ORDER BY STRA_SIPKONT"),
                {{QStringLiteral("NO"), belge}});
            ASSERT_EQ(t.recordCount(), int(lines.size()));
            for (int i = 0; i < t.recordCount(); ++i)
                EXPECT_DOUBLE_EQ(t.real(i, 0), lines[size_t(i)].netFiyat) << lines[size_t(i)].stok;
            prompter->clear();
        }
    }
}
