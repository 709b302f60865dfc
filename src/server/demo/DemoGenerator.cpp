/*
 * Fills an SQLite database with repeatable demo data for a dealer ordering system: settings,
 * reference and price-condition tables, salesmen, customers, banners and messages. A Generator is
 * built from a database handle, options and an optional progress callback, and run() calls the
 * phases in a fixed order. Each phase opens and commits its own transaction and reports a
 * percentage. Random values come from Random objects built from the seed, a stream number and
 * often a record index, so one record's values do not depend on how many draws other records used.
 * referenceTables() fills m_conditions before people() reads them, and people() fills m_salesmen
 * and m_customers before messages() and the later phases read them.
 */
#include "server/demo/DemoGenerator.h"

#include "core/Ciphers.h"
#include "db/DbError.h"
#include "server/demo/DemoPictures.h"
#include "server/demo/DemoSql.h"
#include "server/schema/Schema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Demo {
namespace {

// Half-width of the precomputed date table: day() covers today plus or minus 4000 days, about
// eleven years each way, and clamps anything beyond that.
constexpr int DayOffset = 4000;

// Random streams of the generator's phases.
enum Stream : uint64_t {
    // Each value is passed with the seed as the stream argument of Random, so each phase draws
    // from its own sequence.
    ConditionData = 20,
    CustomerData = 21,
    SalesmanData = 22,
    MessageData = 23,
    PasswordData = 24
};

// Hashes a plain password with PasswordDigest and returns it as a std::string, in the form written
// into the password columns below.
std::string digest(const char *password)
{
    return PasswordDigest(QString::fromUtf8(password)).toStdString();
}

// UTF-8 upper-case name pools that Random::pick samples. Upper case matters because plural() and
// asciiLower() only handle upper-case Turkish letters.
const char *const Surnames[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN",
    "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK", "POLAT", "ÖZCAN",
    "KORKMAZ", "ÇAKIR", "ERDOĞAN", "YAVUZ", "CAN", "ACAR", "ŞEN", "AKTAŞ", "GÜLER", "YALÇIN", "GÜNEŞ", "BOZKURT",
    "BULUT", "KESKİN", "ÜNAL", "TURAN", "GÜL", "ÖZER", "IŞIK", "KAPLAN", "AVCI", "SARI", "TEKİN", "TAŞ", "KÖSE",
    "YÜKSEL", "ATEŞ", "AKSOY"};
const char *const FirstNames[] = {"AHMET", "MEHMET", "MUSTAFA", "ALİ", "HASAN", "HÜSEYİN", "İBRAHİM", "MURAT", "EMRE",
    "BURAK", "SERKAN", "VOLKAN", "FATİH", "KEMAL", "OSMAN", "YUSUF", "AYŞE", "FATMA", "ZEYNEP", "ELİF", "SELİN",
    "MERVE", "EBRU", "DERYA"};
const char *const FirmKinds[] = {"OTO YEDEK PARÇA LTD. ŞTİ.", "OTOMOTİV SAN. VE TİC. LTD. ŞTİ.", "OTO SANAYİ TİC. A.Ş.",
    "OTO YEDEK PARÇA", "OTOMOTİV", "MOTORLU ARAÇLAR TİC. LTD. ŞTİ.", "OTO ELEKTRİK", "FREN VE DEBRİYAJ",
    "OTO AKSESUAR VE YEDEK PARÇA"};
const char *const Streets[] = {"ATATÜRK CAD.", "İSTİKLAL CAD.", "CUMHURİYET CAD.", "GAZİ BULVARI", "İNÖNÜ CAD.",
    "MİMAR SİNAN CAD.", "SANAYİ CAD.", "FEVZİ ÇAKMAK CAD."};

// area is the phone prefix passed to phone(). region indexes Regions and is stored as the
// two-digit code region + 1. districts must not be empty, because people() picks from it with
// r.below(size).
struct City
{
    const char *name;
    const char *area;
    int region;
    std::vector<const char *> districts;
};

// A function-local static, built once on first use. The same city name appears twice with
// different area codes, and a lookup by name, as in people()'s demo lambda, stops at the first
// match.
const std::vector<City> &cities()
{
    static const std::vector<City> c = {
        {"İSTANBUL", "0212", 0, {"BAĞCILAR", "İKİTELLİ", "BAYRAMPAŞA", "ESENYURT", "MASLAK", "ZEYTİNBURNU"}},
        {"İSTANBUL", "0216", 0, {"ÜMRANİYE", "PENDİK", "KARTAL", "TUZLA"}},
        {"ANKARA", "0312", 1, {"OSTİM", "SİTELER", "YENİMAHALLE", "ETİMESGUT", "ŞAŞMAZ"}},
        {"İZMİR", "0232", 2, {"BORNOVA", "KARABAĞLAR", "BAYRAKLI", "ÇİĞLİ"}},
        {"BURSA", "0224", 0, {"OSMANGAZİ", "NİLÜFER", "YILDIRIM"}},
        {"KONYA", "0332", 1, {"SELÇUKLU", "KARATAY", "MERAM"}},
        {"ADANA", "0322", 3, {"SEYHAN", "YÜREĞİR", "ÇUKUROVA"}},
        {"ANTALYA", "0242", 3, {"KEPEZ", "MURATPAŞA"}},
        {"KAYSERİ", "0352", 1, {"MELİKGAZİ", "KOCASİNAN"}},
        {"GAZİANTEP", "0342", 5, {"ŞEHİTKAMİL", "ŞAHİNBEY"}},
        {"SAMSUN", "0362", 4, {"İLKADIM", "ATAKUM"}},
        {"TRABZON", "0462", 4, {"ORTAHİSAR", "AKÇAABAT"}},
        {"ESKİŞEHİR", "0222", 1, {"ODUNPAZARI", "TEPEBAŞI"}},
        {"DİYARBAKIR", "0412", 5, {"BAĞLAR", "KAYAPINAR"}},
        {"ERZURUM", "0442", 6, {"YAKUTİYE", "PALANDÖKEN"}},
    };
    return c;
}

// Seven entries whose order defines region codes "01" to "07" in referenceTables(), so every
// City::region must be below 7.
const char *const Regions[] = {
    "MARMARA", "İÇ ANADOLU", "EGE", "AKDENİZ", "KARADENİZ", "GÜNEYDOĞU ANADOLU", "DOĞU ANADOLU"};

// Plural suffix by the last vowel of a (Turkish upper-case) word.
std::string plural(const std::string &word)
{
    // Finds the right-most back vowel and the right-most front vowel by byte position in the UTF-8
    // string, and the later one picks the suffix. For "KAYA" the last A at byte 3 gives "KAYALAR".
    // For "DEMİR", İ at byte 3 beats E at byte 1 and gives "DEMİRLER". A word with no vowel keeps
    // the default and gets "LAR".
    static const std::string back[] = {"A", "I", "O", "U"};
    static const std::string front[] = {"E", "İ", "Ö", "Ü"};
    size_t best = std::string::npos;
    bool isBack = true;
    for (const auto &v : back) {
        const size_t p = word.rfind(v);
        if (p != std::string::npos && (best == std::string::npos || p > best)) {
            best = p;
            isBack = true;
        }
    }
    for (const auto &v : front) {
        const size_t p = word.rfind(v);
        if (p != std::string::npos && (best == std::string::npos || p > best)) {
            best = p;
            isBack = false;
        }
    }
    return word + (isBack ? "LAR" : "LER");
}

std::string phone(Random &r, const char *area)
{
    char buf[32];
    // Builds a landline number such as "0212 345 67 89" from the area code and three random
    // groups. The 32-byte buffer holds it with a four-character area code.
    std::snprintf(buf, sizeof buf, "%s %03d %02d %02d", area, r.range(200, 699), r.range(10, 99), r.range(10, 99));
    return buf;
}

std::string mobile(Random &r)
{
    char buf[32];
    // Mobile numbers always start with "05" followed by two digits from 30 to 59, for example
    // "0532 123 45 67".
    std::snprintf(
        buf, sizeof buf, "05%02d %03d %02d %02d", r.range(30, 59), r.range(100, 999), r.range(10, 99), r.range(10, 99));
    return buf;
}

std::string asciiLower(const std::string &s)
{
    std::string out;
    for (const QChar c : QString::fromStdString(s)) {
        switch (c.unicode()) {
        case u'Ç':
            out += 'c';
            break;
        case u'Ğ':
            out += 'g';
            break;
        case u'İ':
        case u'I':
            out += 'i';
            break;
        case u'Ö':
            out += 'o';
            break;
        case u'Ş':
            out += 's';
            break;
        case u'Ü':
            out += 'u';
            break;
        case u' ':
            out += '.';
            break;
        default:
            if (c.unicode() < 0x80 && c.isLetterOrNumber())
                out += char(c.toLower().unicode());
        }
    }
    return out;
}

} // namespace

