/*
 * Reads the session user's column-settings row and turns it into a map from widget object names to
 * visibility. ReadGridValues picks the salesman or dealer statement, binds the user's code, and
 * copies the caption, both multipliers and every flag in GridValueFlagNames into a hash keyed by
 * lower-cased name. GridValueVisibility reads those flags back through GridValues::flag and
 * combines them with the number of stock locations. It uses them to show or hide result-grid
 * columns, basket-grid columns and the discount panels. The name list is the only link between the
 * two functions: a flag left out of it is never stored, so it reads 0 and its columns hide.
 */
#include "catalogue/GridValues.h"

#include "catalogue/SearchSql.h"
#include "core/TProgramUser.h"
#include "db/Db.h"

const QStringList &GridValueFlagNames()
{
    // Built once on the first call, with initialisation that is thread-safe under C++11. The
    // returned reference stays valid for the rest of the program.
    static const QStringList names = [] {
        QStringList n;
        for (const char *f :
            {"kl_resim", "kl_stok_kodu", "kl_stok_adi", "kl_marka", "kl_arac", "kl_TedarikciDurum", "kl_birim",
                "kl_min_siparisadet", "kl_stok_durumu", "kl_bakiye", "kl_liste_fiyati", "kl_ureticikodu", "kl_stoknot",
                "kl_isk1", "kl_isk2", "kl_isk3", "kl_isk4", "kl_isk5", "kl_isk6", "kl_isk7", "kl_net_maliyet",
                "kl_kdv_dahil_net_maliyet", "kl_sizin_fiyatiniz", "kl_isk_fiat", "kl_muadil", "kl_tamamlayici",
                "kl_kampanya_fiyati", "kl_rafkodu", "kl_kampanya", "kl_dovizfiat", "kl_doviztipi", "KL_KOLIADEDI"})
            n << QLatin1String(f);
        return n;
    }();
    return names;
}

GridValues ReadGridValues(Db &db, const TProgramUser &user)
{
    // Both statements take the same KOD parameter. A salesman binds the user code; anyone else
    // binds the account code.
    const bool salesman = user.IsSalesman();
    RecordSet rs = db.open(salesman ? SqlGridValuesPlasiyer : SqlGridValuesCari,
        {{QStringLiteral("KOD"), salesman ? user.KullaniciKodu : user.CariKodu}});
    GridValues v;
    // With no row, found stays false and flags stays empty. Every flag() then reads 0, so every
    // column switched by on() hides.
    if (rs.isEmpty())
        return v;
    v.found = true;
    // Only the first row is read; any further matching rows are ignored.
    rs.first();
    v.baslik = rs.asString(u"kl_baslik");
    v.carpan = rs.asFloat(u"kl_carpan");
    v.iskCarpan = rs.asFloat(u"kl_iskcarpan");
    for (const QString &name : GridValueFlagNames())
        v.flags.insert(name.toLower(), rs.isNull(name) ? 0 : rs.asInt(name));
    return v;
}

