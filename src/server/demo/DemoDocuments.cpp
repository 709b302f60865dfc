/*
 * Writes the demo's order history and everything derived from it: web orders with their lines, the
 * ERP orders made from approved ones, invoices or dispatch notes for what was shipped, customer
 * ledger entries, e-document and point records, then payments, cheques, card payments, balance
 * requests on unshipped lines, and the dealers' baskets, watch lists, visits, searches and online
 * sessions. Each section draws from its own Random built from the seed and a Stream number.
 * Invoice totals collected per customer in the order pass feed the payment pass, and unshipped ERP
 * lines feed the balance requests. Rows go out through prepared Insert statements between begin()
 * and commit(), and document numbers come from nextNumber(), whose counters are written to
 * TBLEVRAKSERI at the end.
 */
#include "server/demo/DemoGenerator.h"

#include "server/demo/DemoSql.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace Demo {
namespace {

// Stream numbers passed to Random next to the seed; orders, payments and activity each get their
// own Random object, so the draws made in one section do not shift what another produces.
enum Stream : uint64_t { Orders = 40, Payments = 41, Activity = 42 };

// Shipping ways; the pass compares the pick with "KARGO" to decide whether a cargo firm and
// tracking number are written.
const char *const ShipWays[] = {"KARGO", "AMBAR", "ARAC", "GELAL", "OTOBUS", "KURYE"};
// The three empty entries let some orders carry no note at all.
const char *const OrderNotes[] = {"", "", "", "Acil gönderilmesi rica olunur.", "Faturayı şubeye kesiniz.",
    "Kargo ücreti alıcıya.", "Eksik ürün varsa muadili gönderilebilir.", "Sabah teslimat.",
    "Koli sayısını faturaya yazınız."};
const char *const Banks[] = {
    "ÖRNEK BANK A.Ş.", "DEMO KATILIM BANKASI", "ANADOLU ÖRNEK BANKASI", "TEST YATIRIM BANKASI"};
// Quick-search terms for TB_ARAMA, part numbers among them next to part names.
const char *const SearchWords[] = {"BALATA", "AMORTISOR", "YAG FILTRESI", "TRIGER", "DEBRIYAJ", "BUJI", "RADYATOR",
    "FAR", "SALINCAK", "ROTIL", "7701206343", "46837342", "HAVA FILTRESI", "DISK"};

// One order to write: customer is an index into m_customers, daysAgo counts back from the data's
// today, minute is the minute of the day.
struct Order
{
    int customer = 0;
    int daysAgo = 0;
    int minute = 0;
};

// An ERP order line that was not fully shipped, with the quantity still owed; a sample of these
// becomes balance-operation requests.
struct OpenLine
{
    int customer;
    std::string stock, order;
    double remaining;
};

} // namespace

