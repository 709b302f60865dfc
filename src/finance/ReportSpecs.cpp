/*
 * Builds the FinanceReportPage::Spec for each finance report grid: its columns, footer totals,
 * period controls, button and run callbacks. Each run callback executes a stored procedure through
 * Db::open with named parameters taken from the page's Inputs. Helpers in the anonymous namespace
 * turn an empty salesman code into a typed null and dates into day starts. premium, brands and
 * babsList each build a spec that two public functions share, and those functions then adjust the
 * button fields. Master/detail specs pass the same params lambda to run and runDetail, so both
 * queries see identical filters. islemText turns operation codes into captions for the collection
 * analysis grid.
 */
#include "finance/ReportSpecs.h"

#include "core/DisplayFormat.h"
#include "db/Db.h"

namespace ReportSpecs {

namespace {

// Display format for every Sum footer; Count footers pass an empty format instead.
const QString kSum = QStringLiteral("#,###.##");

// The salesman code as a parameter: null when empty, so the server returns all.
QVariant orNull(const QString &code)
{
    // The null still carries the QString type rather than being an invalid QVariant. "" gives that
    // null, and "P01" is passed as is.
    return code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(code);
}

QDateTime dayStart(const QDate &d)
{
    // Both ends of a range become midnight in local time, so the end date is sent as the start of
    // its day.
    return d.startOfDay();
}

std::vector<GridColumn> premiumColumns(const QString &g)
{
    // Each premium column drops whatever alignment reportColumn assigned.
    auto c = [&g](const char *f, const QString &t, int w, const QString &fmt = {}) {
        GridColumn col = reportColumn(g, f, t, w, fmt);
        col.alignment = std::nullopt;
        return col;
    };
    return {c("TIPI", QStringLiteral("Tipi"), 100), c("BELGE_NO", QStringLiteral("Belge No"), 100),
        c("TARIH", QStringLiteral("Tarih"), 100, QStringLiteral("date")),
        c("VADE_TARIHI", QStringLiteral("Vade"), 100, QStringLiteral("date")),
        c("CARI_KOD", QStringLiteral("Cari Kod"), 100), c("CARI_ISIM", QStringLiteral("Cari İsim"), 250),
        c("ACIKLAMA", QStringLiteral("Açıklama"), 150), c("TUTAR", QStringLiteral("Tutar"), 100, kMoney),
        c("PRIM", QStringLiteral("Prim"), 100, kMoney)};
}

FinanceReportPage::Spec premium(const QString &name, const QString &from, const QString &to, const QString &combo)
{
    FinanceReportPage::Spec s;
    s.name = name;
    // The combo is what sets the two premium pages apart. The single-salesman page has no combo
    // and uses btnPlsPrimGetir, while the all-salesmen page uses btnTumPlsPrimGetir.
    s.button = combo.isEmpty() ? QStringLiteral("btnPlsPrimGetir") : QStringLiteral("btnTumPlsPrimGetir");
    s.period = FinanceReportPage::Period::YearDates;
    s.fromName = from;
    s.toName = to;
    s.salesmanCombo = combo;
    s.columns = premiumColumns(name);
    s.footers = {{"TUTAR", FooterKind::Sum, kSum}, {"PRIM", FooterKind::Sum, kSum}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        // Null PLASIYERKODU comes from an empty in.salesman through orNull; both date ends go
        // through dayStart.
        return db.open(QStringLiteral("EXEC ap_PlasiyerPrim :PLASIYERKODU,:BASLAMA,:BITIS"),
            {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)}, {QStringLiteral("BASLAMA"), dayStart(in.from)},
                {QStringLiteral("BITIS"), dayStart(in.to)}});
    };
    return s;
}