int customerCount(int products)
{
    // One customer per hundred products, kept between 80 and 5000. 20000 products give 200
    // customers, and 3000 products still give 80.
    return std::clamp(products / 100, 80, 5000);
}

int salesmanCount(int customers)
{
    // One salesman per forty customers, kept between 4 and 60. 200 customers give 5 salesmen.
    return std::clamp(customers / 40, 4, 60);
}

Generator::Generator(sqlite3 *db, const DemoOptions &options, const DemoData::Progress &progress)
    : m_db(db)
    , m_opt(options)
    , m_progress(progress)
    , m_cat(options.seed, options.products, options.pictureEvery, options.maxPictures)
    , m_today(options.today.isValid() ? options.today : QDate::currentDate())
{
    // Entry i is the midnight string "YYYY-MM-DD 00:00:00" for i - DayOffset days ago. Positive
    // offsets are the past and negative ones the future, so entry 0 lies 4000 days ahead of
    // m_today. Precomputing avoids date arithmetic in the insert loops.
    m_days.reserve(2 * DayOffset + 1);
    for (int k = -DayOffset; k <= DayOffset; ++k) {
        const QDate d = m_today.addDays(-k);
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", d.year(), d.month(), d.day());
        m_days.emplace_back(buf);
    }
}

const std::string &Generator::day(int daysAgo) const
{
    // Shifts the clamped offset by DayOffset to get the index. day(0) is today at midnight and
    // day(-3650) is about ten years ahead. Out-of-range values quietly return the last entry, so
    // day(5000) equals day(4000).
    return m_days[size_t(std::clamp(daysAgo, -DayOffset, DayOffset) + DayOffset)];
}

std::string Generator::at(int daysAgo, int hour, int minute, int second) const
{
    std::string s = day(daysAgo);
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    // Overwrites the eight time characters that start at offset 11 of the copied day string.
    // at(10, 8, 0) gives the date ten days ago at "08:00:00".
    s.replace(11, 8, buf);
    return s;
}

int Generator::year() const
{
    return m_today.year();
}

void Generator::progress(int percent, const char *step)
{
    // With no callback, progress is silent and cancellation is impossible.
    if (!m_progress)
        return;
    percent = std::clamp(percent, 0, 100);
    // A false return from the callback cancels generation by throwing DbError, which unwinds
    // through the current phase and run(). m_lastPercent is then left at the previous accepted
    // value.
    if (!m_progress(percent, QString::fromUtf8(step)))
        throw DbError(QStringLiteral("Demo veritabanı oluşturma iptal edildi."));
    m_lastPercent = percent;
}

void Generator::begin()
{
    exec(m_db, "BEGIN");
}

void Generator::commit()
{
    exec(m_db, "COMMIT");
}

std::string Generator::nextNumber(const char *kind, const char *series)
{
    // One counter per kind/series pair. A new key starts at zero, so the first number issued is 1.
    // kind only separates the counters and is not printed.
    long long &last = m_series[std::string(kind) + "/" + series];
    ++last;
    char buf[32];
    // Pads the counter with zeros so that series plus digits fill 15 characters. The first call
    // with series "A" gives "A00000000000001".
    std::snprintf(buf, sizeof buf, "%s%0*lld", series, int(15 - std::strlen(series)), last);
    return buf;
}

