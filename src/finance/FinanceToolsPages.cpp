#include "finance/FinanceToolsPages.h"

#include "core/Guard.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "finance/PosStandIn.h"
#include "finance/ReportSpecs.h"
#include "finance/ReturnsPage.h"
#include "finance/SanalPosPage.h"
#include "finance/TfrmTahsilat.h"
#include "widgets/Browser.h"
#include "widgets/ModalDialogs.h"

#include <QBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

namespace {

QWidget *inner(QTabWidget *tabs, const char *name)
{
    // Finds the page by object name anywhere below the tab widget; a null tab widget gives null.
    return tabs ? tabs->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

QBoxLayout *pageLayout(QWidget *page)
{
    // A page without a layout gets a margin-free vertical one; an existing layout is reused.
    if (!page->layout()) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }
    return qobject_cast<QBoxLayout *>(page->layout());
}

// The demo's electronic-document viewer is served by the program itself.
class EBelgeStandIn final : public QObject, public SessionParticipant
{
public:
    EBelgeStandIn(std::function<Db &()> db, QObject *parent) : QObject(parent), m_db(std::move(db)) {}
    void sessionStarted() override
    {
        const TProperties *p = sessionState().Properties;
        if (p && !m_standIn && m_db().backendName() == u"embedded")
            m_standIn = PosStandIn::serveFor(Properties().EBelgeAdres, this);
    }

private:
    std::function<Db &()> m_db;
    PosStandIn *m_standIn = nullptr;
};

} // namespace

FinanceToolsPages::FinanceToolsPages(std::function<Db &()> db, const ProgramSeams &seams, const FinanceTabs &tabs,
    const FinanceReportPage::Hooks &hooks, QObject *parent)
    : QObject(parent)
    , m_db(std::move(db))
    , m_seams(seams)
    , m_tabs(tabs)
    , m_hooks(hooks)
{
    setObjectName(QStringLiteral("FinanceToolsPages"));
    using namespace ReportSpecs;
    QTabWidget *pls = tabs.pgcPlasiyer;
    addReport(pls, "tabBugunSiparis", siparisAnaliz());
    FinanceReportPage *tahsil = addReport(pls, "tabTahsil", tahsilatListesi());
    addReport(pls, "tabPlsSanalPOS", sanalPosRaporu());
    FinanceReportPage *prim = addReport(pls, "tabPlasiyerPrim", plasiyerPrim());
    addReport(pls, "tabPlsMarkaSatis", plsMarkaAnaliz());
    addReport(pls, "tabTahsilatIadeAnaliz", tahsilatAnalizi());
    addReport(pls, "tabAramaSorgulama", aramaSorgulama());
    addReport(pls, "tabOnlineMusteri", onlineMusteri());
    FinanceReportPage *tumPrim = addReport(tabs.pgcSatisDestek, "tabTumPlasiyerPrim", tumPlasiyerPrim());
    addReport(tabs.pgcSatisDestek, "tabSDMarkaSatis", sdMarkaAnaliz());
    addReport(tabs.pgcStok, "tabMarkaSatis", cariMarkaAnaliz());
    addReport(tabs.pgcSatisDestek, "tabBABSFull", babsFull());
    // The customer's BA/BS list is read each time its page is shown.
    if (QWidget *tabBABS = inner(tabs.pgcFinans, "tabBABS")) {
        FinanceReportPage *babsPage = addReport(tabs.pgcFinans, "tabBABS", babs());
        connect(tabs.pgcFinans, &QTabWidget::currentChanged, babsPage, [finans = tabs.pgcFinans, tabBABS, babsPage] {
            if (finans->currentWidget() == tabBABS)
                babsPage->Getir();
        });
    }

    // The collection list opens the visit form of a row, or of the current customer.
    btnTahsilatKaydet = new QPushButton(QStringLiteral("Tahsilat Kaydet"), tahsil);
    btnTahsilatKaydet->setObjectName(QStringLiteral("btnTahsilatKaydet"));
    // Item 0 of a report page is its filter bar. Inserting at count - 1 puts the button before the
    // bar's trailing stretch.
    if (auto *bar = qobject_cast<QBoxLayout *>(tahsil->layout()->itemAt(0)->layout()))
        bar->insertWidget(bar->count() - 1, btnTahsilatKaydet);
    // Opens the form for the session's customer, then reads the list again.
    connect(btnTahsilatKaydet, &QPushButton::clicked, this, [this, tahsil] {
        collectForCurrentCustomer();
        tahsil->Getir();
    });
    connect(tahsil, &FinanceReportPage::rowDoubleClicked, this, [this, tahsil](int row) {
        const RecordSet &rs = tahsil->grid->recordSet();
        // Double-clicks outside the loaded rows are ignored.
        if (row < 0 || row >= rs.recordCount())
            return;
        openCollectionForm(rs.text(row, rs.col(u"CARI_KOD")), rs.text(row, rs.col(u"CARI_ISIM")),
            rs.dateTime(row, rs.col(u"TARIH")).date());
        tahsil->Getir();
    });
    // The grid names passed here must match the report pages' grid object names, since
    // premiumRowOpened looks them up in m_reports.
    connect(prim, &FinanceReportPage::rowDoubleClicked, this,
        [this](int row) { premiumRowOpened(QStringLiteral("grdPlsPrim"), row); });
    connect(tumPrim, &FinanceReportPage::rowDoubleClicked, this,
        [this](int row) { premiumRowOpened(QStringLiteral("grdPrim"), row); });

    sanalPos = new SanalPosPage(m_db, tabs.pgcSanalPOS);
    m_eBelgeStandIn = new EBelgeStandIn(m_db, this);
    // The returns page exists only when its tab does; participants() leaves it out otherwise.
    if (tabs.TabIade)
        returns = new ReturnsPage(m_db, tabs.TabIade);
}

