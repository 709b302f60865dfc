/*
 * Loads a customer into the program user and the status bar, and applies the server's settings row
 * and the user's role to the properties and the session view. MusteriYukle reads one customer row,
 * copies it into the user and writes the caption and five status panels through a CustomerView. It
 * then refreshes either the basket or the search. LoadServerSettings clears two view layers and
 * copies the settings row into TProperties and the session's view settings. It then fills the
 * shipment-point radio group, starts the banner, footer and news timers, and adds the role's
 * items. Only after all that does it apply the session view to the window.
 */
#include "app/ServerSettings.h"

#include "app/SessionSql.h"
#include "app/TfrmListeMain.h"
#include "core/Ciphers.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/ApplySessionView.h"
#include "widgets/Seams.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------- customer

void MainWindowCustomerView::setCustomerCaption(const QString &text)
{
    m_w.pnlMusteriAdi->setText(text);
}

void MainWindowCustomerView::setStatusText(int panel, const QString &text)
{
    m_w.SetStatusText(panel, text);
}

bool MainWindowCustomerView::basketPageActive() const
{
    return m_w.pgcWorkArea->currentWidget() == m_w.tabSepet;
}

bool MainWindowCustomerView::searchFiltersFilled() const
{
    // Without seams the filters count as empty, so a customer load clears the search; the other
    // seam calls then do nothing.
    return m_w.seams() && m_w.seams()->search->filtersFilled();
}

void MainWindowCustomerView::reopenBasket()
{
    if (m_w.seams())
        m_w.seams()->basket->reopen();
}

void MainWindowCustomerView::runSearch()
{
    if (m_w.seams())
        m_w.seams()->search->runSearch();
}

void MainWindowCustomerView::clearSearch()
{
    if (m_w.seams())
        m_w.seams()->search->clearSearch();
}

void MusteriYukle(
    Db &db, TProgramUser &user, const TProperties &properties, CustomerView &view, const QString &code, int terminal)
{
    // Panel 2 shows the user's own terminal number rather than this argument.
    Q_UNUSED(terminal);
    RecordSet rs = db.open(SqlMusteriYukle, Params {{QStringLiteral("cari_kod"), code}});
    rs.first();
    // A code with no row still sets CariKodu, and every other field becomes empty or false, so
    // nothing of the earlier customer remains.
    const bool found = !rs.eof();
    const auto text = [&](const char16_t *column) { return found ? rs.asString(column) : QString(); };

    user.CariKodu = code;
    user.Cariisim = text(u"cari_isim");
    user.CariAdres = text(u"adres1");
    user.CariIl = text(u"il");
    user.CariIlce = text(u"ilce");
    user.CariTel = text(u"tel1");
    user.Durumu = text(u"cari_durumu");
    user.AyniCari = text(u"AYNICARI");
    user.KargoLimitAktif = found && rs.asBool(u"IS_KARGOLIMIT");
    user.KosulKodu = text(u"KOSUL_KODU");

    view.setCustomerCaption(user.Cariisim + properties.EkBilgi);
    view.setStatusText(0, QStringLiteral("Cari Kodu : ") + user.CariKodu);
    view.setStatusText(1, QStringLiteral("Müşteri Ünvanı : ") + user.Cariisim);
    view.setStatusText(2, QStringLiteral("Terminal No: ") + QString::number(user.TerninalNo));
    // Panels 3 and 4 read the row again rather than the user fields.
    view.setStatusText(3, QStringLiteral("K1 : ") + text(u"kosul_kodu"));
    view.setStatusText(4, QStringLiteral("Tel: ") + text(u"tel1"));

    // Exactly one refresh follows: with the basket tab showing, the basket is reopened; otherwise
    // filled filters rerun the search, and empty ones clear it.
    if (view.basketPageActive())
        view.reopenBasket();
    else if (view.searchFiltersFilled())
        view.runSearch();
    else
        view.clearSearch();
}

void MusteriYukle(Db &db, TfrmListeMain &window, const QString &code, int terminal)
{
    MainWindowCustomerView view(window);
    MusteriYukle(db, ProgramUser(), Properties(), view, code, terminal);
    // customerLoaded is emitted only after the user fields and view are updated.
    emit window.customerLoaded();
}