std::string Generator::uuid(Random &r) const
{
    char buf[40];
    const uint64_t a = r.next(), b = r.next();
    // Formats two 64-bit draws as an upper-case version-4 UUID. The third group is forced to start
    // with 4, and the fourth group gets its top two bits set to 10 by ORing 0x8000 onto 14 random
    // bits.
    std::snprintf(buf, sizeof buf, "%08X-%04X-4%03X-%04X-%012llX", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
        unsigned(a & 0xFFF), unsigned(0x8000 | ((b >> 48) & 0x3FFF)),
        static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return buf;
}

Line Generator::priceLine(const Customer &c, int productIndex, double qty, Random &r) const
{
    // Needs m_conditions already filled by referenceTables() and a valid c.condIndex. brandLine
    // and brandExtra are indexed by the product's brand in the same order as brands().
    const Product p = m_cat.product(productIndex);
    const Condition &k = m_conditions[size_t(c.condIndex)];
    Line l;
    l.product = productIndex;
    l.qty = qty;
    l.gross = p.price;
    l.isk[0] = k.isk1;
    l.isk[1] = k.isk2;
    l.isk[2] = k.isk3;
    // A brand line step of 0 falls back to the condition's default line step, which is 2 for every
    // code except C.
    l.isk[3] = k.brandLine[size_t(p.brand)] > 0 ? k.brandLine[size_t(p.brand)] : k.defaultLine;
    l.isk[5] = k.brandExtra[size_t(p.brand)];
    // This chance is always drawn, even when it fails, so callers' random sequences advance by one
    // draw for every line priced.
    if (r.chance(0.03))
        l.isk[4] = 5; // salesman's extra discount on the line
    double net = p.price;
    // Discounts compound: each step applies to the price left after the previous one. Price 200
    // with steps 10, 5 and 2 gives 200 × 0.9 × 0.95 × 0.98 = 167.58. Elements not set here keep
    // Line's default values. The brand-and-group rows written to TB_KOSULDETAY are not applied
    // here.
    for (double d : l.isk)
        net *= 1.0 - d / 100.0;
    l.net = round2(net);
    return l;
}

DemoData::Summary Generator::run()
{
    // Settings and reference tables share one transaction. Every later phase begins and commits
    // its own.
    progress(0, "Ayarlar ve tanımlar yazılıyor");
    begin();
    // referenceTables() must run before people(), which picks customer conditions from
    // m_conditions. people() must run before messages(), which reads m_salesmen and m_customers.
    settings();
    referenceTables();
    commit();
    products();
    people();
    documents();
    accounts();
    orderTools();
    messages();
    relations();
    invoices();
    orderFollowUp();
    voice();
    finance();
    babs();

    progress(80, "İndeksler oluşturuluyor");
    // Runs only after every phase has inserted its rows. The progress text labels this step as
    // building the indexes.
    Schema::finishBulkLoad(m_db);
    progress(97, "İstatistikler hesaplanıyor");
    // analysis_limit caps the rows SQLite's ANALYZE samples per index, which bounds the time of
    // the statistics pass on large demo sizes.
    exec(m_db, "PRAGMA analysis_limit = 400; ANALYZE;");
    progress(100, "Tamamlandı");
    // customers and salesmen were already filled by people(). Only the product count is taken
    // here, from the catalogue.
    m_summary.products = m_cat.productCount();
    return m_summary;
}

// ------------------------------------------------------------------ settings

void Generator::settings()
{
    // One settings row with every literal inline. The single placeholder is filled with the
    // generated POS picture.
    Insert ins(m_db,
        "INSERT INTO tb_ayarlar (AYAR_ID, teccat_adres, ISKATALOG, KATALOG_NAME, VTSUNUCU_ADRES, VTSUNUCU_USER,"
        " VTSUNUCU_PASSWORD, vtsunucu_dbase, WEBADRESI, SERINO, VERSIYON, YAZIHIZI, ISK1NAME, ISK2NAME, ISK3NAME,"
        " ISK4NAME, ISK5NAME, ISK6NAME, ISK7NAME, KMPISKONTOSU, CEPISKNAME, DOVIZ_ISVISIBLE, HDOKUM_ISPASSWORD,"
        " ISIRSALIYE, FATURA_KILIT, ISSEPETSORGU, ISPRINTCHECK, FATURA_MESAJ, TUM_KILIT, TUM_MESAJ, PRG_BASLIK,"
        " ISMINSIPARIS, ISPLSCHANGE, IS_SIPARISLIMIT, IS_KARGOLIMIT, SIPARIS_LIMITMESAJ, KARGO_LIMITMESAJ,"
        " SIPARIS_LIMITTUTAR, KARGO_LIMITTUTAR, YASLANDIRMA, IRSALIYE_OZELDIZAYN, KDVDAHIL, ISSIPARISBAKIYE,"
        " WEBOEM, BANNER_SURE, BANNER_TEKRAR, YAZI_TEKRAR, VADE_UYARI, VADE_ALTLIMIT, VADE_GECMISGUN, VADE_MESAJ,"
        " ISBAKIYETAKIBI, ISKALEMNOT, COKLUCARI, PROJE_KODU, IS_PROJE, AKTARIM_TIPI, DEK_SERINO, IS_AKTARIM,"
        " MUADILVARYOK, EKRAN_KARARTMA, MUADIL_AYRIEKRAN, PRG_BILGI, IS_COKLUSUBE, PUAN_AKTIF, PUAN_URUN,"
        " MUADILCOKLUEKLEME, SIPARIS_DEGISIM, SIPARIS_ISKONTODEGISTIREMESIN, SANALPOS_EXTERNAL, IADE_AKTIF,"
        " CEKSENET_BUGUN_UYARI, IADEURL, SEPET_HIZLICARI, KATALOG_GORUNUM, RENK1, RENK2, SANALPOS_ISACTIVE,"
        " SANALPOS_WEB_ADRESYENI, SERIOTOGELSIN, MUHASEBEONAY, YASLANDIRMACIKSIN, MUSTERIISIM, YURUYENYAZI,"
        " POS_IMAGE, ALTBANNER, FIYATSEKMESI, MUADILGELSIN, SIPARIS_UYARISI, USTBANNER, SUBE_KODU, DEPO_KODU,"
        " SUBE_ADI, PROGRAMMUSTERI_ISPASSIVE, PROGRAMPLASIYER_ISPASSIVE, PROGRAMPASSIVE_MESSAGE) VALUES ("
        "1, 'https://katalog.norsel.example.com/', 1, 'Elektronik Katalog', '', '', '', 'NORSEL',"
        " 'https://www.norsel.example.com', 'A', '1.0.0.1', 30, 'İSK 1', 'İSK 2', 'İSK 3', 'İSK 4', 'İSK 5',"
        " 'İSK 6', 'İSK 7', 'KMP İSK', 'CEP İSK', 1, 0, 1, 1, 1, 0,"
        " 'Cari hesabınız fatura işlemlerine kapalıdır. Lütfen muhasebe bölümümüzle görüşünüz.', 1,"
        " 'Cari hesabınız tüm işlemlere kapalıdır. Sipariş veremezsiniz.', 'NORSEL B2B Sipariş', 1, 1, 1, 1,"
        " 'Minimum sipariş tutarı 1.000,00 TL''dir.',"
        " '2.500,00 TL altındaki siparişlerde kargo ücreti alıcıya aittir.', 1000, 2500, 1, 0, 0, 0, 0, 5, 100,"
        " 3, 1, 1000, 30, 'Lütfen vadesi geçmiş borcunuzu en kısa sürede ödeyiniz.', 1, 1, 1, '', 0, '', '',"
        " 0, 1, 1, 0, 'Destek Hattı: 0212 555 00 00', 0, 1, 1, 0, 1, 0, 0, 1, 1,"
        " 'https://iade.norsel.example.com/Iade', 1, 0, 16773836, 14543863, 1,"
        " 'https://pos.norsel.example.com/', 'E', 'H', 'E', 'E', 'E', ?, 'E', 'E', 'E', 'E', 'E', '0', 0,"
        " 'MERKEZ', 0, 0, 'Program bakım nedeniyle geçici olarak kullanıma kapalıdır.')");
    ins.row(posPicture());

    // Branch codes '0' to '2' match the SUBE_KODU values in the DEPO and invoice-parameter rows of
    // the same batch.
    exec(m_db,
        "INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES ('0', 0, 'MERKEZ'),"
        " ('1', 1, 'ANKARA ŞUBE'), ('2', 2, 'İZMİR ŞUBE');"
        "INSERT INTO TB_DEPO (DEPO_KODU, DEPO_ADI, SUBE_KODU, IL) VALUES (0, 'MERKEZ DEPO', '0', 'İSTANBUL'),"
        " (1, 'ANKARA DEPO', '1', 'ANKARA'), (2, 'İZMİR DEPO', '2', 'İZMİR'), (3, 'DIŞ DEPO', '0', 'KOCAELİ');"
        "INSERT INTO TBLSFATUPRM (SUBE_KODU, C_YEDEK16, KDV_DAHIL, SERI) VALUES (0, 'E', 'H', 'A'), (1, 'E', 'H', 'B'),"
        " (2, 'H', 'H', 'C');"
        "INSERT INTO sys_databases (database_id, name) VALUES (1, 'NORSEL');"
        "INSERT INTO TBLSIRKET (SIRKET, SIRKET_ADI, YIL) VALUES ('NORSEL', 'NORSEL OTOMOTİV YEDEK PARÇA A.Ş.', NULL);"
        "INSERT INTO tb_snlps_DigerOdemeSistemleri (INCKEYNO, ISAKTIF, SISTEM_ADI, URL) VALUES"
        " (1, 0, 'VELMARDIS', 'https://odeme.norsel.example.com/');");

    // The current year uses the bare company name. The two previous years use the name with the
    // year appended, for example the name followed by 2023 for year() - 1 when year() is 2024.
    Insert years(m_db, "INSERT INTO TB_STOKTABLO (SIRKET, YIL) VALUES (?, ?)");
    years.row("NORSEL", year());
    years.row("NORSEL" + std::to_string(year() - 1), year() - 1);
    years.row("NORSEL" + std::to_string(year() - 2), year() - 2);

    Insert rates(
        m_db, "INSERT INTO TB_DOVIZ (DOVIZ_ID, DOVIZ_ADI, ACIKLAMA, DOVIZ_DEGER, TARIH) VALUES (?, ?, ?, ?, ?)");
    // Exchange rates come from the catalogue, so prices and currency values agree, and are dated
    // today at midnight.
    rates.row(1, "USD", "Amerikan Doları", m_cat.dollarRate(), day(0));
    rates.row(2, "EUR", "Euro", m_cat.euroRate(), day(0));

    Insert users(
        m_db, "INSERT INTO TBLNETSISKULLANICI (SIRKET, KULLANICI_ADI, SIFRE, AD_SOYAD, AKTIF) VALUES (?, ?, ?, ?, 1)");
    // The ERP user gets the shared demo password. The second row's password is a fixed literal,
    // also stored only as a digest.
    users.row(
        DemoData::Users::ErpCompany, DemoData::Users::ErpUser, digest(DemoData::Users::Password), "NETSIS KULLANICISI");
    users.row(DemoData::Users::ErpCompany, "MUHASEBE", digest("Muhasebe.2024"), "MUHASEBE BÖLÜMÜ");
}

void Generator::referenceTables()
{
    // Only one stream is used for the whole phase. Its draws happen only inside the condition
    // loop, so only that loop's order affects the values.
    Random r(m_opt.seed, ConditionData);
    const auto &groups = mainGroups();
    {
        // Group and subgroup order numbers are 1-based running counters. Subgroup numbering
        // restarts for each main group.
        Insert g(m_db, "INSERT INTO TB_STOKGRUP (GRUP_KODU, GRUP_ADI, SIRA) VALUES (?, ?, ?)");
        Insert s(m_db, "INSERT INTO TB_STOKALTGRUP (ALTGRUP_KODU, GRUP_KODU, ALTGRUP_ADI, SIRA) VALUES (?, ?, ?, ?)");
        int order = 0;
        for (const MainGroup &mg : groups) {
            g.row(mg.code, mg.name, ++order);
            int sorder = 0;
            for (const SubGroup &sg : mg.subs)
                s.row(sg.code, mg.code, sg.name, ++sorder);
        }
    }
    {
        // Each Insert lives inside its own block, so it is destroyed at the end of that block
        // before the next table's statement is prepared.
        Insert b(m_db, "INSERT INTO TB_MARKA (MARKA, ACIKLAMA, ULKE, SIRA, AKTIF) VALUES (?, ?, ?, ?, 1)");
        int order = 0;
        for (const Brand &brand : brands())
            b.row(brand.name, std::string(brand.name) + " YEDEK PARÇA", brand.country, ++order);
    }
    {
        Insert makes(m_db, "INSERT INTO TB_ARACMARKA (ARAC_MARKA, SIRA) VALUES (?, ?)");
        int order = 0;
        for (const char *make : vehicleMakes())
            makes.row(make, ++order);
        Insert models(m_db,
            "INSERT INTO TB_ARACMODEL (MODEL_ID, ARAC_MARKA, ARAC_MODEL, KASA, MOTOR, YIL_BAS, YIL_BIT)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)");
        int id = 0;
        for (const VehicleModel &m : vehicleModels())
            models.row(++id, m.make, m.model, m.body, m.engine, m.from, m.to);
    }
    {
        Insert regions(m_db, "INSERT INTO TB_BOLGE (BOLGE_KODU, BOLGE_ADI) VALUES (?, ?)");
        // Writes codes "01" to "07" for the seven Regions. Customers' BOLGE_KODU uses the same
        // region + 1 format.
        for (int i = 0; i < 7; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "%02d", i + 1);
            regions.row(code, Regions[i]);
        }
    }

    // Price conditions: general steps per code, line steps per supplier brand.
    struct Def
    {
        // The code, the general discount steps ISK1 to ISK3 in percent, and the payment term in
        // days of one price condition.
        const char *code, *caption;
        double i1, i2, i3;
        int term;
    };
    // people() draws each customer's condition with seven weights listed in this same order, so
    // reordering or adding entries changes the mix.
    const Def defs[] = {
        {"A1", "A1 BAYİ", 10, 5, 0, 60},
        {"A2", "A2 BAYİ", 8, 3, 0, 45},
        {"B1", "B1 BAYİ", 6, 0, 0, 30},
        {"B2", "B2 BAYİ", 5, 0, 0, 30},
        {"C", "PERAKENDE", 0, 0, 0, 0},
        {"TOPTAN", "TOPTANCI", 15, 5, 2, 90},
        {"FILO", "FİLO MÜŞTERİSİ", 7, 0, 0, 30},
    };
    // Zero appears twice, so a non-retail condition has a 2-in-8 chance of no specific step for a
    // brand.
    const double lineSteps[] = {0, 0, 2, 3, 5, 5, 7.5, 10};
    Insert kosul(
        m_db, "INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA, ISK1, ISK2, ISK3, VADE_GUN) VALUES (?, ?, ?, ?, ?, ?)");
    Insert detay(m_db,
        "INSERT INTO TB_KOSULDETAY (KOSUL_KODU, STOK_KODU, MARKA, GRUP_KODU, ISK4, ISK6, ISK7, BASLANGIC,"
        " BITIS) VALUES (?, '', ?, ?, ?, ?, 0, NULL, NULL)");
    for (const Def &d : defs) {
        Condition c;
        c.code = d.code;
        c.caption = d.caption;
        c.isk1 = d.i1;
        c.isk2 = d.i2;
        c.isk3 = d.i3;
        c.termDays = d.term;
        // Retail code C gets no default line step. Every other code gets 2.
        c.defaultLine = c.code == "C" ? 0 : 2;
        kosul.row(d.code, d.caption, d.i1, d.i2, d.i3, d.term);
        // Row with empty brand and group that stores the condition's default line step.
        detay.row(d.code, "", "", c.defaultLine, 0.0);
        for (const Brand &b : brands()) {
            // For code C the short-circuit skips pick and chance, so C consumes no draws. The
            // brand values of later conditions therefore do not depend on how many brands C has.
            const double line = c.code == "C" ? 0 : r.pick(lineSteps);
            const double extra = c.code != "C" && r.chance(0.15) ? double(r.range(1, 3)) : 0.0;
            // brandLine and brandExtra get one entry for every brand in brands() order, zeros
            // included, which priceLine() relies on. Only non-zero pairs become TB_KOSULDETAY
            // rows.
            c.brandLine.push_back(line);
            c.brandExtra.push_back(extra);
            if (line > 0 || extra > 0)
                detay.row(d.code, b.name, "", line, extra);
        }
        // a few brand and group specials, more specific than the brand rows
        if (c.code == "A1" || c.code == "TOPTAN") {
            detay.row(d.code, "DORUKFREN", "01", 12.0, 0.0);
            detay.row(d.code, "KUZEYFILTER", "04", 10.0, 2.0);
        }
        m_conditions.push_back(std::move(c));
    }

    exec(m_db,
        "INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, SIRA, AKTIF) VALUES"
        " ('KARGO', 'Anlaşmalı kargo ile gönderim', 1, 1), ('AMBAR', 'Ambar ile gönderim', 2, 1),"
        " ('ARAC', 'Firma aracımız ile teslimat', 3, 1), ('GELAL', 'Müşteri depodan teslim alacak', 4, 1),"
        " ('OTOBUS', 'Otobüs ile gönderim', 5, 1), ('KURYE', 'Şehir içi kurye', 6, 1);"
        "INSERT INTO TB_KATALOG (INCKEYNO, katalogisim, katalogadres, SIRA) VALUES"
        " (2, 'Filtre Uygulama Listesi', 'https://katalog.norsel.example.com/filtre.pdf', 2),"
        " (3, 'Süspansiyon ve Direksiyon', 'https://katalog.norsel.example.com/suspansiyon.pdf', 3);"
        "INSERT INTO TB_BANKA (INCKEYNO, banka_adi, subesi, hesap_no, iban_no, aciklama, SIRA) VALUES"
        " (1, 'ÖRNEK BANK A.Ş.', 'İKİTELLİ OSB ŞUBESİ', '1234-5678901', 'TR12 0001 0012 3456 7890 1234 56', 'TL hesabı', 1),"
        " (2, 'DEMO KATILIM BANKASI', 'BAĞCILAR ŞUBESİ', '9876-5432101', 'TR34 0002 0098 7654 3210 1987 65', 'TL hesabı', 2),"
        " (3, 'ÖRNEK BANK A.Ş.', 'İKİTELLİ OSB ŞUBESİ', '1234-5678902', 'TR56 0001 0012 3456 7890 1234 57', 'EUR hesabı', 3);");
    // Catalogue row 1 is inserted separately because its title includes the current year.
    Insert katalog(m_db, "INSERT INTO TB_KATALOG (INCKEYNO, katalogisim, katalogadres, SIRA) VALUES (1, ?, ?, 1)");
    katalog.row("Fren Grubu Kataloğu " + std::to_string(year()), "https://katalog.norsel.example.com/fren.pdf");

    Insert robot(m_db, "INSERT INTO tb_robot (d_kelime, y_kelime) VALUES (?, ?)");
    // Each entry pairs a search word with comma-separated misspellings of it, stored as one
    // string.
    const char *words[][2] = {
        {"BALATA", "BALATE,BLATA,BALTA"},
        {"AMORTISOR", "AMURTISOR,AMORTOSOR,AMORTİSOR"},
        {"FILTRE", "FILITRE,FİLİTRE,FLTRE"},
        {"TRIGER", "TIRIGER,TRİGIR,TRGER"},
        {"DEBRIYAJ", "DEBRİYAJ,DEBRIAJ,DEBRİYAS"},
        {"RADYATOR", "RADYETOR,RADİYATOR,RADYTR"},
        {"SALINCAK", "SALINCAK,SALINJAK,SALINCK"},
        {"ROTIL", "ROTİL,RODİL,ROTL"},
        {"BUJI", "BUJİ,BUCİ,BUGİ"},
        {"DEVIRDAIM", "DEVİRDAİM,DEVRDAİM,DEVIRDAM"},
        {"KOMPRESOR", "KOMPRASOR,KOMPRESR,KONPRESÖR"},
        {"SUSPANSIYON", "SÜSPANSİYON,SUSPANSİYON,SÜSPANSYON"},
        {"DISK", "DİSK,DISKI,DİSKİ"},
        {"HORTUM", "HORTUN,HORTM"},
        {"SENSOR", "SENSÖR,SENSORU,SENSR"},
        {"TAKOZ", "TAKOS,TAKOZU"},
    };
    for (const auto &w : words)
        robot.row(w[0], w[1]);
}

