/*
 * Writes the demo product catalogue to the database in one pass over the catalogue's order. For
 * each product it inserts the stock master row, OEM numbers, vehicle links, per-warehouse stock,
 * and optionally supplier stock, a price change and a memo, plus a quick-search row. Purchase
 * invoice lines and supplier order lines are written inside the loop, while their totals build up
 * in maps so the headers can be written after it. Product pictures come from a jthread that must
 * be joined before its blobs are stored. Complementary groups and five campaigns with their items
 * follow, and each stage sits inside begin()/commit().
 */
#include "server/demo/DemoGenerator.h"

#include "server/demo/DemoPictures.h"
#include "server/demo/DemoSql.h"
#include "server/schema/SearchIndex.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stop_token>
#include <thread>

namespace Demo {
namespace {

// Each Random below is built from the seed, one of these stream values and, for products, the
// product index, so each kind of extra data has its own sequence.
enum Stream : uint64_t { ProductExtras = 30, Complements = 31, Campaigns = 32 };

// Products per transaction: after every 200000th product the loop commits and begins a new
// transaction.
constexpr int BatchRows = 200000;

// Brand index 0 gives "320.01.001" and index 41 gives "320.01.042". The same code is used as the
// supplier account on invoice lines, order lines and their headers.
std::string supplierCode(int brand)
{
    char code[24];
    std::snprintf(code, sizeof code, "320.01.%03d", brand + 1);
    return code;
}

// SearchIndex::normalizeCode for ASCII text, without the detour through QString.
std::string searchCode(const std::string &code)
{
    // Upper-cases ASCII letters, keeps digits and drops every other character, so "ab-12 x"
    // becomes "AB12X". At the first byte of 0x80 or above, the partial result is discarded and the
    // whole string goes through normalizeCode instead.
    std::string out;
    out.reserve(code.size());
    for (const char ch : code) {
        // The cast makes UTF-8 bytes compare as 0x80 or above even where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            return SearchIndex::normalizeCode(QString::fromStdString(code)).toStdString();
        if (c >= 'a' && c <= 'z')
            out.push_back(char(c - 32));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out.push_back(char(c));
    }
    return out;
}

// Builds a multi-line memo: name, brand and maker code, fitment and OEM numbers only when present,
// then the technical text and a fixed warranty sentence.
std::string memo(const Product &p)
{
    std::string s = p.name + "\n";
    s += "Marka: " + std::string(brands()[size_t(p.brand)].name) + "  Üretici kodu: " + p.maker + "\n";
    if (!p.fitment.empty())
        s += "Uygun araçlar: " + p.fitment + "\n";
    if (!p.oems.empty()) {
        s += "OEM:";
        for (const std::string &o : p.oems)
            s += " " + o;
        s += "\n";
    }
    s +=
        p.technical + "\nGaranti süresi 2 yıldır. Montaj hatalarından kaynaklanan arızalar garanti kapsamı dışındadır.";
    return s;
}

} // namespace

void Generator::products()
{
    progress(2, "Ürünler yazılıyor");
    const int n = m_cat.productCount();

    // Pictures are drawn on a second thread while the rows are written.
    std::vector<int> pictured;
    // Takes every pictureEvery-th product index from 0, up to maxPictures of them. max(1, …) keeps
    // a zero or negative step from looping forever. For example, n = 10, step 3 and a maximum of 2
    // give indexes 0 and 3.
    for (int i = 0; i < n; i += std::max(1, m_opt.pictureEvery)) {
        if (int(pictured.size()) >= m_opt.maxPictures)
            break;
        pictured.push_back(i);
    }
    // Presized so the painter writes only slot k. The main thread reads the blobs only after
    // join().
    std::vector<QByteArray> blobs(pictured.size());
    // Declared after pictured and blobs, so it is destroyed first. The jthread destructor requests
    // stop and joins, and the per-picture stop check then ends the loop early. Every third picture
    // (k % 3 == 2) is JPEG, which must match the extension chosen when storing.
    std::jthread painter([this, &pictured, &blobs](std::stop_token stop) {
        for (size_t k = 0; k < pictured.size() && !stop.stop_requested(); ++k)
            blobs[k] = productPicture(m_cat.product(pictured[k]), k % 3 == 2 ? ImageFormat::Jpeg : ImageFormat::Png);
    });

    begin();
    // The arguments to stok.row follow this column order. KDV_ORANI is fixed at 20 and
    // WEBDE_GOSTER at 1 in the SQL itself.
    Insert stok(m_db,
        "INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, GRUP_KODU, KOD_1, KOD_2,"
        " KOD_3, KULL1S, ACIKLAMA, ACIKLAMA1, ACIKLAMA2, ARAC_MARKA, OLCU_BR1, BR1_PAYDA, BR2_PAYDA,"
        " LISTE_FIAT, KDV_ORANI, DOV_FIAT, DOV_TIPI, ALIS_FIAT1, ALIS_FIAT2, SATIS_FIAT1, SATIS_FIAT2,"
        " ISK_KISIT, ASGARI_STOK, AZAMI_STOK, MUADILID, ONCEKI_KOD, TEMIN_TIPI, YENI_URUN, STOKPUAN, RENK1,"
        " RENK2, STOK_NOTU, UYARI, WEBDE_GOSTER, KAYIT_TARIHI, FIYAT_TARIHI) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 20, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
    Insert oem(m_db, "INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAC_MARKA) VALUES (?, ?, ?)");
    Insert arac(m_db, "INSERT INTO TB_STOKARAC (STOK_KODU, MODEL_ID) VALUES (?, ?)");
    Insert depo(m_db,
        "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, GIRIS_MIK, CIKIS_MIK, BAKIYE, ASGARI_MIKTAR,"
        " YOLDAKI_MIKTAR, MALKABUL_MIKTAR, SON_GIRIS, SON_CIKIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert tedarik(m_db,
        "INSERT INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR, TESLIM_GUN, ACIKLAMA, GUNCELLEME)"
        " VALUES (?, ?, ?, ?, ?)");
    Insert fiyat(m_db, "INSERT INTO TB_FIYATDEGISIM (STOK_KODU, TARIH, ESKI_FIAT, YENI_FIAT) VALUES (?, ?, ?, ?)");
    Insert bilgi(m_db, "INSERT INTO TBLSTOKBIL (STOK_KODU, BILGI) VALUES (?, ?)");
    Insert giris(m_db,
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD,"
        " STHAR_BGTIP, STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV,"
        " STHAR_SATISK, STHAR_DOVTIP, STHAR_DOVFIAT, STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU,"
        " IRSALIYE_NO, IRSALIYE_TARIH) VALUES (?, ?, ?, ?, '2', 'G', 'F', 'H', ?, ?, ?, ?, 20, ?, ?, ?, ?,"
        " ?, 0, 0, ?, ?)");
    Insert yolda(m_db,
        "INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU, DEPO_KODU,"
        " STHAR_TARIH, STHAR_TESTAR, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT,"
        " STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_ACIKLAMA, STHAR_CARIKOD, VADE_TARIHI, STHAR_ODEGUN)"
        " VALUES (?, '7', ?, ?, 0, 0, ?, ?, 'H', 'G', ?, ?, 0, ?, ?, 20, ?, ?, ?, 60)");

    // Totals of one purchase invoice, keyed by brand and receipt day. The lines count also numbers
    // the invoice's line rows.
    struct Purchase
    {
        int lines = 0;
        double gross = 0, net = 0;
    };
    std::map<std::pair<int, int>, Purchase> purchases; // (brand, days ago)
    struct SupplierOrder
    {
        std::string number;
        int lines = 0;
        double total = 0;
        int daysAgo = 0;
    };
    // One open supplier order per brand, created by the first product of that brand with stock on
    // the way.
    std::map<int, SupplierOrder> supplierOrders; // by brand

    // the quick-search index is filled along with the products
    Insert fts(m_db, "INSERT INTO TB_STOKARAMA (rowid, KODLAR, ADI) VALUES (?, ?, ?)");
    // Caches normalized names by raw name, so each distinct name goes through QString
    // normalization only once.
    std::map<std::string, std::string> searchNames;

    const auto &bs = brands();
    for (int k = 0; k < n; ++k) {
        // indexAt gives the write order, while i is the product's catalogue index, which also
        // seeds its Random.
        const int i = m_cat.indexAt(k);
        const Product p = m_cat.product(i);
        const Brand &brand = bs[size_t(p.brand)];
        const SubGroup &sub = p.sub.subGroup();
        Random r(m_opt.seed, ProductExtras, uint64_t(i));
        // ASGARI_STOK gets the sum of the warehouses' critical levels, and AZAMI_STOK gets six
        // times that sum.
        Stock st[Catalogue::Warehouses];
        double critical = 0;
        for (int w = 0; w < Catalogue::Warehouses; ++w) {
            st[w] = m_cat.stock(p, w);
            critical += st[w].critical;
        }
        const std::string &opened = day(p.ageDays);
        // KOD_2 is "OES" when the brand's priceFactor is at least 1.15, otherwise "MUADIL". The
        // second prices are the purchase price plus 4% and the price plus 10%, so a price of 100
        // gives 110. MUADILID is family + 1 only for families with more than one member. About 1%
        // of products get an earlier code "X" + code. FIYAT_TARIHI falls back to the opening day.
        stok.row(p.id, p.code, p.name, p.maker, brand.name, p.sub.mainGroup().code, sub.code,
            brand.priceFactor >= 1.15 ? "OES" : "MUADIL", brand.country, p.shelf, p.position, p.fitment, p.technical,
            p.makes, sub.unit, p.minOrder, p.boxQty, p.price, p.foreignPrice, p.currency, p.purchase,
            round2(p.purchase * 1.04), p.price, round2(p.price * 1.1), p.discountLimit, critical, critical * 6,
            p.familySize > 1 ? p.family + 1 : 0, r.chance(0.01) ? "X" + p.code : std::string(),
            std::string(1, p.supply), p.isNew ? 1 : 0, p.points, p.highlight1, p.highlight2, p.note, p.warning, opened,
            p.priceChangeDays >= 0 ? day(p.priceChangeDays) : opened);
        if (!p.oems.empty()) {
            // Model ids are 1-based, hence the minus one. This line relies on a product with OEM
            // numbers having at least one model.
            const std::string make = vehicleModels()[size_t(p.models.front() - 1)].make;
            for (const std::string &o : p.oems)
                oem.row(p.code, o, make);
        }
        for (int m : p.models)
            arac.row(p.code, m);
        for (int w = 0; w < Catalogue::Warehouses; ++w) {
            const Stock &s = st[w];
            // A negative lastInDays or lastOutDays writes a null date.
            depo.row(p.code, w, s.in, s.out, s.balance, s.critical, s.onTheWay, s.inReceipt,
                s.lastInDays >= 0 ? std::optional<std::string>(day(s.lastInDays)) : std::nullopt,
                s.lastOutDays >= 0 ? std::optional<std::string>(day(s.lastOutDays)) : std::nullopt);
        }
        // the central warehouse's last receipt is a purchase invoice line of the brand's supplier
        const Stock &central = st[0];
        // Only receipts in the last 90 days become purchase invoice lines. Products with the same
        // brand and day share one invoice.
        if (central.lastInDays >= 0 && central.lastInDays <= 90) {
            const int dayNo = central.lastInDays;
            Purchase &pu = purchases[{p.brand, dayNo}];
            ++pu.lines;
            // The quantity is the central balance plus r.range(0, 10) times the minimum order.
            const double qty = central.balance + double(r.range(0, 10) * p.minOrder);
            const double net = round2(p.purchase * 0.95);
            pu.gross += qty * p.purchase;
            pu.net += qty * net;
            const QDate d = m_today.addDays(-dayNo);
            char no[16];
            // The invoice number is the brand abbreviation followed by two-digit year, month and
            // day. The header loop builds the same number, so the lines and header match.
            std::snprintf(no, sizeof no, "%s%02d%02d%02d", brand.abbrev, d.year() % 100, d.month(), d.day());
            // SIRA is the running line count of this invoice, and the delivery note number is "I"
            // plus the invoice number.
            giris.row(p.code, no, pu.lines, day(dayNo), qty, qty, p.purchase, net, 5.0 / 100000.0, p.currency,
                p.foreignPrice, supplierCode(p.brand), supplierCode(p.brand), std::string("I") + no, day(dayNo));
        }
        if (central.onTheWay > 0) {
            SupplierOrder &so = supplierOrders[p.brand];
            // As the campaign dates show, negative day offsets lie after today. The order is dated
            // 3 to 12 days ago, by brand. Its delivery date is 14 days after the order date, and
            // its due date 60 days after.
            if (so.number.empty()) {
                so.number = nextNumber("7", "T");
                so.daysAgo = 3 + p.brand % 10;
            }
            ++so.lines;
            so.total += central.onTheWay * p.purchase;
            yolda.row(so.number, p.code, so.lines, day(so.daysAgo), day(so.daysAgo - 14), central.onTheWay,
                central.onTheWay, p.purchase, p.purchase, supplierCode(p.brand), supplierCode(p.brand),
                day(so.daysAgo - 60));
        }
        // About 20% of products get a supplier stock row. A drawn quantity of 0 writes the "not in
        // factory stock" text.
        if (r.chance(0.2)) {
            const double qty = double(r.range(0, 400));
            const int days = r.range(2, 21);
            const std::string text = qty > 0 ? "Fabrika stoğunda " + std::to_string(int(qty))
                    + " adet mevcut. Tahmini teslim süresi " + std::to_string(days) + " gündür."
                                             : std::string("Fabrika stoğunda bulunmamaktadır.");
            tedarik.row(p.code, qty, days, text, day(r.range(0, 3)));
        }
        if (p.priceChangeDays >= 0)
            fiyat.row(p.code, day(p.priceChangeDays), p.previousPrice, p.price);
        if (p.hasMemo)
            bilgi.row(p.code, memo(p));

        std::string codes = searchCode(p.code);
        // Padding both strings with spaces matches whole tokens only. With codes "AB12 CD3", a new
        // code "B12" is not found and is appended. Empty codes and repeats are skipped.
        auto addCode = [&codes](const std::string &raw) {
            const std::string c = searchCode(raw);
            if (c.empty() || (" " + codes + " ").find(" " + c + " ") != std::string::npos)
                return;
            codes += ' ';
            codes += c;
        };
        addCode(p.maker);
        for (const std::string &o : p.oems)
            addCode(o);
        auto name = searchNames.find(p.name);
        if (name == searchNames.end())
            name = searchNames.emplace(p.name, SearchIndex::normalizeText(QString::fromStdString(p.name)).toStdString())
                       .first;
        // The product id is used as rowid, which ties each search row to its stock row.
        fts.row(p.id, codes, name->second);

        if ((k + 1) % BatchRows == 0) {
            commit();
            begin();
        }
        // Every 10000 products, progress moves linearly from 2 toward 58.
        if ((k + 1) % 10000 == 0)
            progress(2 + int(56.0 * (k + 1) / n), "Ürünler yazılıyor");
    }

    // headers of the purchase invoices and supplier orders
    Insert fatura(m_db,
        "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI,"
        " ACIKLAMA, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, ODEMEGUNU, ODEMETARIHI,"
        " KAYITTARIHI) VALUES (0, '2', ?, ?, ?, 2, 'H', 'Mal alımı', ?, ?, ?, ?, ?, 60, ?, ?)");
    // The map yields invoices sorted by brand, then day. For gross 1000 and net 950, the discount
    // is 50, VAT 190 and the total 1140. Payment is due 60 days after the invoice day.
    for (const auto &[key, pu] : purchases) {
        const QDate d = m_today.addDays(-key.second);
        char no[16];
        std::snprintf(
            no, sizeof no, "%s%02d%02d%02d", bs[size_t(key.first)].abbrev, d.year() % 100, d.month(), d.day());
        const double vat = round2(pu.net * 0.2);
        fatura.row(no, supplierCode(key.first), day(key.second), pu.lines, round2(pu.gross), round2(pu.gross - pu.net),
            vat, round2(pu.net + vat), day(key.second - 60), at(key.second, 11, 0));
    }
    Insert siparis(m_db,
        "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA,"
        " KDV_DAHILMI, BRUTTUTAR, KDV, GENELTOPLAM, FATKALEM_ADEDI, ODEMEGUNU, SIPARIS_TEST,"
        " KAYITYAPANKUL, KAYITTARIHI) VALUES (0, '7', ?, ?, ?, 2, 'Tedarikçi siparişi', 'H', ?, ?, ?,"
        " ?, 60, ?, 'NETSIS', ?)");
    // SIPARIS_TEST uses the same offset as the line rows' STHAR_TESTAR, 14 days after the order
    // date.
    for (const auto &[b, so] : supplierOrders) {
        const double vat = round2(so.total * 0.2);
        siparis.row(so.number, supplierCode(b), day(so.daysAgo), round2(so.total), vat, round2(so.total + vat),
            so.lines, day(so.daysAgo - 14), at(so.daysAgo, 10, 30));
    }
    // The product rows are committed before waiting on the painter, so the picture transaction
    // holds only pictures.
    commit();

    progress(58, "Ürün resimleri yazılıyor");
    painter.join();
    begin();
    Insert evrak(m_db, "INSERT INTO TBLEVRAK (KOD, DOSYAADI, BILGI, SIRA, KAYITTARIHI) VALUES (?, ?, ?, 1, ?)");
    // Each blob is freed right after its row is written, so memory falls as the pictures are
    // stored. The extension follows the same k % 3 rule as the painter.
    for (size_t k = 0; k < pictured.size(); ++k) {
        const Product p = m_cat.product(pictured[k]);
        evrak.row(p.code, p.code + (k % 3 == 2 ? ".JPG" : ".PNG"), blobs[k], day(p.ageDays));
        blobs[k] = QByteArray();
    }
    m_summary.pictures = qint64(pictured.size());
    commit();

    // complementary groups
    progress(60, "Tamamlayıcı ürünler ve kampanyalar yazılıyor");
    begin();
    // A set of subgroup codes: the anchor product, one product drawn from each other subgroup, and
    // the group caption.
    struct Relation
    {
        const char *anchor;
        std::vector<const char *> others;
        const char *caption;
    };
    const std::vector<Relation> relations = {
        {"01.01", {"01.02", "01.07", "01.06"}, "FREN BAKIM SETİ"},
        {"01.02", {"01.01", "01.07"}, "DİSK VE BALATA SETİ"},
        {"02.01", {"02.07", "02.02", "02.08"}, "AMORTİSÖR SETİ"},
        {"02.03", {"02.04", "02.05", "02.06"}, "ÖN DÜZEN SETİ"},
        {"03.01", {"03.04", "03.03", "03.07"}, "TRİGER BAKIM SETİ"},
        {"06.01", {"06.04", "06.05"}, "DEBRİYAJ BAKIM SETİ"},
        {"04.01", {"04.02", "04.03", "04.04", "12.01"}, "PERİYODİK BAKIM SETİ"},
        {"05.01", {"05.02"}, "ATEŞLEME SETİ"},
        {"07.01", {"07.04", "07.06", "12.04"}, "SOĞUTMA SETİ"},
    };
    // Finds a subgroup by code with a linear search over all main groups. An unknown code returns
    // a static empty vector, since the lambda returns a reference.
    auto bucket = [&](const char *code) -> const std::vector<int> & {
        const auto &groups = mainGroups();
        for (size_t g = 0; g < groups.size(); ++g) {
            for (size_t s = 0; s < groups[g].subs.size(); ++s) {
                if (std::string(groups[g].subs[s].code) == code)
                    return m_cat.productsOf(int(g), int(s));
            }
        }
        static const std::vector<int> none;
        return none;
    };
    {
        Random r(m_opt.seed, Complements);
        Insert grp(m_db, "INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (?, ?)");
        // OR IGNORE skips a row that breaks a table constraint instead of failing the insert.
        Insert member(m_db, "INSERT OR IGNORE INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (?, ?)");
        // At least 20 groups, or one per 200 products for larger catalogues.
        const int groupsWanted = std::max(20, n / 200);
        int id = 0;
        for (int g = 0; g < groupsWanted; ++g) {
            const Relation &rel = relations[size_t(r.below(int(relations.size())))];
            const std::vector<int> &anchors = bucket(rel.anchor);
            // An empty anchor subgroup skips the draw without using an id, so ids stay consecutive
            // but fewer groups than groupsWanted may be written.
            if (anchors.empty())
                continue;
            const Product a = m_cat.product(anchors[size_t(r.below(int(anchors.size())))]);
            std::string caption = rel.caption;
            // The caption gets the anchor's first vehicle model when it has one.
            if (!a.models.empty())
                caption += " - " + std::string(vehicleModels()[size_t(a.models.front() - 1)].model);
            grp.row(++id, caption);
            member.row(id, a.code);
            for (const char *other : rel.others) {
                const std::vector<int> &b = bucket(other);
                if (!b.empty())
                    member.row(id, m_cat.product(b[size_t(r.below(int(b.size())))]).code);
            }
        }
    }
    // campaigns: two running, one for a condition code, one over and one to come
    {
        Random r(m_opt.seed, Campaigns);
        Insert kmp(m_db,
            "INSERT INTO TB_KAMPANYA (KAMPANYA_ID, KAMPANYA_ADI, ACIKLAMA, TIPI, KOSUL_KODU, BASLANGIC,"
            " BITIS, AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, 1)");
        Insert det(m_db,
            "INSERT OR IGNORE INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, NET_FIAT, ISK_ORANI,"
            " MIN_MIKTAR) VALUES (?, ?, ?, ?, ?)");
        // at(start, h, m) takes day offsets. This campaign runs from 20 days ago until 40 days
        // ahead.
        kmp.row(1, "KIŞ BAKIM KAMPANYASI", "Filtre ve bujilerde %10 ek indirim, stoklarla sınırlıdır.", 2, "",
            at(20, 0, 0), at(-40, 23, 59));
        kmp.row(2, "FREN GRUBU NET FİYAT", "Seçili fren ürünlerinde net fiyat kampanyası.", 1, "", at(5, 0, 0),
            at(-25, 23, 59));
        kmp.row(3, "A1 BAYİLERİNE ÖZEL", "A1 bayilerimize özel %5 ek indirim.", 2, "A1", at(10, 0, 0), at(-20, 23, 59));
        kmp.row(4, "YAZ KAMPANYASI", "Klima ve soğutma ürünlerinde indirim.", 2, "", at(200, 0, 0), at(120, 23, 59));
        kmp.row(5, "YENİ DÖNEM KAMPANYASI", "Yeni dönem fiyatları.", 2, "", at(-30, 0, 0), at(-60, 23, 59));
        // Picks a random subgroup from the list, then a random product in it. If that subgroup has
        // no products, any product index below n is used.
        auto pickFrom = [&](std::initializer_list<const char *> subs) {
            const std::vector<const char *> list(subs);
            const std::vector<int> &b = bucket(list[size_t(r.below(int(list.size())))]);
            return b.empty() ? r.below(n) : b[size_t(r.below(int(b.size())))];
        };
        for (int k = 0; k < std::max(10, n / 100); ++k)
            det.row(1, m_cat.product(pickFrom({"04.01", "04.02", "04.03", "04.04", "04.05", "05.01"})).code, 0.0, 10.0,
                0.0);
        for (int k = 0; k < std::max(10, n / 200); ++k) {
            const Product p = m_cat.product(pickFrom({"01.01", "01.02", "01.03", "01.06"}));
            // The brake campaign's net price is 78% of the list price, with the minimum order as
            // its minimum quantity.
            det.row(2, p.code, round2(p.price * 0.78), 0.0, double(p.minOrder));
        }
        for (int k = 0; k < std::max(5, n / 300); ++k)
            det.row(3, m_cat.product(m_cat.popularProduct(r)).code, 0.0, 5.0, 0.0);
        // Campaigns 4 and 5 get five items each; some may be dropped by OR IGNORE.
        for (int k = 0; k < 5; ++k) {
            det.row(4, m_cat.product(pickFrom({"07.01", "07.02", "07.03"})).code, 0.0, 12.0, 0.0);
            det.row(5, m_cat.product(m_cat.popularProduct(r)).code, 0.0, 8.0, 0.0);
        }
    }
    commit();
}

} // namespace Demo