FinanceReportPage::Spec brands(const QString &name, const QString &from, const QString &to, const QString &combo)
{
    FinanceReportPage::Spec s;
    s.name = name;
    // Months period: run reads in.fromMonth and in.toMonth, not the date fields.
    s.period = FinanceReportPage::Period::Months;
    s.fromName = from;
    s.toName = to;
    s.salesmanCombo = combo;
    s.columns = {reportColumn(name, "marka", QStringLiteral("MARKA"), 200),
        reportColumn(name, "satis_tutari", QStringLiteral("SATIŞ TUTARI"), 140, kMoney)};
    s.footers = {{"satis_tutari", FooterKind::Sum, kSum}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_PlsMarkaAnaliz :PLASIYERKODU,:STARTMONTH,:ENDMONTH"),
            {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)}, {QStringLiteral("STARTMONTH"), in.fromMonth},
                {QStringLiteral("ENDMONTH"), in.toMonth}});
    };
    return s;
}

// The BA/BS form rows (ap_BABS) of one customer, or of all when code is null.
FinanceReportPage::Spec babsList(const QString &g, bool allCustomers)
{
    FinanceReportPage::Spec s;
    s.name = g;
    s.period = FinanceReportPage::Period::None;
    s.columns = {reportColumn(g, "CARI_KODU", QStringLiteral("Cari Kodu"), 100),
        reportColumn(g, "CARI_ISIM", QStringLiteral("Cari İsim"), 260),
        reportColumn(g, "vergi_dairesi", QStringLiteral("Veri Dairesi"), 140),
        reportColumn(g, "vergi_no", QStringLiteral("Vergi No"), 100), reportColumn(g, "AY", QStringLiteral("Ay"), 40),
        reportColumn(g, "BELGE_ADEDI", QStringLiteral("Belge Adedi"), 80),
        reportColumn(g, "TIP", QStringLiteral("Tip"), 40),
        reportColumn(g, "NETTOPLAM", QStringLiteral("Toplam"), 120, kMoney)};
    // allCustomers is captured by value. When it is true, CARIKOD is a typed null whatever
    // in.customer holds.
    s.run = [allCustomers](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_BABS :CARIKOD"),
            {{QStringLiteral("CARIKOD"),
                allCustomers ? QVariant(QMetaType(QMetaType::QString)) : QVariant(in.customer)}});
    };
    return s;
}

} // namespace

FinanceReportPage::Spec babs()
{
    // Per-customer variant: it has no button of its own and is flagged perCustomer.
    FinanceReportPage::Spec s = babsList(QStringLiteral("grdBABS"), false);
    s.button.clear();
    s.buttonText.clear();
    s.perCustomer = true;
    return s;
}

FinanceReportPage::Spec babsFull()
{
    // The same ap_BABS rows for every customer, reloaded by btnBABS under the caption "Yenile".
    FinanceReportPage::Spec s = babsList(QStringLiteral("grdBABSFull"), true);
    s.button = QStringLiteral("btnBABS");
    s.buttonText = QStringLiteral("Yenile");
    return s;
}

FinanceReportPage::Spec plasiyerPrim()
{
    return premium(QStringLiteral("grdPlsPrim"), QStringLiteral("dtPlsPrimBas"), QStringLiteral("dtPlsPrimBit"), {});
}

FinanceReportPage::Spec tumPlasiyerPrim()
{
    // Only this variant has the cmbPlsPrim salesman combo, so premium gives it the all-salesmen
    // button.
    return premium(QStringLiteral("grdPrim"), QStringLiteral("dtTumPlsPrimBas"), QStringLiteral("dtTumPlsPrimBit"),
        QStringLiteral("cmbPlsPrim"));
}