// ------------------------------------------------------------------ people

void Generator::people()
{
    progress(62, "Cariler ve plasiyerler yazılıyor");
    begin();
    // The customer count follows the catalogue's product count, and the salesman count follows the
    // customer count.
    const int customerTotal = customerCount(m_cat.productCount());
    const int salesmanTotal = salesmanCount(customerTotal);

    // salesmen: PLS01 (demo), PLS02.., and the sales-support user DESTEK
    for (int i = 0; i < salesmanTotal; ++i) {
        // Each salesman gets his own sequence keyed by his index, so adding salesmen leaves
        // earlier ones unchanged.
        Random r(m_opt.seed, SalesmanData, uint64_t(i));
        Salesman s;
        char code[16];
        std::snprintf(code, sizeof code, "PLS%02d", i + 1);
        // Codes run PLS01, PLS02 and so on. The two-digit width is enough because salesmanCount()
        // never exceeds 60.
        s.login = s.code = code;
        // The first salesman has a fixed name. This name draw is skipped for index 0, but that
        // salesman's mobile() draws still come from the same sequence.
        s.name = i == 0 ? std::string("MURAT KAYA") : std::string(r.pick(FirstNames)) + " " + r.pick(Surnames);
        s.phone = mobile(r);
        s.email = asciiLower(s.name) + "@norsel.example.com";
        m_salesmen.push_back(s);
    }
    {
        // The support user is appended after the regular salesmen with type 2. So m_salesmen holds
        // salesmanTotal + 1 entries and support is always last.
        Salesman d;
        d.login = d.code = DemoData::Users::Support;
        d.name = "SATIŞ DESTEK";
        d.type = 2;
        d.phone = "0212 555 00 10";
        d.email = "destek@norsel.example.com";
        m_salesmen.push_back(d);
    }
    // The ERP password column gets this encoded form of the demo password, while the login column
    // gets a digest.
    const QString erpPassword = OwnBase64Encode(QString::fromLatin1(DemoData::Users::Password));
    {
        Insert pls(m_db,
            "INSERT INTO tb_plasiyer (plasiyer_giris_kodu, PLASIYER_KODU, PLASIYER_ADI, sifre,"
            " KULLANICI_TIPI, AKTIF, TUM_CARILER, NETSIS_KULLANICI, NETSIS_SIFRE, ISK_ISACTIVE,"
            " ISKKISIT_ISACTIVE, SIPARIS_MESSAGE, POS_MESSAGE, ISOZELFIYAT, IADEYETKI, PRIM_ORANI, CEPTEL,"
            " EMAIL, kl_isk7) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert rep(m_db, "INSERT INTO TB_PLSKAYIT (KOD, ACIKLAMA, CEPTEL, EMAIL) VALUES (?, ?, ?, ?)");
        for (size_t i = 0; i < m_salesmen.size(); ++i) {
            const Salesman &s = m_salesmen[i];
            Random r(m_opt.seed, PasswordData, 1000 + i);
            // The first salesman and the support user share the demo password. Every other
            // salesman gets "P" plus six random digits.
            const bool demo = i == 0 || s.type == 2;
            const std::string password =
                demo ? std::string(DemoData::Users::Password) : "P" + std::to_string(r.range(100000, 999999));
            const bool support = s.type == 2;
            const bool erp = demo;
            // Only support gets access to all customers, order and POS messages and a zero
            // commission rate. The first salesman and support get special pricing. Every third
            // salesman, starting with the first, gets the restricted-discount flag.
            pls.row(s.login, s.code, s.name, digest(password.c_str()), s.type, support ? 1 : 0,
                erp ? DemoData::Users::ErpUser : "", erp ? erpPassword : QString(), 1, i % 3 == 0 ? 1 : 0,
                support ? 1 : 0, support ? 1 : 0, support || i == 0 ? 1 : 0, support ? "DESTEK" : "PLASIYER",
                support ? 0.0 : 1.5, s.phone, s.email, 0);
            // Support is not registered as a field salesman in TB_PLSKAYIT.
            if (!support)
                rep.row(s.code, s.name, s.phone, s.email);
        }
    }

    // customers
    const auto &cityList = cities();
    m_customers.reserve(size_t(customerTotal));
    for (int k = 0; k < customerTotal; ++k) {
        // Each customer has its own sequence keyed by its index, as for the salesmen.
        Random r(m_opt.seed, CustomerData, uint64_t(k));
        Customer c;
        char code[16];
        // Numbers 999 accounts per middle group: k = 0 gives "120.01.001", k = 998 gives
        // "120.01.999" and k = 999 gives "120.02.001".
        std::snprintf(code, sizeof code, "120.%02d.%03d", k / 999 + 1, k % 999 + 1);
        c.code = code;
        const std::string surname = r.pick(Surnames);
        // Chooses one of three name forms with equal weight: surname, first name plus surname, or
        // the plural surname from plural(), each followed by a firm kind.
        switch (r.below(3)) {
        case 0:
            c.name = surname + " " + r.pick(FirmKinds);
            break;
        case 1:
            c.name = std::string(r.pick(FirstNames)) + " " + surname + " " + r.pick(FirmKinds);
            break;
        default:
            c.name = plural(surname) + " " + r.pick(FirmKinds);
            break;
        }
        const City &city = cityList[size_t(r.below(int(cityList.size())))];
        c.city = city.name;
        c.district = city.districts[size_t(r.below(int(city.districts.size())))];
        c.region = city.region;
        c.phone = phone(r, city.area);
        c.address = r.chance(0.6) ? c.district + " SANAYİ SİTESİ " + std::to_string(r.range(1, 40))
                + ". BLOK NO:" + std::to_string(r.range(1, 120))
                                  : std::string(r.pick(Streets)) + " NO:" + std::to_string(r.range(1, 250));
        // The company flag is true when the name contains "LTD" or "A.Ş.", so it depends on which
        // firm kind was picked.
        c.company = c.name.find("LTD") != std::string::npos || c.name.find("A.Ş.") != std::string::npos;
        c.taxOffice = c.district + " V.D.";
        // One digit from 1 to 9 plus a nine-digit number gives a ten-digit tax number. The substr
        // leaves the nine digits unchanged.
        c.taxNo = std::to_string(r.range(1, 9)) + std::to_string(r.range(100000000, 999999999)).substr(0, 9);
        // Appending k + 1 to the address keeps it unique when surnames repeat.
        c.email = "bilgi@" + asciiLower(surname) + std::to_string(k + 1) + ".example.com";
        // Round-robin over the regular salesmen only, so the support user, last in m_salesmen,
        // never owns a customer.
        c.salesman = m_salesmen[size_t(k % salesmanTotal)].code;
        c.condIndex = r.weighted({15, 20, 25, 15, 10, 8, 7});
        c.condition = m_conditions[size_t(c.condIndex)].code;
        c.termDays = m_conditions[size_t(c.condIndex)].termDays;
        // 1% of accounts get state "B". Of the rest, 0.5% get "C", and the second chance is drawn
        // only when the first fails.
        if (r.chance(0.01))
            c.state = "B";
        else if (r.chance(0.005))
            c.state = "C";
        c.posRequired = r.chance(0.02);
        m_customers.push_back(c);
    }
    // demo users' cards
    Random r(m_opt.seed, CustomerData, uint64_t(customerTotal));
    // Rewrites one generated account into a fixed demo account. Its phone draws use a separate
    // sequence keyed one past the last customer index, so per-customer sequences stay untouched.
    // City, district, region, phone and tax office change only when the city differs. If the
    // account was already in that city, its random district and phone stay. The address is never
    // changed. An unknown condition code leaves the drawn condition in place.
    auto demo = [&](int index, const char *name, const char *state, const char *cond, const char *city,
                    const char *district) -> Customer & {
        Customer &c = m_customers[size_t(index)];
        c.name = name;
        if (c.city != city) {
            c.city = city;
            c.district = district;
            for (const City &k : cityList) {
                if (c.city == k.name) {
                    c.region = k.region;
                    c.phone = phone(r, k.area);
                    break;
                }
            }
            c.taxOffice = c.district + " V.D.";
        }
        c.state = state;
        c.salesman = m_salesmen[0].code;
        c.posRequired = false;
        c.company = true;
        for (size_t i = 0; i < m_conditions.size(); ++i) {
            if (m_conditions[i].code == cond) {
                c.condIndex = int(i);
                c.condition = cond;
                c.termDays = m_conditions[i].termDays;
            }
        }
        return c;
    };
    // Accounts 0, 9, 10, 11, 19, 29, 30 and 39 are the demo accounts, which always exist because
    // customerCount() is at least 80. The same indices are listed again in isDemo below, and both
    // lists must agree.
    demo(0, "ÖZKAN OTO YEDEK PARÇA LTD. ŞTİ.", "", "A1", "İSTANBUL", "İKİTELLİ");
    demo(9, "KARTAL OTOMOTİV SAN. VE TİC. A.Ş. - MERKEZ", "", "TOPTAN", "İSTANBUL", "BAYRAMPAŞA").group =
        DemoData::Users::GroupDealer;
    demo(10, "KARTAL OTOMOTİV SAN. VE TİC. A.Ş. - ANKARA ŞUBE", "", "TOPTAN", "ANKARA", "OSTİM").group =
        DemoData::Users::GroupDealer;
    demo(11, "KARTAL OTOMOTİV SAN. VE TİC. A.Ş. - İZMİR ŞUBE", "", "TOPTAN", "İZMİR", "BORNOVA").group =
        DemoData::Users::GroupDealer;
    demo(19, "YENİ ADIM OTO YEDEK PARÇA", "", "B1", "BURSA", "NİLÜFER");
    demo(29, "GÜNEŞ OTO ELEKTRİK", "B", "B2", "KONYA", "KARATAY");
    demo(30, "KAPALI HESAP OTOMOTİV LTD. ŞTİ.", "C", "B2", "ADANA", "SEYHAN");
    demo(39, "PEŞİN ÖDEMELİ OTO YEDEK PARÇA", "", "C", "ANKARA", "SİTELER").posRequired = true;
    // a few other firms with two accounts
    for (int k = 50; k + 1 < customerTotal; k += 97) {
        // Pairs accounts k and k + 1 under k's code as a shared group, for k = 50, 147, 244 and so
        // on. With the minimum of 80 customers only the pair 50 and 51 exists.
        m_customers[size_t(k)].group = m_customers[size_t(k)].code;
        m_customers[size_t(k + 1)].group = m_customers[size_t(k)].code;
    }

    Insert cari(m_db,
        "INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, ADRES1, ADRES2, IL, ILCE, TEL1, TEL2, CEPTEL, EMAIL,"
        " VERGI_DAIRESI, VERGI_NO, BOLGE_KODU, PLASIYER_KODU, KOSUL_KODU, ISKONTO, VADE_GUNU, RISK_LIMITI,"
        " CARI_DURUMU, AYNICARI, IS_KARGOLIMIT, POS_ZORUNLU, IADEYETKI, AKTIF, KAYIT_TARIHI, sifre1, sifre2,"
        " sifre3, kl_carpan, kl_isk6, kl_isk7, kl_dovizfiat, kl_doviztipi, kl_sizin_fiyatiniz, kl_kampanya_fiyati)"
        " VALUES (?, ?, ?, '', ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?)");
    Insert erp(m_db,
        "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_ADRES, CARI_IL, CARI_ILCE, CARI_TEL, EMAIL,"
        " VERGI_DAIRESI, VERGI_NUMARASI, PLASIYER_KODU, GRUP_KODU, RAPOR_KODU1, KOSULKODU, CARI_TIP)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'BAYI', ?, ?, 'A')");
    Insert yetki(m_db,
        "INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, SIPARIS_GECME, ARAMA_YAPSIN, HAREKET_GORME,"
        " YASLANDIRMA_GORME, POS_KULLANIM, BEKLEMEVRAK_GORME, ENCOKSATAN_GORME, REPXPERT_GORME,"
        " RESIM_GOSTER, MUADIL_GOSTER, MIKTAR_GOSTERME) VALUES (?, 0, 1, 1, ?, 1, ?, 1, 1, ?, 1, 1, ?)");
    for (size_t k = 0; k < m_customers.size(); ++k) {
        const Customer &c = m_customers[k];
        // Shares the PasswordData stream with the salesman loop but keys it by customer index.
        Random r(m_opt.seed, PasswordData, k);
        const bool isDemo = k == 0 || (k >= 9 && k <= 11) || k == 19 || k == 29 || k == 30 || k == 39;
        // The random password is always drawn, even for demo accounts that overwrite it, so the
        // draws that follow line up whatever the account type.
        std::string s1 = digest(("B" + std::to_string(r.range(100000, 999999))).c_str());
        std::string s2, s3;
        if (isDemo)
            s1 = digest(DemoData::Users::Password);
        // Only account 9 gets the second and third passwords, and account 19 starts with the
        // initial password instead of the demo one.
        if (k == 9) {
            s2 = digest("2222");
            s3 = digest("3333");
        }
        if (k == 19)
            s1 = digest(DemoData::Users::InitialPassword);
        // The short-circuit skips this draw for demo accounts. 3% of other accounts hide
        // foreign-currency prices.
        const bool hideForeign = !isDemo && r.chance(0.03);
        char region[16];
        // Stores region as region + 1 in two digits, matching the TB_BOLGE codes "01" to "07".
        std::snprintf(region, sizeof region, "%02d", c.region + 1);
        // The risk limit runs from 50,000 to 500,000 in steps of 10,000, and the registration date
        // is 30 to 3000 days ago. Account 0 gets zero for both kl_isk columns, and 2% of non-demo
        // accounts get 2 instead of 1 in kl_sizin_fiyatiniz.
        cari.row(c.code, c.name, c.address, c.city, c.district, c.phone, mobile(r), c.email, c.taxOffice, c.taxNo,
            region, c.salesman, c.condition, 0.0, c.termDays, double(r.range(5, 50) * 10000), c.state, c.group,
            isDemo ? 1 : (r.chance(0.3) ? 1 : 0), c.posRequired ? 1 : 0, r.chance(0.7) || isDemo ? "BAYI" : "",
            day(r.range(30, 3000)), s1, s2, s3, round2(r.real(1.25, 1.45)), k == 0 ? 0 : 1, k == 0 ? 0 : 1,
            hideForeign ? 0 : 1, hideForeign ? 0 : 1, !isDemo && r.chance(0.02) ? 2 : 1, 1);
        erp.row(c.code, c.name, c.address, c.city, c.district, c.phone, c.email, c.taxOffice, c.taxNo, c.salesman,
            region, c.condition);
        // Demo accounts get every permission and never hide quantities. Others get history view
        // with 97% chance, POS with 95%, the fourth flag with 90%, and hidden quantities with 5%.
        yetki.row(c.code, isDemo || r.chance(0.97) ? 1 : 0, isDemo || r.chance(0.95) ? 1 : 0,
            isDemo || r.chance(0.9) ? 1 : 0, !isDemo && r.chance(0.05) ? 1 : 0);
    }
    // suppliers in the ERP's customer master
    for (size_t b = 0; b < brands().size(); ++b) {
        // Supplier codes follow brand order, 320.01.001 onward. The brand's country decides the
        // name suffix and the city, with "TR" counting as local.
        const Brand &brand = brands()[b];
        char code[24];
        std::snprintf(code, sizeof code, "320.01.%03d", int(b + 1));
        const bool local = std::string(brand.country) == "TR";
        const std::string name = std::string(brand.name) + (local ? " OTOMOTİV SAN. VE TİC. A.Ş." : " GMBH / İTHALAT");
        exec(m_db,
            ("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_IL, GRUP_KODU, CARI_TIP) VALUES ('" + std::string(code)
                + "', '" + name + "', '" + (local ? "İSTANBUL" : "YURTDIŞI") + "', 'TEDARIKCI', 'S')")
                .c_str());
    }
    Insert terminal(m_db,
        "INSERT INTO TB_TERMINAL (KULLANICI_KODU, TERMINAL_NO, HDDID, CPUID, PRODUCTID, AKTIF,"
        " ILK_GIRIS, SON_GIRIS) VALUES (?, ?, '', '', '', 1, ?, ?)");
    // The demo dealer gets one registered terminal. The group dealer gets terminals 1 to 3, one
    // per branch account.
    terminal.row(DemoData::Users::Dealer, 1, day(400), day(1));
    for (int t = 1; t <= 3; ++t)
        terminal.row(DemoData::Users::GroupDealer, t, day(300), day(2));
    m_summary.customers = qint64(m_customers.size());
    // The salesman count includes the support user.
    m_summary.salesmen = qint64(m_salesmen.size());
    commit();
}

// ------------------------------------------------------------------ messages

void Generator::messages()
{
    progress(78, "Mesajlar ve afişler yazılıyor");
    begin();
    // One sequence for the whole phase. Only the choice of customer and day for the sample
    // requests draws from it.
    Random r(m_opt.seed, MessageData);
    // Active items run from ten days ago at 08:00 to about ten years ahead.
    const std::string from = at(10, 8, 0);
    const std::string until = day(-3650);
    {
        Insert banner(m_db,
            "INSERT INTO TB_BANNER (KONUM, RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI,"
            " BITIS_ZAMANI) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        struct B
        {
            // konum is the screen side, L or R. kind goes into ISLINK: "A" entries carry a search
            // word or brand, and "W" entries carry a link.
            const char *konum, *title, *subtitle, *search, *brand, *link, *kind;
            int hue;
            Shape shape;
        };
        const B list[] = {
            {"L", "FREN GRUBU", "%15'E VARAN İNDİRİM", "BALATA", "", "", "A", 0, Shape::Disc},
            {"L", "FİLTRE SETLERİ", "KIŞ BAKIM KAMPANYASI", "FILTRE", "", "", "A", 120, Shape::FilterCyl},
            {"L", "DORUKFREN", "YENİ ÜRÜNLER STOKTA", "", "DORUKFREN", "", "A", 20, Shape::Pad},
            {"L", "AMORTİSÖR", "ÇİFT ALANA İNDİRİM", "AMORTISOR", "", "", "A", 210, Shape::Shock},
            {"L", "KATALOG", "YENİ KATALOG YAYINDA", "", "", "https://katalog.norsel.example.com/", "W", 270,
                Shape::Box},
            {"R", "TRİGER SETİ", "DEVİRDAİMLİ SETLER", "TRIGER", "", "", "A", 40, Shape::Belt},
            {"R", "ALPENWERK", "ALMAN KALİTESİ", "", "ALPENWERK", "", "A", 200, Shape::Gear},
            {"R", "DEBRİYAJ", "SETLERDE ÖZEL FİYAT", "DEBRIYAJ", "", "", "A", 300, Shape::Clutch},
            {"R", "AKÜ", "YENİ SEZON ÜRÜNLERİ", "AKU", "", "", "A", 90, Shape::Battery},
            {"R", "SANAL POS", "12 TAKSİT FIRSATI", "", "", "https://pos.norsel.example.com/", "W", 160, Shape::Box},
        };
        for (const B &b : list)
            banner.row(b.konum,
                bannerPicture(240, 120, QString::fromUtf8(b.title), QString::fromUtf8(b.subtitle), b.hue, b.shape),
                b.search, b.brand, b.link, b.kind, from, until);
        // an expired one, never shown
        banner.row("L",
            bannerPicture(240, 120, QStringLiteral("YAZ KAMPANYASI"), QStringLiteral("SONA ERDİ"), 60, Shape::Fan),
            "KLIMA", "", "", "A", at(200, 8, 0), at(120, 23, 59));

        Insert footer(m_db,
            "INSERT INTO TB_FOOTER (RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI, BITIS_ZAMANI)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Indexes into brands(), which must therefore have at least 34 entries. The hue is b × 37
        // mod 360, so brand 10 gets 370 mod 360 = 10.
        const int footerBrands[] = {0, 3, 10, 20, 22, 25, 32, 33};
        for (int b : footerBrands) {
            const char *name = brands()[size_t(b)].name;
            footer.row(bannerPicture(180, 60, QString::fromLatin1(name), QStringLiteral("TÜM ÜRÜNLER"), (b * 37) % 360,
                           Shape::Gear),
                "", name, "", "A", from, until);
        }
    }
    {
        Insert msg(m_db,
            "INSERT INTO TB_REKLAM (TIP, YERI, BASLIK, ACIKLAMA, RESIM, HEDEF, CARI_KOD, PLASIYER_KODU,"
            " TEKRAR_GUN, BASLAMA_ZAMANI, BITIS_ZAMANI, AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        // Messages differ by HEDEF ("B", "P", "T"). Only the "R" row has a picture, and a repeat
        // interval of 0 days is the lowest value used. The last row is limited to the demo
        // dealer's account.
        msg.row("M", "A", "Hoş geldiniz",
            "Değerli iş ortağımız, yeni fiyat listemiz yayındadır. Fren ve filtre gruplarındaki kampanyalarımızı "
            "kaçırmayın.",
            QByteArray(), "B", "", "", 0, from, until);
        msg.row("M", "A", "Günaydın", "Bu hafta bölge toplantısı Perşembe 09:30'da merkez ofiste yapılacaktır.",
            QByteArray(), "P", "", "", 0, from, until);
        msg.row("R", "P", "Kış Bakım Kampanyası", "Filtre ve buji ürünlerinde %10 ek indirim.",
            messagePicture(QStringLiteral("KIŞ BAKIM KAMPANYASI"),
                {QStringLiteral("FİLTRE VE BUJİLERDE"), QStringLiteral("%10 EK İNDİRİM"),
                    QStringLiteral("STOKLARLA SINIRLIDIR")},
                200),
            "B", "", "", 7, from, until);
        msg.row("M", "2", "Kargo bilgisi",
            "Saat 16:00'ya kadar verilen siparişleriniz aynı gün kargoya teslim edilmektedir.", QByteArray(), "T", "",
            "", 3, from, until);
        msg.row("M", "P", "Hesap özeti",
            "Hesap ekstrenizi 'Cari Hareket' sekmesinden inceleyebilir, yazdırabilirsiniz.", QByteArray(), "B",
            DemoData::Users::Dealer, "", 30, from, until);

        Insert text(m_db,
            "INSERT INTO TB_YURUYENYAZI (yazi, sure, HEDEF, CARI_KOD, PLASIYER_KODU, BASLAMA_ZAMANI,"
            " BITIS_ZAMANI) VALUES (?, ?, ?, '', '', ?, ?)");
        text.row("Fren grubunda %15'e varan indirimler devam ediyor!", 20, "T", from, until);
        text.row("Saat 16:00'ya kadar verilen siparişler aynı gün kargoda.", 15, "B", from, until);
        text.row("Yeni ürünler için arama ekranındaki 'Yeni' seçeneğini kullanabilirsiniz.", 20, "T", from, until);
        text.row("Ay sonu tahsilat hedeflerinizi kontrol etmeyi unutmayınız.", 15, "P", from, until);

        Insert notice(m_db,
            "INSERT INTO TB_PLASIYERBILDIRIM (PLASIYER_KODU, BASLIK, ACIKLAMA, BASLAMA_ZAMANI,"
            " BITIS_ZAMANI) VALUES (?, ?, ?, ?, ?)");
        // An empty salesman code is used for the first two notices. The third is addressed to the
        // first salesman, the fixed demo one.
        notice.row(
            "", "Fiyat güncellemesi", "Pazartesi günü ithal ürünlerde fiyat güncellemesi yapılacaktır.", from, until);
        notice.row("", "Kampanya", "Kış bakım kampanyası ay sonuna kadar uzatılmıştır.", from, until);
        notice.row(m_salesmen[0].code, "Ziyaret planı",
            "Bu hafta OSTİM ve SİTELER bölgesindeki müşterileri ziyaret ediniz.", from, until);
    }
    {
        Insert req(m_db,
            "INSERT INTO TB_ISTEKSIKAYET (CARI_KOD, KAYITID, MESSAGE, DURUM, KAYIT_ZAMANI) VALUES (?, ?, ?, ?, ?)");
        // The demo dealer gets one closed ("K") and one open ("A") request.
        req.row(DemoData::Users::Dealer, DemoData::Users::Dealer,
            "Sipariş ettiğim fren balataları eksik geldi, kontrol eder misiniz?", "K", at(20, 10, 15));
        req.row(DemoData::Users::Dealer, DemoData::Users::Dealer,
            "Katalogda DORUKFREN ürünlerinin resimleri görünmüyor.", "A", at(2, 14, 40));
        // Adds up to five requests from randomly drawn customers, who may repeat. They fall 0 to
        // 30 days ago, at hours 9 to 13.
        for (int i = 0; i < 5 && i < int(m_customers.size()); ++i) {
            const Customer &c = m_customers[size_t(r.below(int(m_customers.size())))];
            req.row(c.code, c.salesman, "Ürün iade süreci hakkında bilgi almak istiyorum.", "A",
                at(r.range(0, 30), 9 + i, 5));
        }
    }
    commit();
}

} // namespace Demo
