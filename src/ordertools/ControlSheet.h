#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class Db;
class QPagedPaintDevice;

// The program's own control sheet of a delivery note ("S İ P A R İ Ş  K O N T R O L
// F İ Ş İ"): the lines in the order the goods are picked (shelf, then stock).
struct KontrolFisi
{
    struct Satir
    {
        QString stokKodu, ureticiKodu, stokAdi, marka, satirNot, raf;
        double miktar = 0;
        double bakiye = 0; // stock before the note
    };

    QString belgeNo, cariKodu, cariIsim, adres, ilIlce, telefon, plasiyer;
    QDateTime tarih; // the note's date
    QDateTime basim; // when it was printed
    QString notlar[4]; // ACIK4, ACIK8, ACIK9, ACIK10
    QString siparisNumaralari; // each number preceded by a blank
    QString siparisTarihi; // date and time of the last order
    QString yazdiran; // user code
    std::vector<Satir> satirlar;
};

namespace ControlSheet {

inline constexpr int LinesPerPage = 32;

// Nothing when the delivery note is not found.
std::optional<KontrolFisi> load(Db &db, const QString &belgeNo, const QString &cariKodu, const QString &yazdiran);
int pageCount(const KontrolFisi &f);
void render(const KontrolFisi &f, QPagedPaintDevice &device);
// <dir>/kontrol-<number>.pdf; raises BayiError when it cannot be written.
QString writePdf(const KontrolFisi &f, const QString &dir);
// The print dialog's preview (modal).
void preview(const KontrolFisi &f);

} // namespace ControlSheet