FinanceReportPage::Spec siparisAnaliz()
{
    FinanceReportPage::Spec s;
    // This spec sets no period, so it keeps the Spec default while still naming two date controls.
    const QString g = QStringLiteral("grdPAnaliz");
    s.name = g;
    s.button = QStringLiteral("btnPAnalizGetir");
    s.fromName = QStringLiteral("dtPAnalizIlk");
    s.toName = QStringLiteral("dtPAnalizSon");
    s.columns = {reportColumn(g, "KOD1", QStringLiteral("Bölge"), 60),
        reportColumn(g, "siparis_no", QStringLiteral("Siparis No"), 70),
        reportColumn(g, "PLSKODU", QStringLiteral("Cari Plasiyer Kodu"), 90),
        reportColumn(g, "cari_kod", QStringLiteral("Cari Kod"), 90),
        reportColumn(g, "cari_isim", QStringLiteral("Cari İsim"), 220),
        reportColumn(g, "tarih", QStringLiteral("Tarih"), 110, QStringLiteral("datetime")),
        reportColumn(g, "SEVKTIPI", QStringLiteral("Sevk Tipi"), 80),
        reportColumn(g, "SEVKFIRMA", QStringLiteral("Sevk Firma"), 80),
        reportColumn(g, "entegre_no", QStringLiteral("Entegre No"), 80),
        reportColumn(g, "onaylanmis", QStringLiteral("Onaylanmışmı?"), 70),
        reportColumn(g, "plasiyermi", QStringLiteral("Plasiyermi?"), 60),
        reportColumn(g, "plasiyer_kodu", QStringLiteral("Plasiyer Kodu"), 80),
        reportColumn(g, "genel_toplam", QStringLiteral("Genel Toplam"), 100, kMoney),
        reportColumn(g, "siparis_not", QStringLiteral("Mesaj"), 200)};
    // The Count footer on siparis_no shows how many order rows were returned.
    s.footers = {{"genel_toplam", FooterKind::Sum, kSum}, {"siparis_no", FooterKind::Count, {}}};
    // run and runDetail share this lambda, so the detail procedure gets the same salesman and day
    // range as the master. The detail rows are loaded for the whole range rather than per order.
    auto params = [](const FinanceReportPage::Inputs &in) {
        return Params {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)},
            {QStringLiteral("BASLANGIC"), dayStart(in.from)}, {QStringLiteral("BITIS"), dayStart(in.to)}};
    };
    s.run = [params](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_SiparisAnaliz :PLASIYERKODU,:BASLANGIC,:BITIS"), params(in));
    };
    const QString d = QStringLiteral("grdPAnalizDetay");
    s.detailName = d;
    s.linkField = QStringLiteral("siparis_no");
    s.detailColumns = {reportColumn(d, "stok_kodu", QStringLiteral("Stok Kodu"), 110),
        reportColumn(d, "stok_adi", QStringLiteral("Stok Adı"), 220),
        reportColumn(d, "CARI_KODU", QStringLiteral("Cari Kodu"), 90),
        reportColumn(d, "miktar", QStringLiteral("Miktar"), 60, QStringLiteral(",0.;-,0.")),
        reportColumn(d, "STOK_DURUM", QStringLiteral("Stok Durumu"), 70)};
    // Each discount caption takes the fourth character of the field. "ISK3" gives "İsk 3".
    for (const char *isk : {"ISK1", "ISK2", "ISK3", "ISK4", "ISK5", "ISK6"})
        s.detailColumns.push_back(
            reportColumn(d, isk, QStringLiteral("İsk ") + QLatin1Char(isk[3]), 50, QStringLiteral(",0.00")));
    // Each GridColumn is copied out of the initializer list and appended after the discount
    // columns.
    for (GridColumn c : {reportColumn(d, "KAYIT_ID", QStringLiteral("Kaydeden"), 80),
             reportColumn(d, "GONDEREN_ID", QStringLiteral("Gönderen"), 80),
             reportColumn(d, "net_fiat", QStringLiteral("Net Fiyat"), 90, kMoney),
             reportColumn(d, "nettutar", QStringLiteral("Net Tutar"), 90, kMoney),
             reportColumn(d, "kdvnettutar", QStringLiteral("Kdv Dahil Net Tutar "), 110, kMoney)})
        s.detailColumns.push_back(c);
    s.detailFooters = {{"nettutar", FooterKind::Sum, kSum}, {"kdvnettutar", FooterKind::Sum, kSum}};
    s.runDetail = [params](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_SiparisAnalizDetay :PLASIYERKODU,:BASLANGIC,:BITIS"), params(in));
    };
    return s;
}

