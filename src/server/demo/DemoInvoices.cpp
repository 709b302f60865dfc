#include "server/demo/DemoGenerator.h"

#include "server/demo/DemoSql.h"

#include <functional>
#include <set>
#include <vector>

namespace Demo {

namespace {

enum Stream : uint64_t { Invoices = 60, Behind = 61 };

// A sales movement of the account history that has no ERP document.
struct Movement
{
    std::string cari, date, due, no, salesman, condition;
    double amount = 0;
};

std::string column(sqlite3_stmt *st, int i)
{
    const unsigned char *t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char *>(t) : std::string();
}

// Read in two passes (the indexes come after the bulk load).
std::vector<Movement> movementsWithoutDocument(sqlite3 *db)
{
    const auto each = [db](const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            sqlFailure(db, "movements without documents");
        while (sqlite3_step(st) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
    };
    std::set<std::pair<std::string, std::string>> documents;
    each("SELECT FATIRS_NO, CARI_KODU FROM TBLFATUIRS",
        [&documents](sqlite3_stmt *st) { documents.emplace(column(st, 0), column(st, 1)); });
    std::vector<Movement> found;
    each("SELECT H.CARI_KOD, H.TARIH, H.VADE_TARIHI, H.BELGE_NO, IFNULL(H.PLASIYER_KODU, ''),"
         " IFNULL(C.KOSUL_KODU, ''), H.BORC FROM tblcahar H JOIN tb_carisabit C ON C.CARI_KOD = H.CARI_KOD"
         " WHERE H.HAREKET_TURU = 'B' AND H.BORC > 0 ORDER BY H.INCKEYNO",
        [&documents, &found](sqlite3_stmt *st) {
            if (!documents.count({column(st, 3), column(st, 0)}))
                found.push_back({column(st, 0), column(st, 1), column(st, 2), column(st, 3), column(st, 4),
                    column(st, 5), sqlite3_column_double(st, 6)});
        });
    return found;
}

} // namespace

// Documents of the demo dealer for the invoice window, beside the ones the
// order history made (sales invoices, all with an electronic form, and
// delivery notes): a sales invoice on paper (no electronic form) with a
// general discount and its extra fields, a purchase invoice (used cores
// bought back from the dealer, with the dealer's e-invoice) and a delivery
// note of PLS01 waiting to be invoiced. Each has its lines and, for the
// invoices, its account movement. Then the invoices behind the sales
// movements of the account history that have none, and the ledger's
// documents (DemoRelations.cpp) the branch of their lines.
void Generator::invoices()
{
    begin();
    const Customer &c = m_customers.front();
    Random r(m_opt.seed, Invoices);

    Insert fat(m_db,
        "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, KOD1, KOD2,"
        " ACIKLAMA, KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, GEN_ISK1T, GEN_ISK1O, FAT_ALTM1, KDV,"
        " GENELTOPLAM, ODEMEGUNU, ODEMETARIHI, KAYITTARIHI) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?)");
    Insert har(m_db,
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
        " STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2,"
        " STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, STHAR_ODEGUN, STHAR_ACIKLAMA, STHAR_CARIKOD,"
        " SUBE_KODU, DEPO_KODU, PLASIYER_KODU, IRSALIYE_NO, IRSALIYE_TARIH, S_YEDEK2) VALUES (?, ?, ?, ?, ?, ?, ?,"
        " 'H', ?, ?, ?, ?, 20, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 'NORSEL')");
    Insert ek(m_db,
        "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4) VALUES"
        " (0, ?, ?, ?, ?, ?, ?, ?)");
    Insert cah(m_db,
        "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC, ALACAK,"
        " PLASIYER_KODU, SUBE_KODU, KARGO_FIRMA, KARGO_TAKIPNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '')");
    Insert ebelge(m_db, "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID, TARIH) VALUES (?, ?, ?, ?, ?)");
    Insert seri(
        m_db, "INSERT OR REPLACE INTO TBLEVRAKSERI (SUBE_KODU, BELGE_TIPI, SERI, SON_NUMARA) VALUES (0, ?, ?, ?)");

    struct Doc
    {
        const char *kind, *series, *gckod, *bgtip;
        int tipi, daysAgo, lines;
        double generalDiscount; // percent
        const char *text;
    };
    const Doc docs[] = {{"1", "K", "C", "F", 2, 6, 5, 2.0, "Satış faturası (kağıt)"},
        {"2", "A", "G", "F", 2, 9, 2, 0.0, "Alış faturası - eski parça"},
        {"3", "S", "C", "I", 2, 1, 3, 0.0, "Sevk irsaliyesi"}};
    for (const Doc &d : docs) {
        const std::string no = nextNumber(d.kind, d.series);
        const std::string date = day(d.daysAgo);
        std::vector<Line> lines;
        for (int l = 0; l < d.lines; ++l)
            lines.push_back(priceLine(c, 20 + l * 7 + (d.kind[0] - '0') * 3, double(r.range(1, 6)), r));
        double gross = 0, net = 0;
        for (const Line &l : lines) {
            gross += l.qty * l.gross;
            net += l.qty * l.net;
        }
        gross = round2(gross);
        net = round2(net);
        const double general = round2(net * d.generalDiscount / 100.0);
        const double freight = d.kind[0] == '1' ? 45.0 : 0.0;
        const double vat = round2((net - general + freight) * 0.2);
        const double total = round2(net - general + freight + vat);
        const bool invoice = d.bgtip[0] == 'F';
        fat.row(d.kind, no, c.code, date, d.tipi, "H", "B2B", d.kind[0] == '2' ? "ESKİ" : "", d.text, c.condition,
            c.salesman, int(lines.size()), gross, round2(gross - net), general, d.generalDiscount, freight, vat, total,
            c.termDays, day(d.daysAgo - c.termDays), at(d.daysAgo, 15, r.range(0, 59)));
        int sira = 0;
        for (const Line &l : lines) {
            const Product p = m_cat.product(l.product);
            har.row(p.code, no, ++sira, date, d.kind, d.gckod, d.bgtip, l.qty, l.qty, l.gross, l.net,
                l.isk[0] / 100000.0, l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5], c.termDays, c.code, c.code,
                c.salesman, invoice ? std::optional<std::string>() : std::optional<std::string>(no),
                invoice ? std::optional<std::string>() : std::optional<std::string>(date));
        }
        if (d.kind[0] == '1') {
            ek.row(d.kind, no, c.code, "3 KOLİ", "KARGO", "H", "NORMAL SEVKİYAT");
            cah.row(c.code, date, day(d.daysAgo - c.termDays), no, "Satış Faturası", "B", total, 0.0, c.salesman);
        } else if (d.kind[0] == '2') {
            cah.row(c.code, date, date, no, "Alış Faturası", "C", 0.0, total, c.salesman);
            ebelge.row(no, c.code, "EFATURA", uuid(r), date);
        } else {
            ek.row(d.kind, no, c.code, "2 KOLİ", "KARGO", "E", "ACİL SEVKİYAT");
            ebelge.row(no, c.code, "EIRSALIYE", uuid(r), date);
        }
        seri.row(d.kind, d.series, m_series[std::string(d.kind) + "/" + d.series]);
    }

