/*
 * Runs the add-to-basket flow for one stock. BilgiGetir first fills the stock record with its
 * prices, states and warning. Then come up to two yes/no questions and a zero-price refusal, each
 * of which ends the flow with false. Last, TfrmSiparisEkle is built with that stock's prices and
 * states and run through options.run, or modally when it is unset. Only a QDialog::Accepted result
 * counts as success.
 */
#include "basket/SiparisEkle.h"

#include "basket/TStokBilgiOps.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "widgets/ModalDialogs.h"

bool SiparisEkle(Db &db, const QString &sStokkodu, const QString &sGonderimYeri, const SiparisEkleOptions &options)
{
    // StokBilgi() returns a reference, so the stock code, destination and everything BilgiGetir
    // reads are written into that object rather than a local copy.
    TStokBilgi &stok = StokBilgi();
    const TProgramUser &user = ProgramUser();
    const TProperties &properties = Properties();

    stok.StokKodu = sStokkodu;
    stok.GonderimYeri = sGonderimYeri;
    BilgiGetir(db, stok, user.CariKodu);

    if (!stok.Uyari.isEmpty() && !AskConfirmation(stok.Uyari))
        return false;

    if (properties.SiparisUyarisi) {
        // Only a positive open balance from SiparisKontrol triggers the question; zero or a
        // negative value lets the order go ahead silently.
        const double bakiye = SiparisKontrol(db, stok, user.CariKodu);
        if (bakiye > 0
            && !AskConfirmation(QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede ") + FloatToStr(bakiye)
                + QStringLiteral(" adet bulunmakta. Tekrar sipariş geçmek istiyormusunuz...")))
            return false;
    }

    // The zero-price check comes after both questions, so the user may answer them and still be
    // refused here. The comparison is exact, so a tiny non-zero price passes.
    if (stok.ListeFiat == 0) {
        ShowMessageDialog(
            QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız."),
            MessageKind::Attention);
        return false;
    }

    TfrmSiparisEkle dlg(db, stok, user, properties, options.view, options.parent ? options.parent : dialogHost());
    dlg.setStock(sStokkodu, stok.ListeFiat, stok.NetFiat, stok.KdvliNetFiyat, stok.StokDurum, stok.StokDurum1,
        stok.StokDurum2, stok.FabrikaDurum);
    const int result = options.run ? options.run(dlg) : runModal(dlg);
    return result == QDialog::Accepted;
}