FinanceReportPage::Spec plsMarkaAnaliz()
{
    // No combo and no button override, so the spec keeps whatever button brands leaves in the
    // default Spec.
    return brands(QStringLiteral("grdPlsMarka"), QStringLiteral("cmbILK"), QStringLiteral("cmbSon"), {});
}

FinanceReportPage::Spec sdMarkaAnaliz()
{
    FinanceReportPage::Spec s = brands(QStringLiteral("grdSDMarka"), QStringLiteral("cmbTarihI"),
        QStringLiteral("cmbTarihII"), QStringLiteral("cmbPlasiyer"));
    // Sales-support variant: it adds the cmbPlasiyer salesman combo and its own fetch button.
    s.button = QStringLiteral("btnSDMarkaGetir");
    return s;
}

FinanceReportPage::Spec cariMarkaAnaliz()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdMarkaSatis");
    s.name = g;
    s.button = QStringLiteral("btnMarkaGetir");
    s.period = FinanceReportPage::Period::Months;
    s.fromName = QStringLiteral("cmbMarkaILK");
    s.toName = QStringLiteral("cmbMarkaSon");
    s.columns = {reportColumn(g, "MARKA", QStringLiteral("MARKA"), 200),
        reportColumn(g, "satis_tutari", QStringLiteral("SATIŞ TUTARI"), 140, kMoney)};
    s.footers = {{"satis_tutari", FooterKind::Sum, kSum}};
    auto params = [](const FinanceReportPage::Inputs &in) {
        // in.customer is passed directly, not through orNull, so an empty customer goes out as an
        // empty string rather than null.
        return Params {{QStringLiteral("CARIKOD"), in.customer},
            {QStringLiteral("STARTMONTH"), in.fromMonth}, {QStringLiteral("ENDMONTH"), in.toMonth}};
    };
    s.run = [params](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_CariMarkaAnaliz :CARIKOD,:STARTMONTH,:ENDMONTH"), params(in));
    };
    const QString d = QStringLiteral("grdMarkaSatisDetay");
    s.detailName = d;
    s.detailCaption = QStringLiteral("Stok Bilgileri");
    s.linkField = QStringLiteral("MARKA");
    s.detailColumns = {reportColumn(d, "STOK_KODU", QStringLiteral("Stok Kodu"), 130),
        reportColumn(d, "STOK_ADI", QStringLiteral("Stok Adı"), 280),
        reportColumn(d, "MIKTAR", QStringLiteral("Toplam Miktar"), 90, QStringLiteral(",0.;-,0."))};
    // The detail uses the same customer and month range, and linkField MARKA names the brand
    // column of the master.
    s.runDetail = [params](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_CariMarkaAnalizDetay :CARIKOD,:STARTMONTH,:ENDMONTH"), params(in));
    };
    return s;
}

FinanceReportPage::Spec aramaSorgulama()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdAramaSorgu");
    s.name = g;
    s.button = QStringLiteral("btnSorguGetir");
    s.period = FinanceReportPage::Period::YearDates;
    s.fromName = QStringLiteral("dtSorguBas");
    s.toName = QStringLiteral("dtSorguBit");
    s.columns = {reportColumn(g, "KULLID", QStringLiteral("Cari Kodu"), 100),
        reportColumn(g, "cari_isim", QStringLiteral("Cari İsim"), 260),
        reportColumn(g, "ZAMANI", QStringLiteral("Arama Zamanı"), 130, QStringLiteral("datetime")),
        reportColumn(g, "KISIT1", QStringLiteral("Arama Kısıtı"), 200),
        reportColumn(g, "SONUC", QStringLiteral("Sonuç"), 60)};
    // Counting KULLID gives the number of search rows in the range.
    s.footers = {{"KULLID", FooterKind::Count, {}}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("ap_AramaSorgulama :PLAKODU,:BASTARIH,:BITTARIH"),
            {{QStringLiteral("PLAKODU"), orNull(in.salesman)}, {QStringLiteral("BASTARIH"), dayStart(in.from)},
                {QStringLiteral("BITTARIH"), dayStart(in.to)}});
    };
    return s;
}