FinanceReportPage *FinanceToolsPages::addReport(QTabWidget *tabs, const char *page, FinanceReportPage::Spec spec)
{
    QWidget *tab = inner(tabs, page);
    auto *r = new FinanceReportPage(std::move(spec), tab);
    r->hooks = m_hooks;
    pageLayout(tab)->addWidget(r);
    // Keyed by the grid's object name, the key that report() and premiumRowOpened use.
    m_reports.insert(r->grid->objectName(), r);
    return r;
}

QList<SessionParticipant *> FinanceToolsPages::participants() const
{
    QList<SessionParticipant *> list;
    for (FinanceReportPage *r : m_reports)
        list << r;
    list << sanalPos << m_eBelgeStandIn;
    if (returns)
        list << returns;
    return list;
}

void FinanceToolsPages::openCollectionForm(const QString &cariKod, const QString &cariIsim, const QDate &date)
{
    CustomerAccount *customers = m_seams.customers;
    std::function<void(QWidget *, const QString &)> aging;
    // The aging report callback is passed only when the customer seam is available; otherwise the
    // form gets an empty function.
    if (customers && customers->available())
        aging = [customers](QWidget *parent, const QString &code) { customers->agingReport(parent, code); };
    TfrmTahsilat form(m_db(), cariKod, cariIsim, date, aging, dialogHost());
    runModal(form);
}

void FinanceToolsPages::collectForCurrentCustomer()
{
    const TProgramUser *u = sessionState().ProgramUser;
    // No customer code in the session means no form.
    if (!u || u->CariKodu.trimmed().isEmpty())
        return;
    openCollectionForm(u->CariKodu, u->Cariisim, QDate::currentDate());
}

void FinanceToolsPages::fillSalesmanPickers()
{
    // Gives distinct, non-empty salesman codes in order, and the first column feeds both pickers.
    const RecordSet rs = m_db().open(QStringLiteral(
        "SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT WHERE ISNULL(PLASIYER_KODU,'') <> '' GROUP BY"
        " (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)"));
    QStringList codes;
    for (int r = 0; r < rs.recordCount(); ++r)
        codes << rs.text(r, 0);
    // Pages whose spec has no salesman combo ignore the list in setSalesmen.
    for (const char *name : {"grdPrim", "grdSDMarka"})
        if (FinanceReportPage *page = report(QLatin1String(name)))
            page->setSalesmen(codes);
}

void FinanceToolsPages::chequeWarning()
{
    const TProperties *p = sessionState().Properties;
    const TProgramUser *u = sessionState().ProgramUser;
    // Runs only when the property flag is on and a user is logged in. Only the first row's
    // document kind is shown.
    if (!p || !u || !p->CekSenetBugunUyari)
        return;
    const RecordSet rs =
        m_db().open(QStringLiteral("EXEC ap_CekSenet_BuGun :CARIKOD"), {{QStringLiteral("CARIKOD"), u->CariKodu}});
    if (rs.isEmpty())
        return;
    ShowMessageDialog(QStringLiteral("Ödemesi gelen ") + rs.text(0, rs.col(u"EVRAK_TIPI")).trimmed()
            + QStringLiteral(" Bulunmaktadır.")
            + QStringLiteral(
                " Senet-Çek bilgilerinize  Finans – Beklemedeki evrak listesi bölümünden ulaşabilirsiniz "),
        MessageKind::Attention);
}