// Must run after m_customers and m_cat are filled, because every order and activity row refers to
// them by index.
void Generator::documents()
{
    progress(64, "Siparişler ve belgeler yazılıyor");
    begin();
    Random r(m_opt.seed, Orders);
    const int customers = int(m_customers.size());

    // order dates, in time order so that order numbers grow with dates
    std::vector<Order> orders;
    // Customer 0 always gets 12 orders, the others 0 to 10 each, dated 2 to 365 days back between
    // 08:00 and 18:00.
    for (int k = 0; k < customers; ++k) {
        const int count = k == 0 ? 12 : r.range(0, 10);
        for (int i = 0; i < count; ++i)
            orders.push_back({k, r.range(2, 365), r.range(8 * 60, 18 * 60)});
    }
    // orders waiting for approval (today and yesterday), one of them the demo dealer's
    const int waiting = std::clamp(customers / 25, 6, 40);
    // Waiting orders are dated today or yesterday; their count is customers/25 kept within 6..40,
    // e.g. 500 customers give 20, 100 give 6, 2000 give 40.
    for (int i = 0; i < waiting; ++i)
        orders.push_back({i == 0 ? 0 : r.below(customers), r.range(0, 1), r.range(8 * 60, 17 * 60)});
    // Oldest day first, then by minute, so the row ids that become order numbers rise with the
    // date; stable_sort keeps same-minute orders in the order they were generated.
    std::stable_sort(orders.begin(), orders.end(), [](const Order &a, const Order &b) {
        return a.daysAgo != b.daysAgo ? a.daysAgo > b.daysAgo : a.minute < b.minute;
    });

    // Prepared once and reused for every order; terminal_no, CARICARPAN, SUBE_KODU and DEPO_KODU
    // are fixed in the SQL text.
    Insert sip(m_db,
        "INSERT INTO tb_siparis (cari_kodu, tarih, plasiyermi, plasiyer_kodu, terminal_no, gonderen_id,"
        " muhasebe_onay, kosul_kodu, ISNAKLIYE, siparis_not, brut_toplam, iskonto, kdv, genel_toplam, CARICARPAN,"
        " SUBE_KODU, DEPO_KODU, NAKLIYE_TUTAR, vade, kayit_carikodu, SEVKTIPI, SEVKFIRMA, kilitli, kilit_sifre,"
        " kilit_aciklama, kilit_kullanici, onaylanmis, onaylayan, onay_tarih, siparis_yanit, aktaran, entegre,"
        " entegre_no, HATAACK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '0', 0, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert det(m_db,
        "INSERT INTO tb_siparisdetay (siparis_no, sira, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat,"
        " isk1, isk2, isk3, isk4, isk5, isk6, kdv_orani, sp_not, stok_durum, DEPO_KODU, kayit_id, gonderen_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 20, '', ?, 0, ?, ?)");
    Insert mas(m_db,
        "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOD1, KOD2, ACIKLAMA,"
        " UPDATE_KODU, PLA_KODU, KOSULKODU, KDV_DAHILMI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM,"
        " FATKALEM_ADEDI, ODEMEGUNU, ODEMETARIHI, SIPARIS_TEST, KAYITYAPANKUL, KAYITTARIHI) VALUES (0, '6',"
        " ?, ?, ?, 2, ?, ?, ?, NULL, ?, ?, 'H', ?, ?, ?, ?, ?, ?, ?, ?, 'NETSIS', ?)");
    Insert tra(m_db,
        "INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU, DEPO_KODU,"
        " STHAR_TARIH, STHAR_TESTAR, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT,"
        " STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4,"
        " STRA_SATISK5, STRA_SATISK6, STHAR_ACIKLAMA, STHAR_CARIKOD, PLASIYER_KODU, KOSULKODU, EKALAN1,"
        " VADE_TARIHI, STHAR_ODEGUN, YEDEK17) VALUES (?, '6', ?, ?, 0, 0, ?, ?, ?, 'C', ?, ?, ?, ?, ?,"
        " 20, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert ek(m_db,
        "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4, ACIK8, ACIK9,"
        " ACIK10) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert fat(m_db,
        "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, KOD1,"
        " KOD2, ACIKLAMA, KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM,"
        " ODEMEGUNU, ODEMETARIHI, SIPARIS_NO, KAYITTARIHI) VALUES (0, ?, ?, ?, ?, ?, 'H', ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert har(m_db,
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
        " STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK,"
        " STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, STHAR_ODEGUN,"
        " STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU, STHAR_SIPNUM, STRA_SIPKONT, PLASIYER_KODU,"
        " IRSALIYE_NO, IRSALIYE_TARIH, S_YEDEK2) VALUES (?, ?, ?, ?, ?, ?, ?, 'H', ?, ?, ?, ?, 20, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, 'NORSEL')");
    Insert cah(m_db,
        "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC, ALACAK,"
        " PLASIYER_KODU, SUBE_KODU, KARGO_FIRMA, KARGO_TAKIPNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
    Insert ebelge(
        m_db, "INSERT OR IGNORE INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID, TARIH) VALUES (?, ?, ?, ?, ?)");
    Insert puan(m_db, "INSERT INTO TB_PUAN (CARI_KOD, TARIH, BELGE_NO, ACIKLAMA, PUAN) VALUES (?, ?, ?, ?, ?)");
    Insert temp(m_db, "INSERT INTO tb_siparis_temp (siparis_no, stok_kodu, miktar) VALUES (?, ?, ?)");

    // Sum of invoices minus returns per customer, indexed like m_customers; the payment pass pays
    // a share of it.
    std::vector<double> debit(size_t(customers), 0.0);
    std::vector<OpenLine> openLines;
    qint64 orderCount = 0, invoiceCount = 0;
    // Counts locked waiting orders, so that at most one order ends up locked.
    int lockedWaiting = 0;
    const std::string support = DemoData::Users::Support;

    for (size_t oi = 0; oi < orders.size(); ++oi) {
        // Progress moves from 64 to 73 across the orders, updated every 2000 orders: at the
        // halfway point it reports 64 + 4 = 68.
        if (oi % 2000 == 0)
            progress(64 + int(9.0 * double(oi) / double(orders.size())), "Siparişler ve belgeler yazılıyor");
        const Order &o = orders[oi];
        const Customer &c = m_customers[size_t(o.customer)];
        // In 40% of orders the customer's salesman is the sender, which fills plasiyermi,
        // plasiyer_kodu, gonderen_id and the detail lines' ids.
        const bool bySalesman = r.chance(0.4);
        const std::string when = at(o.daysAgo, o.minute / 60, o.minute % 60, r.range(0, 59));
        const int lineCount = r.range(1, 8);
        std::vector<Line> lines;
        std::set<int> used;
        // Repeated products are skipped, so an order has between 1 and lineCount lines; the first
        // draw always gets in.
        for (int l = 0; l < lineCount; ++l) {
            const int pi = m_cat.popularProduct(r);
            if (!used.insert(pi).second)
                continue;
            const Product p = m_cat.product(pi);
            // Quantity is whole packs: max(1, minOrder) times 1..4, e.g. minOrder 6 gives 6, 12,
            // 18 or 24.
            lines.push_back(priceLine(c, pi, double(std::max(1, p.minOrder) * r.range(1, 4)), r));
        }
        double gross = 0, net = 0;
        for (const Line &l : lines) {
            gross += l.qty * l.gross;
            net += l.qty * l.net;
        }
        // Totals are rounded once from the line sums; VAT is 20% of net, e.g. net 250.00 gives VAT
        // 50.00 and total 300.00, and the discount column is gross minus net.
        gross = round2(gross);
        net = round2(net);
        const double vat = round2(net * 0.2);
        const double total = round2(net + vat);

        // Only orders at least two days old are decided: 94% "E" (approved and sent to the ERP),
        // 4% "S" (cancelled), 2% "X" (transfer failed with an error text); younger orders stay "H"
        // and wait.
        std::string state = "H";
        if (o.daysAgo >= 2) {
            const int k = r.weighted({94, 4, 2});
            state = k == 0 ? "E" : k == 1 ? "S" : "X";
        }
        // Only waiting orders qualify, and never customer 0's, so its demo waiting order stays
        // open for approval.
        const bool locked = state == "H" && lockedWaiting == 0 && o.customer != 0;
        if (locked)
            ++lockedWaiting;
        const std::string way = r.pick(ShipWays);
        const std::string note = r.pick(OrderNotes);
        // Decided orders count as approved at 09:xx the day after ordering, held at today so the
        // date never lies ahead.
        const std::string approved = state == "H" ? std::string() : at(std::max(0, o.daysAgo - 1), 9, r.range(0, 59));
        // Only "E" orders take an ERP number, so cancelled or failed orders use up no number in
        // series "6"/"A".
        const std::string erpNo = state == "E" ? nextNumber("6", "A") : std::string();
        const std::string sender = bySalesman ? c.salesman : c.code;
        sip.row(c.code, when, bySalesman ? "E" : "H", bySalesman ? c.salesman : std::string(), sender,
            state == "H" ? "H" : "E", c.condition, r.chance(0.2) ? 1 : 0, note, gross, round2(gross - net), vat, total,
            0.0, c.termDays, c.code, r.chance(0.3) ? "BVAR" : "", way, locked ? "E" : "H", locked ? "4321" : "",
            locked ? "Müşteri ödeme teyidi bekleniyor." : "", locked ? support : std::string(), state,
            state == "H" ? std::string() : support,
            approved.empty() ? std::optional<std::string>() : std::optional<std::string>(approved),
            state == "E"       ? "Siparişiniz onaylanmıştır."
                : state == "S" ? "Müşteri talebiyle iptal edildi."
                               : "",
            state == "E" ? support : std::string(), state == "E" ? "E" : "H", erpNo,
            state == "X" ? (r.chance(0.5) ? "Cari hesap risk limiti aşıldı, belge kaydedilemedi."
                                          : "Stok kartı ERP'de pasif durumda, sipariş aktarılamadı.")
                         : "");
        // The new row id is the order number that the detail lines, the ERP order and the
        // pending-quantity rows refer to.
        const long long orderNo = sip.lastRowId();
        ++orderCount;
        int sira = 0;
        for (const Line &l : lines) {
            const Product p = m_cat.product(l.product);
            det.row(orderNo, ++sira, c.code, p.code, l.qty, l.gross, l.net, l.isk[0], l.isk[1], l.isk[2], l.isk[3],
                l.isk[4], l.isk[5], r.chance(0.7) ? "1VAR" : "2KRT", sender, sender);
        }
        // Only orders that reached the ERP go on to ERP rows, shipments and invoices.
        if (state != "E")
            continue;

        // the ERP order and what was shipped and invoiced from it
        const std::string erpDate = at(std::max(0, o.daysAgo - 1), 10, r.range(0, 59));
        const int term = c.termDays;
        // KOD1 is the region number plus one, written with two digits: region 4 gives "05", region
        // 11 gives "12".
        mas.row(erpNo, c.code, erpDate,
            c.region + 1 < 10 ? "0" + std::to_string(c.region + 1) : std::to_string(c.region + 1), c.salesman,
            std::to_string(orderNo), c.salesman, c.condition, gross, round2(gross - net), vat, total, int(lines.size()),
            term, day(o.daysAgo - 1 - term), day(o.daysAgo - 3), erpDate);
        ek.row("6", erpNo, c.code, note, "B2B", bySalesman ? c.salesman : "BAYİ", way, "", "", "");
        // Orders more than three days old are invoiced; younger ones that shipped get only a
        // dispatch note.
        const bool invoiced = o.daysAgo > 3;
        std::vector<double> shipped(lines.size(), 0.0);
        int lineNo = 0;
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line &l = lines[li];
            const Product p = m_cat.product(l.product);
            double delivered = l.qty;
            // Orders up to 10 days old ship partly half the time: either nothing, or half the
            // ordered packs rounded down, e.g. minOrder 4, qty 12 gives 3 packs, half is 1, so 4
            // are delivered; qty 4 gives 0.
            if (o.daysAgo <= 10 && r.chance(0.5))
                delivered =
                    r.chance(0.5) ? 0.0 : double(std::max(1, p.minOrder) * (int(l.qty) / std::max(1, p.minOrder) / 2));
            shipped[li] = delivered;
            const bool open = delivered < l.qty;
            ++lineNo;
            tra.row(erpNo, p.code, lineNo, erpDate, day(o.daysAgo - 3), open ? "H" : "K", l.qty, l.qty, delivered,
                l.gross, l.net, l.isk[0] / 100000.0, l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5], c.code, c.code,
                c.salesman, c.condition, r.chance(0.1) ? "Şubeye gönderilecek" : "", day(o.daysAgo - 1 - term), term,
                open ? std::optional<std::string>()
                     : std::optional<std::string>(at(std::max(0, o.daysAgo - 3), 17, 0)));
            // The unshipped rest is kept for the balance requests and also written to
            // tb_siparis_temp under the web order number.
            if (open) {
                openLines.push_back({o.customer, p.code, erpNo, l.qty - delivered});
                temp.row(orderNo, p.code, l.qty - delivered);
            }
        }
        double shippedNet = 0, shippedGross = 0;
        int shippedLines = 0;
        for (size_t li = 0; li < lines.size(); ++li) {
            if (shipped[li] <= 0)
                continue;
            shippedNet += shipped[li] * lines[li].net;
            shippedGross += shipped[li] * lines[li].gross;
            ++shippedLines;
        }
        // With nothing shipped there is no invoice or dispatch note, so no ledger, e-document or
        // points rows follow.
        if (shippedLines == 0)
            continue;
        shippedNet = round2(shippedNet);
        shippedGross = round2(shippedGross);
        const double docVat = round2(shippedNet * 0.2);
        const double docTotal = round2(shippedNet + docVat);
        // Invoices are dated two days after the order, dispatch notes one day after, held at
        // today: an order 3 days old gets a dispatch note dated 2 days ago.
        const int docDay = std::max(0, o.daysAgo - (invoiced ? 2 : 1));
        const std::string kind = invoiced ? "1" : "3";
        // Invoices use kind "1", series "F"; dispatch notes kind "3", series "I"; the stock
        // movements carry the same kind and number.
        const std::string docNo = nextNumber(kind.c_str(), invoiced ? "F" : "I");
        fat.row(kind, docNo, c.code, day(docDay), 2, "B2B", c.salesman, invoiced ? "Satış faturası" : "Sevk irsaliyesi",
            c.condition, c.salesman, shippedLines, shippedGross, round2(shippedGross - shippedNet), docVat, docTotal,
            term, day(docDay - term), erpNo, at(docDay, 16, r.range(0, 59)));
        int sira2 = 0;
        for (size_t li = 0; li < lines.size(); ++li) {
            if (shipped[li] <= 0)
                continue;
            const Line &l = lines[li];
            const Product p = m_cat.product(l.product);
            ++sira2;
            har.row(p.code, docNo, sira2, day(docDay), kind, "C", invoiced ? "F" : "I", shipped[li], shipped[li],
                l.gross, l.net, l.isk[0] / 100000.0, l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5], term, c.code,
                c.code, erpNo, int(li + 1), c.salesman,
                invoiced ? std::optional<std::string>() : std::optional<std::string>(docNo),
                invoiced ? std::optional<std::string>() : std::optional<std::string>(day(docDay)));
        }
        // A 12-digit zero-padded number drawn for every shipped order; it is written only for
        // cargo invoices and for dispatch notes.
        char tracking[24];
        std::snprintf(tracking, sizeof tracking, "%012lld", static_cast<long long>(r.next() % 1000000000000ull));
        if (invoiced) {
            ++invoiceCount;
            cah.row(c.code, day(docDay), day(docDay - term), docNo, "Satış Faturası", "B", docTotal, 0.0, c.salesman,
                way == "KARGO" ? "KARGO" : "", way == "KARGO" ? tracking : "");
            // Only invoices add to the customer's debt; dispatch notes leave it unchanged.
            debit[size_t(o.customer)] += docTotal;
            // Companies get an e-invoice, other customers an e-archive invoice; OR IGNORE drops
            // the row if it breaks a constraint of TB_EBELGE.
            ebelge.row(docNo, c.code, c.company ? "EFATURA" : "EARSIV", uuid(r), day(docDay));
            // One point per full 100 of shipped net amount, e.g. 1234.56 gives 12.
            puan.row(c.code, day(docDay), docNo, "Fatura puanı", std::floor(shippedNet / 100.0));
            // now and then part of it comes back
            if (r.chance(0.03)) {
                const Line &l = lines.front();
                const Product p = m_cat.product(l.product);
                const std::string retNo = nextNumber("2", "R");
                // The return falls 1 to 20 days after the invoice but never after today, and takes
                // back one unit of the first line at its net price.
                const int retDay = std::max(0, docDay - r.range(1, 20));
                const double retNet = round2(l.net), retVat = round2(retNet * 0.2);
                fat.row("2", retNo, c.code, day(retDay), 4, "IADE", c.salesman, "İade faturası", c.condition,
                    c.salesman, 1, round2(l.gross), round2(l.gross - l.net), retVat, round2(retNet + retVat), 0,
                    day(retDay), std::string(), at(retDay, 15, 0));
                har.row(p.code, retNo, 1, day(retDay), "2", "G", "F", 1.0, 1.0, l.gross, l.net, l.isk[0] / 100000.0,
                    l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5], 0, c.code, c.code, std::string(), 1, c.salesman,
                    std::optional<std::string>(), std::optional<std::string>());
                cah.row(c.code, day(retDay), day(retDay), retNo, "İade Faturası", "C", 0.0, round2(retNet + retVat),
                    c.salesman, "", "");
                // The return's total is a credit, so it also lowers the amount the payment pass
                // counts as owed.
                debit[size_t(o.customer)] -= round2(retNet + retVat);
            }
        } else {
            // The dispatch note's extra row holds the shipping way, cargo firm, tracking number
            // and a count of 1 to 6 packages.
            ek.row("3", docNo, c.code, "", "", "", way, way == "KARGO" ? "KARGO" : way, tracking,
                std::to_string(r.range(1, 6)) + " KOLİ");
            ebelge.row(docNo, c.code, "EIRSALIYE", uuid(r), day(docDay));
        }
    }
    m_summary.orders = orderCount;
    m_summary.invoices = invoiceCount;

    // payments: each customer paid most of what was invoiced
    progress(73, "Tahsilatlar yazılıyor");
    Insert cek(m_db,
        "INSERT INTO TB_CEKSENET (CARI_KOD, EVRAK_TIPI, EVRAKNO, SERINO, VADETARIH, ASIL_BORCLU, TUTAR,"
        " EVRAK_BILGI, CIRO_TARIH, CIRO_ISIM, DURUM, GIRIS_TARIHI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert pos(m_db,
        "INSERT INTO TB_SANALPOS (ODEMENO, CARI_KOD, PLASIYER_KODU, ISLEMTARIHI, BANKAADI, TAKSITSAYISI,"
        " KARTUZERINDEKIISIM, KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, IS3D, BILDIRILDI) VALUES"
        " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
    Insert istek(m_db,
        "INSERT INTO TB_ODEMEISTEK (CARI_KOD, PLASIYERMI, PLASIYER_KODU, TERMINAL_NO, TUMU, SIPARIS_NOT,"
        " GONDEREN_ID, TUTAR, DURUM, KAYIT_ZAMANI) VALUES (?, 'H', '', 1, 0, 'DIREK POS', ?, ?, 'O', ?)");
    // Days back to January 1 of the data's year: on January 1 it is 0, on March 1 of a non-leap
    // year 59, so the carried-over balance is dated at the year's start.
    const int daysThisYear = m_today.dayOfYear() - 1;
    for (int k = 0; k < customers; ++k) {
        const Customer &c = m_customers[size_t(k)];
        Random pr(m_opt.seed, Payments, uint64_t(k));
        const double opening = round2(pr.real(0, 25000));
        cah.row(c.code, day(daysThisYear), day(daysThisYear), "DEVİR", "Devir bakiyesi", "A", opening, 0.0, c.salesman,
            "", "");
        // What the customer owes is the year's opening balance plus its invoices minus returns;
        // 55% to 97% of it is paid, so every customer keeps some open debt.
        const double owed = debit[size_t(k)] + opening;
        double toPay = round2(owed * pr.real(0.55, 0.97));
        const int payments = pr.range(2, 8);
        // Stops early once 1 or less remains, so there may be fewer payment rows than drawn.
        for (int i = 0; i < payments && toPay > 1; ++i) {
            // Each payment but the last takes 15% to 50% of what remains and the last pays all of
            // it: 1000 over three payments could go 300, 350, 350.
            const double amount = i == payments - 1 ? toPay : round2(toPay * pr.real(0.15, 0.5));
            toPay = round2(toPay - amount);
            const int d = pr.range(0, 330);
            const int kind = pr.weighted({15, 25, 10, 35, 15});
            static const char *kinds[] = {"D", "E", "F", "G", "H"};
            static const char *texts[] = {
                "Nakit tahsilat", "Çek girişi", "Senet girişi", "Havale / EFT", "Kredi kartı tahsilatı"};
            char docNo[24];
            // The number is the customer index times ten plus the payment index; at most 8
            // payments keep it unique, e.g. customer 12, payment 3 gives "T000123".
            std::snprintf(docNo, sizeof docNo, "T%06d", k * 10 + i);
            cah.row(c.code, day(d), day(d), docNo, texts[kind], kinds[kind], 0.0, amount, c.salesman, "", "");
            // Cheques and promissory notes also get a TB_CEKSENET row due 30 to 150 days after the
            // payment; the status is "P" when that date is today or later and "T" when it has
            // passed.
            if (kind == 1 || kind == 2) {
                const int due = d - pr.range(30, 150);
                char no[16];
                std::snprintf(no, sizeof no, "%07d", pr.range(1000000, 9999999));
                cek.row(c.code, kind == 1 ? "ÇEK" : "SENET", no, kind == 1 ? std::to_string(pr.range(100, 999)) : "",
                    day(due), c.name, amount, kind == 1 ? pr.pick(Banks) : "", std::optional<std::string>(),
                    std::optional<std::string>(), due <= 0 ? "P" : "T", day(d));
            } else if (kind == 4) {
                // 1 to 5 instalments, a single one in half the cases; the card amount grows by
                // 1.5% per instalment, e.g. 1000 in 3 instalments gives 1045.
                const int installments = pr.weighted({50, 10, 15, 10, 15}) + 1;
                char card[24];
                std::snprintf(card, sizeof card, "5%05d******%04d", pr.range(10000, 99999), pr.range(1000, 9999));
                char ip[24];
                std::snprintf(ip, sizeof ip, "85.%d.%d.%d", pr.range(96, 111), pr.range(0, 255), pr.range(1, 254));
                // The payment request is written first so that its row id can serve as the card
                // payment's ODEMENO.
                istek.row(c.code, c.code, amount, at(d, 11, 0));
                // The name on the card is the customer name up to its first space; payments from
                // today or yesterday stay unannounced (BILDIRILDI 0).
                pos.row(istek.lastRowId(), c.code, c.salesman, at(d, 11, pr.range(1, 59)), pr.pick(Banks), installments,
                    c.name.substr(0, c.name.find(' ')), card, std::to_string(pr.range(100000, 999999)), ip, amount,
                    round2(amount * (1 + 0.015 * installments)), d <= 1 ? 0 : 1);
            }
        }
    }
    // the demo dealer has a cheque due today
    cek.row(DemoData::Users::Dealer, "ÇEK", "7700123", "221", day(0), m_customers[0].name, 15750.0, Banks[0],
        std::optional<std::string>(), std::optional<std::string>(), "P", day(45));

    // balance-operation requests on open ERP order lines
    {
        Insert islem(m_db,
            "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar,"
            " islem, durum, ACIKLAMA, KAYITID, TERMINALNO, kapatan_kullanici, kapatma_tarihi) VALUES"
            " (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
        // About one open line in fifty, at least 3 but never more than exist: 400 open lines give
        // 8, 10 give 3, 2 give 2, and none give no rows.
        const int wanted = std::min(int(openLines.size()), std::max(3, int(openLines.size()) / 50));
        for (int i = 0; i < wanted; ++i) {
            // Lines are drawn with replacement, so the same open line can get more than one
            // request.
            const OpenLine &ol = openLines[size_t(r.below(int(openLines.size())))];
            const Customer &c = m_customers[size_t(ol.customer)];
            // Every fifth request is closed by sales support today at 09:30; the rest stay open.
            const bool closed = i % 5 == 4;
            const bool cancel = r.chance(0.5);
            islem.row(c.code, day(r.range(0, 3)), ol.stock, ol.order, ol.remaining, cancel ? "IPTAL" : "SEVK",
                closed ? "K" : "A", cancel ? "Müşteri artık istemiyor." : "Stoktan sevk edilsin.", c.code,
                closed ? std::optional<std::string>(support) : std::nullopt,
                closed ? std::optional<std::string>(at(0, 9, 30)) : std::nullopt);
        }
    }

    // baskets, watch lists, collections, visits, searches, connected users
    progress(76, "Sepetler ve ziyaretler yazılıyor");
    Random a(m_opt.seed, Activity);
    Insert sepet(m_db,
        "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no,"
        " cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay, kayit_zamani) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, ?, ?)");
    Insert takip(m_db,
        "INSERT INTO tb_stoktakiplistesi (CARI_KODU, STOK_KODU, MIKTAR, onay, KAYIT_ZAMANI) VALUES (?, ?, ?, 0, ?)");
    Insert tahsilat(m_db,
        "INSERT INTO TB_TAHSILATLISTESI (TL_CARIKOD, TL_TARIH, TL_TAHSILATSEKLI, TL_VADE, TL_MIKTAR,"
        " TL_NOT, TL_KAYDEDEN) VALUES (?, ?, ?, ?, ?, ?, ?)");
    Insert ziyaret(m_db,
        "INSERT OR IGNORE INTO TB_ZIYARET (cari_kod, tarih, giristarih, cikistarih, notlar, PLASIYER_KODU)"
        " VALUES (?, ?, ?, ?, ?, ?)");
    Insert arama(
        m_db, "INSERT INTO TB_ARAMA (KULLID, TERMINALNO, KISIT1, SONUC, AKTIFSURE, ZAMANI) VALUES (?, ?, ?, ?, ?, ?)");
    const char *collectKinds[] = {"Nakit", "Çek", "Senet", "Havale", "K.Kartı", "Taksitli K.Kartı", "Virman"};
    const char *visitNotes[] = {"Yeni kampanya anlatıldı.", "Tahsilat yapıldı.", "Stok durumu görüşüldü.",
        "Sipariş alındı.", "İade talebi konuşuldu."};
    for (int k = 0; k < customers; ++k) {
        const Customer &c = m_customers[size_t(k)];
        // Customer 0 always has a three-product basket filled by the dealer itself; other
        // customers get one 5% of the time, filled by their salesman in 40% of those.
        if (k == 0 || a.chance(0.05)) {
            const int lines = k == 0 ? 3 : a.range(1, 5);
            const bool salesman = k != 0 && a.chance(0.4);
            std::set<int> used;
            for (int l = 0; l < lines; ++l) {
                const int pi = m_cat.popularProduct(a);
                if (!used.insert(pi).second)
                    continue;
                const Product p = m_cat.product(pi);
                sepet.row(c.code, p.code, double(std::max(1, p.minOrder) * a.range(1, 3)), salesman ? "E" : "H",
                    salesman ? c.salesman : std::string(), salesman && a.chance(0.3) ? 3.0 : 0.0,
                    salesman ? c.salesman : c.code, l == 0 && a.chance(0.3) ? "Acil" : "", a.chance(0.9) ? 1 : 0,
                    at(a.range(0, 5), a.range(8, 18), a.range(0, 59)));
            }
        }
        if (k == 0 || a.chance(0.05)) {
            std::set<int> used;
            const int items = a.range(1, 4);
            for (int l = 0; l < items; ++l) {
                const int pi = m_cat.popularProduct(a);
                if (used.insert(pi).second)
                    takip.row(c.code, m_cat.product(pi).code, double(a.range(1, 10)), at(a.range(1, 40), 10, 0));
            }
        }
        if (a.chance(0.3)) {
            const int kind = a.below(7);
            // The collection due date lies 0 to 90 days ahead, since day() gets a negative
            // days-back count.
            tahsilat.row(c.code, day(a.range(0, 30)), collectKinds[kind], day(-a.range(0, 90)),
                round2(a.real(500, 30000)), kind == 1 ? "Çek bankaya verilecek" : "", c.salesman);
        }
        if (a.chance(0.25)) {
            const int d = a.range(0, 30);
            ziyaret.row(c.code, day(d), at(d, a.range(9, 16), a.range(0, 59)), at(d, 17, a.range(0, 59)),
                a.pick(visitNotes), c.salesman);
        }
        if (k == 0 || a.chance(0.2)) {
            const int searches = a.range(1, 6);
            for (int s = 0; s < searches; ++s) {
                const std::string word = a.pick(SearchWords);
                // Searches are logged 70% under the customer's code, otherwise under its
                // salesman's.
                arama.row(a.chance(0.7) ? c.code : c.salesman, 1, "[Hızlı Arama]->{" + word + "} ", a.range(0, 300),
                    double(a.range(1, 90)), at(a.range(0, 30), a.range(8, 19), a.range(0, 59)));
            }
        }
    }
    {
        Insert online(m_db,
            "INSERT INTO TB_ONLINE (CARI_KOD, COMPANY, UIP, UTERM, UVERSIYON, UTIME, SORGU_SAYISI,"
            " AKTIF_SURE) VALUES (?, 'Norsel', ?, 1, '1.0.0.1', ?, ?, ?)");
        // Up to 12 sessions for randomly chosen customers, so one customer may appear twice; all
        // are dated today.
        for (int i = 0; i < std::min(customers, 12); ++i) {
            const Customer &c = m_customers[size_t(a.below(customers))];
            char ip[24];
            std::snprintf(ip, sizeof ip, "88.%d.%d.%d", a.range(224, 255), a.range(0, 255), a.range(1, 254));
            online.row(c.code, ip, at(0, a.range(8, 12), a.range(0, 59)), a.range(1, 80), double(a.range(5, 240)));
        }
        Insert iade(m_db,
            "INSERT INTO TB_IADEISTEK (CARI_KOD, ROLE, KULLID, KULLISIM, PLASIYERMI, DURUM, KAYIT_ZAMANI)"
            " VALUES (?, 'BAYI', '1', ?, 0, ?, ?)");
        // The demo dealer gets two return requests, one 40 days back with status "K" and one 3
        // days back with status "A".
        iade.row(DemoData::Users::Dealer, m_customers[0].name, "K", at(40, 11, 0));
        iade.row(DemoData::Users::Dealer, m_customers[0].name, "A", at(3, 15, 20));
    }

    // where the document numbering stands
    Insert seri(m_db, "INSERT INTO TBLEVRAKSERI (SUBE_KODU, BELGE_TIPI, SERI, SON_NUMARA) VALUES (0, ?, ?, ?)");
    // Records the last number per kind and series held by nextNumber's counters; keys have the
    // form "kind/series".
    for (const char *kind : {"1", "2", "3", "6", "7"}) {
        bool any = false;
        for (const auto &[key, last] : m_series) {
            // rfind at position 0 tests whether the key starts with "kind/", so "1/" does not also
            // match keys of other kinds.
            if (key.rfind(std::string(kind) + "/", 0) == 0) {
                seri.row(kind, key.substr(key.find('/') + 1), last);
                any = true;
            }
        }
        // A kind that issued no number still gets series "A" with last number 0.
        if (!any)
            seri.row(kind, "A", 0LL);
    }
    // Ends the write that begin() opened at the top, covering every row written above.
    commit();
}

} // namespace Demo