FinanceReportPage::Spec onlineMusteri()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdOnline");
    s.name = g;
    s.button = QStringLiteral("btnUpdate");
    s.buttonText = QStringLiteral("Yenile");
    s.period = FinanceReportPage::Period::None;
    // needsLogin is false here, and the COMPANY parameter comes from in.company alongside the
    // optional salesman.
    s.needsLogin = false;
    s.columns = {reportColumn(g, "cari_kod", QStringLiteral("Cari Kodu"), 120),
        reportColumn(g, "cari_isim", QStringLiteral("Cari Adı"), 340),
        reportColumn(g, "UIP", QStringLiteral("İp Adresi"), 100),
        reportColumn(g, "UTERM", QStringLiteral("Terminal"), 60),
        reportColumn(g, "UVERSIYON", QStringLiteral("Versiyon"), 100),
        reportColumn(g, "SORGU_SAYISI", QStringLiteral("Sorgu Adedi"), 80),
        reportColumn(g, "AKTIF_SURE", QStringLiteral("Aktif Sure (dk)"), 90, QStringLiteral(",0.;-,0.")),
        reportColumn(g, "UTIME", QStringLiteral("Bağlantı Başlangıcı"), 100, QStringLiteral("datetime")),
        reportColumn(g, "PERIOD", QStringLiteral("Süre"), 100)};
    s.footers = {{"cari_kod", FooterKind::Count, {}}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_OnlineMusteri :PLASIYERKODU,:COMPANY"),
            {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)}, {QStringLiteral("COMPANY"), in.company}});
    };
    return s;
}

FinanceReportPage::Spec tahsilatListesi()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdUListesi");
    s.name = g;
    s.button = QStringLiteral("btnTahsilatGetir");
    s.fromName = QStringLiteral("dtTahsilatBas");
    s.toName = QStringLiteral("dtTahsilatBit");
    // Like the online list, this report does not require a login. Its Count footer on
    // PLASIYER_KODU counts the rows.
    s.needsLogin = false;
    s.columns = {reportColumn(g, "PLASIYER_KODU", QStringLiteral("Plasiyer Kodu"), 90),
        reportColumn(g, "TARIH", QStringLiteral("Tarih"), 90, QStringLiteral("date")),
        reportColumn(g, "CARI_KOD", QStringLiteral("Cari Kod"), 100),
        reportColumn(g, "CARI_ISIM", QStringLiteral("Cari İsim"), 260), reportColumn(g, "IL", QStringLiteral("İl"), 90),
        reportColumn(g, "ILCE", QStringLiteral("İlçe"), 90),
        reportColumn(g, "TAHSILAT", QStringLiteral("Tahsilat Miktarı"), 110, kMoney)};
    s.footers = {{"TAHSILAT", FooterKind::Sum, kSum}, {"PLASIYER_KODU", FooterKind::Count, {}}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_ZiyaretListesi :PLSKODU,:BAS,:BIT"),
            {{QStringLiteral("PLSKODU"), orNull(in.salesman)}, {QStringLiteral("BAS"), dayStart(in.from)},
                {QStringLiteral("BIT"), dayStart(in.to)}});
    };
    return s;
}