void FinanceToolsPages::setupSecondPosPage()
{
    QString url;
    try {
        const RecordSet rs = m_db().open(QStringLiteral(
            "select * from tb_snlps_DigerOdemeSistemleri where ISAKTIF = 1 AND SISTEM_ADI = 'VELMARDIS'"));
        if (!rs.isEmpty())
            url = rs.text(0, rs.col(u"URL")).trimmed();
    } catch (const std::exception &) {
        return; // the second page stays hidden
    }
    if (url.isEmpty())
        return;
    // The address is kept in Properties, and the tab is made visible in both the session view and
    // the tab widget.
    Properties().SanalPOsUrl2 = url;
    sessionView().setVisible(ViewLayer::ServerSettings, QStringLiteral("tabPos2"), true);
    QTabWidget *tabs = m_tabs.pgcSanalPOS;
    tabs->setTabVisible(tabs->indexOf(sanalPos->tabPos2), true);
}

void FinanceToolsPages::loadPosPage(const QString &url)
{
    sanalPos->WebBrowserPos->navigate(QUrl(url));
}

void FinanceToolsPages::openPosForOrder()
{
    sanalPos->markOpenedByOrder();
    if (m_tabs.showPosTab)
        m_tabs.showPosTab();
    // Switches only when another page is current.
    if (m_tabs.pgcSanalPOS->currentWidget() != sanalPos->tabPos)
        m_tabs.pgcSanalPOS->setCurrentWidget(sanalPos->tabPos);
}

void FinanceToolsPages::posMessageTick()
{
    // An error in one tick is dropped; the next tick runs as usual.
    try {
        const RecordSet rs = m_db().open(QStringLiteral("EXEC ap_PosMessage"));
        // Needs at least three columns: two text parts joined by a space, and an amount in Turkish
        // format, e.g. 1234.5 gives "1.234,50 TL Ödeme".
        if (rs.isEmpty() || rs.columnCount() < 3)
            return;
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        prompter().playSound(sessionState().NotifySound);
        PopupMessage(rs.text(0, 0).trimmed() + QLatin1Char(' ') + rs.text(0, 1).trimmed(),
            tr.toString(rs.real(0, 2), 'f', 2) + QStringLiteral(" TL Ödeme"));
    } catch (const std::exception &) {}
}

void FinanceToolsPages::showReturns()
{
    if (m_tabs.showReturnsTab)
        m_tabs.showReturnsTab();
}

void FinanceToolsPages::premiumRowOpened(const QString &gridName, int row)
{
    FinanceReportPage *page = report(gridName);
    if (!page || row < 0 || row >= page->grid->rowCount())
        return;
    const RecordSet &rs = page->grid->recordSet();
    const bool own = gridName == u"grdPlsPrim";
    const QString kind =
        own ? rs.text(row, rs.col(u"TIPI")).trimmed() : rs.text(row, rs.col(u"HAREKET_TURU")).trimmed();
    // Rows from grdPlsPrim open only for TIPI "Satis Prim", and the other grid accepts
    // HAREKET_TURU B or C. Any other row does nothing.
    if (own ? kind != u"Satis Prim" : (kind != u"B" && kind != u"C"))
        return;
    if (!m_seams.invoices || !m_seams.invoices->available()) {
        ShowMessageDialog(QStringLiteral("Fatura detay ekranı henüz kullanılamıyor."), MessageKind::Attention);
        return;
    }
    // The document number comes from BELGE_NO, else FATIRS_NO. Missing columns give an empty text
    // or an invalid date instead of failing.
    const int no = rs.columnIndex(u"BELGE_NO") >= 0 ? rs.columnIndex(u"BELGE_NO") : rs.columnIndex(u"FATIRS_NO");
    const auto text = [&rs, row](int c) { return c >= 0 ? rs.text(row, c) : QString(); };
    const int tarih = rs.columnIndex(u"TARIH");
    m_seams.invoices->showInvoice(page->grid->window(),
        {text(no), text(rs.columnIndex(u"CARI_KOD")), tarih >= 0 ? rs.dateTime(row, tarih) : QDateTime(),
            text(rs.columnIndex(u"CARI_ISIM"))});
}