    // The account history's older sales (last year, the late payers) get the
    // invoice behind each movement: one to three lines whose total with VAT is
    // the movement's amount.
    Random b(m_opt.seed, Behind);
    for (const Movement &m : movementsWithoutDocument(m_db)) {
        const int count = b.range(1, 3);
        const double targetNet = round2(m.amount / 1.2);
        double gross = 0, net = 0, left = targetNet;
        std::vector<Line> lines;
        for (int l = 0; l < count; ++l) {
            Line line;
            line.product = m_cat.popularProduct(b);
            line.qty = double(b.range(1, 4));
            const double share = l == count - 1 ? left : round2(targetNet * b.real(0.2, 0.5));
            left = round2(left - share);
            line.isk[0] = double(b.range(2, 7) * 5);
            line.net = round2(share / line.qty);
            line.gross = round2(line.net / (1 - line.isk[0] / 100.0));
            gross += line.qty * line.gross;
            net += line.qty * line.net;
            lines.push_back(line);
        }
        gross = round2(gross);
        net = round2(net);
        fat.row("1", m.no, m.cari, m.date, 2, "H", "B2B", "", "Satış faturası", m.condition, m.salesman,
            int(lines.size()), gross, round2(gross - net), 0.0, 0.0, 0.0, round2(m.amount - net), m.amount, 30, m.due,
            m.date);
        int sira = 0;
        for (const Line &l : lines)
            har.row(m_cat.product(l.product).code, m.no, ++sira, m.date, "1", "C", "F", l.qty, l.qty, l.gross, l.net,
                l.isk[0] / 100000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 30, m.cari, m.cari, m.salesman,
                std::optional<std::string>(), std::optional<std::string>());
    }

    // The ledger's documents take the branch their lines were booked in. The
    // table's indexes come after the bulk load: the lines' branches are
    // gathered once into an indexed table instead of scanning every line for
    // every document.
    exec(m_db,
        "CREATE TEMP TABLE doc_branch AS SELECT DISTINCT FISNO, STHAR_FTIRSIP, SUBE_KODU FROM TBLSTHAR;"
        " CREATE INDEX temp.IX_DOC_BRANCH ON doc_branch (FISNO, STHAR_FTIRSIP, SUBE_KODU);"
        " UPDATE TBLFATUIRS SET SUBE_KODU = (SELECT MIN(B.SUBE_KODU) FROM temp.doc_branch B"
        " WHERE B.FISNO = TBLFATUIRS.FATIRS_NO AND B.STHAR_FTIRSIP = TBLFATUIRS.FTIRSIP)"
        " WHERE NOT EXISTS (SELECT 1 FROM temp.doc_branch B WHERE B.FISNO = TBLFATUIRS.FATIRS_NO"
        " AND B.STHAR_FTIRSIP = TBLFATUIRS.FTIRSIP AND B.SUBE_KODU = TBLFATUIRS.SUBE_KODU)"
        " AND EXISTS (SELECT 1 FROM temp.doc_branch B WHERE B.FISNO = TBLFATUIRS.FATIRS_NO"
        " AND B.STHAR_FTIRSIP = TBLFATUIRS.FTIRSIP);"
        " DROP TABLE temp.doc_branch;");
    commit();
}

} // namespace Demo