FinanceReportPage::Spec sanalPosRaporu()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdPlsSanalPOS");
    s.name = g;
    s.button = QStringLiteral("btnPlsSanalPOSGetir");
    s.fromName = QStringLiteral("dtsPlsSanalPOSBas");
    s.toName = QStringLiteral("dtsPlsSanalPOSBit");
    s.columns = {reportColumn(g, "cari_kod", QStringLiteral("Cari Kod"), 100),
        reportColumn(g, "cari_isim", QStringLiteral("Cari İsim"), 300),
        reportColumn(g, "PLASIYER_KODU", QStringLiteral("Plasiyer"), 100),
        reportColumn(g, "ISLEMTARIHI", QStringLiteral("Tarih"), 140, QStringLiteral("datetime")),
        reportColumn(g, "BANKAADI", QStringLiteral("Banka"), 120),
        reportColumn(g, "TAKSITSAYISI", QStringLiteral("Taksit"), 40),
        reportColumn(g, "KARTUZERINDEKIISIM", QStringLiteral("Kart Sahibi"), 100),
        reportColumn(g, "IS3D", QStringLiteral("3D"), 40),
        reportColumn(g, "TUTAR", QStringLiteral("Tutar"), 80, kMoney)};
    // The only footer is the TUTAR sum. The other columns, such as TAKSITSAYISI and IS3D, are
    // shown as returned.
    s.footers = {{"TUTAR", FooterKind::Sum, kSum}};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        return db.open(QStringLiteral("EXEC ap_SanalPOSOdeme :PLASIYERKODU,:BASLAMA,:BITIS"),
            {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)}, {QStringLiteral("BASLAMA"), dayStart(in.from)},
                {QStringLiteral("BITIS"), dayStart(in.to)}});
    };
    return s;
}

QString islemText(const QString &code)
{
    // Built once on first call and shared afterwards.
    static const QHash<QString, QString> texts {{QStringLiteral("IADEYUZDE"), QStringLiteral("İADE")},
        {QStringLiteral("CEKODEMEYUZDE"), QStringLiteral("ÇEK TAHSİLATI")},
        {QStringLiteral("SENETODEMEYUZDE"), QStringLiteral("SENET TAHSİLATI")},
        {QStringLiteral("NAKITODEMEYUZDE"), QStringLiteral("NAKİT TAHSİLAT")},
        {QStringLiteral("HAVALEODEMEYUZDE"), QStringLiteral("HAVALE TAHSİLATI")},
        {QStringLiteral("KKARTIODEMEYUZDE"), QStringLiteral("K.KARTI TAHSİLATI")}};
    // The lookup key is trimmed and upper-cased, but an unknown code is returned as given. "
    // cekodemeyuzde " gives "ÇEK TAHSİLATI", while "DIGER" stays "DIGER".
    return texts.value(code.trimmed().toUpper(), code);
}

FinanceReportPage::Spec tahsilatAnalizi()
{
    FinanceReportPage::Spec s;
    const QString g = QStringLiteral("grdTahsilatIade");
    s.name = g;
    s.button = QStringLiteral("btnTahsilatIadeGetir");
    s.period = FinanceReportPage::Period::Months;
    s.fromName = QStringLiteral("cmbPlasiyerIlk");
    s.toName = QStringLiteral("cmbPlasiyerSon");
    GridColumn islem = reportColumn(g, "ISLEM", QStringLiteral("Tahsilat ve İadenin Toplam satışa Oranı"), 280);
    // The ISLEM column is found by name on each call. If it is missing (index -1), the cell shows
    // empty text instead of reading a bad column.
    islem.text = [](const RecordSet &rs, int row) -> QString {
        const int c = rs.columnIndex(u"ISLEM");
        return c < 0 ? QString() : islemText(rs.text(row, c));
    };
    s.columns = {islem, reportColumn(g, "MIKTAR", QStringLiteral("Yüzde"), 100, kMoney)};
    s.run = [](Db &db, const FinanceReportPage::Inputs &in) {
        // Months period again: BAS and BIT are month values, and an empty salesman becomes null.
        return db.open(QStringLiteral("EXEC ap_PlsOdemeAnalizi :PLASIYERKODU,:BAS,:BIT"),
            {{QStringLiteral("PLASIYERKODU"), orNull(in.salesman)}, {QStringLiteral("BAS"), in.fromMonth},
                {QStringLiteral("BIT"), in.toMonth}});
    };
    return s;
}

} // namespace ReportSpecs