// ---------------------------------------------------------------- controls

namespace {

void showAction(const char *name)
{
    // Role items go to the Role layer and server items to the ServerSettings layer;
    // LoadServerSettings clears both before refilling.
    sessionView().setVisible(ViewLayer::Role, QLatin1String(name), true);
}

void showWidget(const char *name, bool visible)
{
    sessionView().setVisible(ViewLayer::ServerSettings, QLatin1String(name), visible);
}

QGroupBox *sevkiyatYeri(TfrmListeMain &w)
{
    return w.findChild<QGroupBox *>(QStringLiteral("rdoSevkiyatYeri"));
}

void fillSevkiyatYeri(QGroupBox *group, RecordSet &rs)
{
    // Replace the items of an earlier fill.
    for (QRadioButton *old : group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        delete old;
    // The buttons and their group from an earlier fill are deleted so a repeated load does not add
    // duplicates.
    delete group->findChild<QButtonGroup *>(QStringLiteral("rdoSevkiyatYeriItems"));
    auto *buttons = new QButtonGroup(group);
    buttons->setObjectName(QStringLiteral("rdoSevkiyatYeriItems"));
    // The layout is made on the first fill and reused after that.
    if (!group->layout())
        new QVBoxLayout(group);

    int index = 0;
    for (rs.first(); !rs.eof(); rs.next(), ++index) {
        auto *item = new QRadioButton(rs.asString(u"SUBE_ADI"), group);
        // Rows are named rdoSevkiyatYeri0, rdoSevkiyatYeri1 and so on. value joins SUBE_KODU and
        // DEPO_KODU as text, so "01" and "3" give "013", while tag holds DEPO_KODU as an integer.
        item->setObjectName(QStringLiteral("rdoSevkiyatYeri%1").arg(index));
        item->setProperty("value", QString(rs.asString(u"SUBE_KODU") + rs.asString(u"DEPO_KODU")));
        item->setProperty("tag", rs.asInt(u"DEPO_KODU"));
        buttons->addButton(item, index);
        group->layout()->addWidget(item);
        // The first row is checked, so SelectedSevkiyatYeri finds a choice whenever the query
        // returned rows.
        if (index == 0)
            item->setChecked(true);
    }
}

// Starts a rotation timer and runs its first step at once.
void startTimer(QTimer *timer, int intervalMs, DistributorVoice *voice, void (DistributorVoice::*step)())
{
    // An interval of 0 would fire without pause; such a rotation stays off.
    if (intervalMs <= 0)
        return;
    // A BannerSure of 5 gives 5000 ms; the first step runs at once so content appears without
    // waiting a full interval.
    timer->setInterval(intervalMs);
    timer->start();
    if (voice)
        (voice->*step)();
}

} // namespace

std::optional<SevkiyatYeri> SelectedSevkiyatYeri(const QGroupBox *group)
{
    if (!group)
        return std::nullopt;
    // The first checked direct-child button wins; a missing group, an empty group or no checked
    // button gives nullopt.
    for (const QRadioButton *item : group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (item->isChecked())
            return SevkiyatYeri {item->text(), item->property("value").toString(), item->property("tag").toInt()};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- server settings

namespace {

void applySettingsRow(Db &db, TfrmListeMain &w, TProperties &p, RecordSet &rs)
{
    const auto text = [&](const char16_t *c) { return rs.asString(c); };
    const auto flag = [&](const char16_t *c) { return rs.asBool(c); };
    const auto integer = [&](const char16_t *c) { return rs.asInt(c); };
    const auto real = [&](const char16_t *c) { return rs.asFloat(c); };
    // E-text: only an upper-case "E" means yes.
    const auto eText = [&](const char16_t *c) { return rs.asString(c) == u"E"; };
    ServerViewSettings &view = sessionState().View;
    SessionView &screen = sessionView();
    DistributorVoice *voice = w.seams() ? w.seams()->voice : nullptr;

    p.katalogAdresi = text(u"teccat_adres");
    screen.setVisible(ViewLayer::ServerSettings, QStringLiteral("btnTaccat"), flag(u"ISKATALOG"));
    screen.setCaption(QStringLiteral("btnTaccat"), text(u"KATALOG_NAME"));
    p.vtHostName = text(u"VTSUNUCU_ADRES");
    p.vtUserName = text(u"VTSUNUCU_USER");
    // The stored password is passed through OwnBase64Decode before it is kept.
    p.vtPassword = OwnBase64Decode(text(u"VTSUNUCU_PASSWORD"));
    p.AktarimSirketi = text(u"vtsunucu_dbase");
    p.websiteadresi = text(u"WEBADRESI");
    p.SeriNo = text(u"SERINO");
    p.Versiyon = text(u"VERSIYON");
    p.YaziHizi = integer(u"YAZIHIZI");
    p.IskKolon1 = text(u"ISK1NAME");
    p.IskKolon2 = text(u"ISK2NAME");
    p.IskKolon3 = text(u"ISK3NAME");
    p.IskKolon4 = text(u"ISK4NAME");
    p.IskKolon5 = text(u"ISK5NAME");
    p.IskKolon6 = text(u"ISK6NAME");
    p.IskKolon7 = text(u"ISK7NAME");
    p.KmpIskontosu = text(u"KMPISKONTOSU");
    p.CepIsk = text(u"CEPISKNAME");
    p.DovizVisible = flag(u"DOVIZ_ISVISIBLE");
    p.IsHesapPassword = flag(u"HDOKUM_ISPASSWORD");
    p.IsIrsaliye = flag(u"ISIRSALIYE");
    p.FaturaKilit = flag(u"FATURA_KILIT");
    p.IsSepetSorgu = flag(u"ISSEPETSORGU");
    p.IsPrintCheck = flag(u"ISPRINTCHECK");
    p.FaturaMesaj = text(u"FATURA_MESAJ");
    p.TumKilit = flag(u"TUM_KILIT");
    p.TumMesaj = text(u"TUM_MESAJ");
    p.Company = text(u"PRG_BASLIK");
    p.MinSiparisGelsin = flag(u"ISMINSIPARIS");
    p.IsPlasiyerChange = flag(u"ISPLSCHANGE");
    p.SiparisLimitAktif = flag(u"IS_SIPARISLIMIT");
    p.KargoLimitAktif = flag(u"IS_KARGOLIMIT");
    p.SiparisLimitMesaj = text(u"SIPARIS_LIMITMESAJ");
    p.KargoLimitMesaj = text(u"KARGO_LIMITMESAJ");
    p.SiparisLimitTutar = real(u"SIPARIS_LIMITTUTAR");
    p.KargoLimitTutar = real(u"KARGO_LIMITTUTAR");
    p.Yaslandirma = flag(u"YASLANDIRMA");
    p.IrsaliyeOzelBasim = flag(u"IRSALIYE_OZELDIZAYN");
    p.KdvDahil = flag(u"KDVDAHIL");
    p.SiparisBakiyeGorunsun = flag(u"ISSIPARISBAKIYE");
    p.WebOem = flag(u"WEBOEM");
    p.BannerSure = integer(u"BANNER_SURE");
    // The repeat count has a floor of 100, so a stored 40 becomes 100 and 250 stays 250; the right
    // banner and footer take the same value.
    p.BannerLeftTekrar = std::max(integer(u"BANNER_TEKRAR"), 100);
    p.BannerRightTekrar = p.BannerLeftTekrar;
    p.FootherTekrar = p.BannerLeftTekrar;
    p.YYaziTekrar = integer(u"YAZI_TEKRAR");
    p.Vade_UyariSistemi = flag(u"VADE_UYARI");
    p.Vade_AltLimit = real(u"VADE_ALTLIMIT");
    p.Vade_GecmisGun = integer(u"VADE_GECMISGUN");
    p.Vade_Mesaj = text(u"VADE_MESAJ");
    p.BakiyeTakibi = flag(u"ISBAKIYETAKIBI");
    p.KalemNot = flag(u"ISKALEMNOT");
    p.CokluCari = flag(u"COKLUCARI");
    p.ProjeKodu = text(u"PROJE_KODU");
    p.ProjeAktif = flag(u"IS_PROJE");
    p.AktarimTipi = text(u"AKTARIM_TIPI");
    p.DekSeriNo = text(u"DEK_SERINO");
    p.AktarimAktif = flag(u"IS_AKTARIM");
    p.MuadilVarYok = flag(u"MUADILVARYOK");
    p.EkrarKarartma = flag(u"EKRAN_KARARTMA");
    p.MuadilUygulama = flag(u"MUADIL_AYRIEKRAN");
    w.SetStatusText(5, text(u"PRG_BILGI"));
    p.IsCokluSube = flag(u"IS_COKLUSUBE");
    p.PuanUygulamasi = flag(u"PUAN_AKTIF");
    p.PuanDeger = flag(u"PUAN_URUN");
    p.MuadilCokluEkleme = flag(u"MUADILCOKLUEKLEME");
    p.SiparisDegisim = flag(u"SIPARIS_DEGISIM");
    p.SiparisIskontoDegistiremesin = flag(u"SIPARIS_ISKONTODEGISTIREMESIN");
    p.PosExternal = flag(u"SANALPOS_EXTERNAL");
    p.IadeAktif = flag(u"IADE_AKTIF");
    p.CekSenetBugunUyari = flag(u"CEKSENET_BUGUN_UYARI");
    p.IadeUrl = text(u"IADEURL");
    // Columns not every server has: what is built in stays without them.
    const auto optionalText = [&](const char16_t *c) { return rs.hasColumn(c) ? text(c).trimmed() : QString(); };
    // An empty or missing EBELGE_ADRES keeps the existing address, while the firm address and
    // phone are always overwritten, empty when missing.
    if (const QString site = optionalText(u"EBELGE_ADRES"); !site.isEmpty())
        p.EBelgeAdres = site;
    p.FirmaAdres = optionalText(u"FIRMA_ADRES");
    p.FirmaTel = optionalText(u"FIRMA_TEL");
    p.SepetRehber_HizliCari = flag(u"SEPET_HIZLICARI");

    // With KATALOG_GORUNUM off, none of the view fields below are set here.
    if (flag(u"KATALOG_GORUNUM")) {
        view.KatalogGorunum = true;
        view.ResimFieldName = QStringLiteral("STOK_IMG");
        view.ResimRepositoryItem = QStringLiteral("imgGorunum2");
        view.ResimWidth = 200;
        view.GorunumCaption = QStringLiteral("Liste Görünüm");
        view.GorunumTag = 1;
        view.SearchProcName = QStringLiteral("ap_ListeNew");
        screen.setCaption(QStringLiteral("btnGorunum"), view.GorunumCaption);
    }
    // A NULL colour becomes nullopt, which keeps "no colour" apart from a stored 0.
    view.Renk1 = rs.isNull(u"RENK1") ? std::nullopt : std::optional<int>(integer(u"RENK1"));
    view.Renk2 = rs.isNull(u"RENK2") ? std::nullopt : std::optional<int>(integer(u"RENK2"));

    showWidget("btnIade", flag(u"IADE_AKTIF"));
    // An external POS hides the in-program POS browser and button; otherwise this row does not
    // touch their visibility.
    if (p.PosExternal) {
        showWidget("WebBrowserPos", false);
        showWidget("btnPos", false);
    }
    p.SanalPos = flag(u"SANALPOS_ISACTIVE");
    p.SanalPosUrl = text(u"SANALPOS_WEB_ADRESYENI");

    if (QGroupBox *group = sevkiyatYeri(w)) {
        // The group is filled from the branch list or the settings branch either way, but it is
        // shown only with multiple branches.
        RecordSet branches = db.open(p.IsCokluSube ? SqlSubeler : SqlAyarlarSube);
        fillSevkiyatYeri(group, branches);
    }
    showWidget("rdoSevkiyatYeri", p.IsCokluSube);

    p.SeriOtomatik = eText(u"SERIOTOGELSIN");
    p.MuhasebeOnay = eText(u"MUHASEBEONAY");
    // Yaslandirma, set from YASLANDIRMA above, is replaced here by YASLANDIRMACIKSIN, and this
    // later value is the one kept.
    p.Yaslandirma = eText(u"YASLANDIRMACIKSIN");
    showWidget("pnlMusteriAdi", eText(u"MUSTERIISIM"));

    const bool yuruyenYazi = eText(u"YURUYENYAZI");
    showWidget("ledHaber", yuruyenYazi);
    // The news timer is only started here; with the ticker off it is left as it was.
    if (yuruyenYazi)
        w.tmrYuruyenYazi->start();

    // A non-null image is kept in the properties even when it cannot be decoded, and the label is
    // then cleared.
    if (!rs.isNull(u"POS_IMAGE")) {
        p.PosResim = rs.asBlob(u"POS_IMAGE");
        if (auto *img = w.findChild<QLabel *>(QStringLiteral("imgPOS"))) {
            QPixmap picture;
            if (picture.loadFromData(rs.asBlob(u"POS_IMAGE")))
                img->setPixmap(picture);
            else
                img->clear();
        }
    }

    p.FooterIsActive = eText(u"ALTBANNER");
    showWidget("pnlFooter", p.FooterIsActive);
    if (p.FooterIsActive)
        startTimer(w.tmrFooter, p.BannerSure * 1000, voice, &DistributorVoice::footerTick);

    showWidget("pnlIskonto", eText(u"FIYATSEKMESI"));
    p.MuadilGelsin = eText(u"MUADILGELSIN");
    p.SiparisUyarisi = eText(u"SIPARIS_UYARISI");
    // Without banners the strip goes entirely; the filter panel keeps the row.
    showWidget("pnlBanner", eText(u"USTBANNER"));
    // Both banner rotations share the same interval and each shows its first step at once.
    if (eText(u"USTBANNER")) {
        startTimer(w.tmrBannerLeft, p.BannerSure * 1000, voice, &DistributorVoice::bannerLeftTick);
        startTimer(w.tmrBannerRight, p.BannerSure * 1000, voice, &DistributorVoice::bannerRightTick);
    }
}

void applyRole(TfrmListeMain &w, const TProgramUser &user)
{
    SessionView &view = sessionView();
    const auto role = [&view](const char *name) { view.setVisible(ViewLayer::Role, QLatin1String(name), true); };
    // Type 2 adds the Excel menu items and sales-support items, and starts the approval and POS
    // timers only when the user has those messages enabled.
    if (user.KullaniciTipi == 2) {
        showAction("mnItemArama_Excel");
        showAction("mnItemSepet_Excel");
        role("grdEvrakViewCiroAdi");
        role("btnSatisDestek");
        if (user.SiparisMessage)
            w.tmrSiparisOnay->start();
        if (user.PosMessage)
            w.TimerPos->start();
    }
    // This check is separate from the type check, so one user can receive both sets of items.
    if (user.IsSalesman()) {
        role("btnPlasiyer");
        role("btnSiparisIslem");
        for (const char *item :
            {"mmSiparisBakiye", "mmSiparisBakiyeCari", "mmBugungiren", "mmEnCokSatan", "mmMarkaSatis"})
            showAction(item);
        role("grdEvrakViewCiroTarih");
        role("grdBugunViewBugunMiktar");
        view.setEnabled(ViewLayer::Role, QStringLiteral("actMusteriBilgileri"), true);
        role("btnMusteriBilgi");
        if (user.IsOzelFiyat)
            role("grdv_spt_OzelFiyat");
    }
    // The representative box is shown for every user whenever seams exist.
    if (w.seams())
        w.seams()->customers->showRepresentativeBox();
}

} // namespace

void LoadServerSettings(Db &db, TfrmListeMain &window, TProperties &properties, const TProgramUser &user)
{
    // Both layers are cleared first, so items from an earlier load or an earlier user do not carry
    // over.
    sessionView().clearLayer(ViewLayer::ServerSettings);
    sessionView().clearLayer(ViewLayer::Role);
    RecordSet rs = db.open(SqlAyarlar);
    rs.first();
    // With no settings row the properties stay as they were, but the role is still applied and the
    // view refreshed.
    if (!rs.eof())
        applySettingsRow(db, window, properties, rs);
    applyRole(window, user);
    // The view is applied last, once both layers are filled.
    ApplySessionView(&window);
}

void LoadServerSettings(Db &db, TfrmListeMain &window)
{
    // This form works on the program-wide properties and program user.
    LoadServerSettings(db, window, Properties(), ProgramUser());
}