QHash<QString, bool> GridValueVisibility(const GridValues &v, int stokDurum)
{
    QHash<QString, bool> vis;
    // Only the value 1 shows a column; 0, 2 or any other value hides it.
    auto on = [&v](const char *flag) { return v.flag(QLatin1String(flag)) == 1; };
    auto set = [&vis](std::initializer_list<const char *> names, bool visible) {
        for (const char *n : names)
            vis.insert(QLatin1String(n), visible);
    };

    set({"grdAramaViewResim"}, on("kl_resim"));
    set({"grdAramaViewstokkodu"}, on("kl_stok_kodu"));
    set({"grdAramaViewStokAdi"}, on("kl_stok_adi"));
    set({"grdAramaViewStokNot"}, on("kl_stoknot"));
    set({"grdAramaViewUreticiKodu", "grdv_spt_ureticikodu"}, on("kl_ureticikodu"));
    set({"grdAramaViewMarka"}, on("kl_marka"));
    set({"grdAramaViewArac"}, on("kl_arac"));
    set({"grdAramaViewmuadil"}, on("kl_muadil"));
    set({"grdAramaViewtamamlayici"}, on("kl_tamamlayici"));
    set({"grdAramaViewBirim", "grdv_Spt_birim"}, on("kl_birim"));
    set({"grdAramaViewMinSipAdet"}, on("kl_min_siparisadet"));
    set({"grdAramaViewKoliAdet"}, on("KL_KOLIADEDI"));
    set({"grdAramaViewFabrikaStok", "grdSepetViewFabrikaStok"}, on("kl_TedarikciDurum"));
    set({"grdAramaViewKampanya"}, on("kl_kampanya"));
    set({"grdAramaViewDovizFiat"}, on("kl_dovizfiat"));
    set({"grdAramaViewDovizTipi"}, on("kl_doviztipi"));
    set({"grdAramaViewListeFiyati", "Grdv_Spt_ListeFiyati"}, on("kl_liste_fiyati"));
    set({"grdAramaViewKampanyaFiyati"}, on("kl_kampanya_fiyati"));
    set({"grdAramaViewNetMaliyet", "Grdv_Spt_NetFiyat"}, on("kl_net_maliyet"));
    set({"grdAramaViewKDVDahilMaliyet", "grdv_Spt_KDVNetFiyat", "Grdv_Spt_KDVNetToplam"},
        on("kl_kdv_dahil_net_maliyet"));
    // This flag is read differently: any value other than 0 and 2 shows the column. For example, 1
    // or 3 show it and 2 hides it.
    const int sizin = v.flag(QStringLiteral("kl_sizin_fiyatiniz"));
    set({"grdAramaViewSizinFiat"}, sizin != 0 && sizin != 2);
    set({"grdAramaViewIskFiat"}, on("kl_isk_fiat"));
    set({"grdAramaViewRafKodu", "grdv_Spt_RafKodu"}, on("kl_rafkodu"));

    // Stock locations: the flag shows the first column, the second with two
    // locations and the third with three.
    const bool durum = on("kl_stok_durumu");
    set({"grdAramaViewStokDurumu", "grdv_Spt_stokdurum"}, durum);
    set({"grdAramaViewStokDurumu1", "grdv_Spt_stokdurum1"}, durum && stokDurum > 1);
    set({"grdAramaViewStokDurumu2", "grdv_Spt_stokdurum2"}, durum && stokDurum == 3);
    const bool bakiye = on("kl_bakiye");
    set({"grdAramaViewBakiye", "Grdv_Spt_Bakiye"}, bakiye);
    set({"grdAramaViewBakiye1", "Grdv_Spt_Bakiye1"}, bakiye && stokDurum > 1);
    set({"grdAramaViewBakiye2", "Grdv_Spt_Bakiye2"}, bakiye && stokDurum == 3);

    // Indexed by discount number minus one, so kl_isk6 switches the basket column grdv_spt_KmpIsk.
    const char *basketIsk[] = {"grdv_Spt_isk1", "grdv_spt_isk2", "grdv_spt_isk3", "grdv_spt_isk4", "grdv_spt_isk5",
        "grdv_spt_KmpIsk", "grdv_spt_isk7"};
    bool genel = false;
    bool satir = false;
    for (int i = 1; i <= 7; ++i) {
        const bool visible = v.flag(QStringLiteral("kl_isk%1").arg(i)) == 1;
        vis.insert(QStringLiteral("grdAramaViewIsk%1").arg(i), visible);
        vis.insert(QLatin1String(basketIsk[i - 1]), visible);
        // Discounts 1 to 3 switch the general labels and boxes lblGenel1..3. Discounts 4 to 7
        // switch lblSatir1..4, so kl_isk5 maps to lblSatir2.
        if (i <= 3) {
            vis.insert(QStringLiteral("lblGenel%1").arg(i), visible);
            vis.insert(QStringLiteral("numGenel%1").arg(i), visible);
            genel = genel || visible;
        } else {
            vis.insert(QStringLiteral("lblSatir%1").arg(i - 3), visible);
            vis.insert(QStringLiteral("numSatir%1").arg(i - 3), visible);
            // Only discounts 4 to 6 can make the line panels visible. kl_isk7 shows its own label
            // and box but never pnlSatir1/2.
            if (i <= 6)
                satir = satir || visible;
        }
    }
    set({"pnlGenel1", "pnlGenel2"}, genel);
    set({"pnlSatir1", "pnlSatir2"}, satir);
    return vis;
}
