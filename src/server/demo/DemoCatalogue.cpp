/*
 * Builds the demo's parts catalogue from fixed tables of main groups with their sub-groups,
 * supplier brands and vehicle models, and a Catalogue that turns a seed and a product count into
 * products and per-warehouse stock. The constructor splits the product indexes into families of
 * equivalent parts and gives each family a sub-group by weight. It lists the brands that supply
 * each main group and sorts the products by stock code to fix their ids. product() and stock()
 * store nothing per product; they rebuild each value from Random streams keyed by the seed, a
 * stream number and a family, product or warehouse index. The same seed therefore gives the same
 * catalogue whatever order the products are asked for in.
 */
#include "server/demo/DemoCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Demo {
namespace {

// Random streams of the catalogue (see Random(seed, stream, index)).
enum Stream : uint64_t { FamilySizes = 1, FamilyData = 2, ProductData = 3, StockData = 4 };

using S = Shape;
using P = Position;

// Main groups in the order whose index the brands' group bits refer to; in each sub-group, the '|'
// text is split into variants by split, where an empty piece ("|ABS'Lİ" or "RULMANLI|") gives
// products without a variant, and the last text is a pattern whose '#' fillNumber replaces.
std::vector<MainGroup> makeGroups()
{
    return {
        {"01", "FREN", "FR",
            {
                {"01.01", "FREN BALATASI", P::FrontRear, true, "|SENSÖRLÜ|FİŞLİ|TAKIM", "TAKIM", 350, 1400, 1, 10,
                    S::Pad, true, 14, "KALINLIK #,5 MM"},
                {"01.02", "FREN DİSKİ", P::FrontRear, true, "HAVALI|DÜZ|DELİKLİ", "ADET", 600, 2600, 2, 2, S::Disc,
                    true, 9, "ÇAP # MM"},
                {"01.03", "FREN KAMPANASI", P::None, false, "", "ADET", 500, 1800, 2, 2, S::Drum, true, 3, "ÇAP # MM"},
                {"01.04", "FREN MERKEZİ", P::None, false, "|ABS'Lİ", "ADET", 900, 3200, 1, 4, S::Pump, true, 2,
                    "PİSTON ÇAPI # MM"},
                {"01.05", "FREN HORTUMU", P::FrontRearSide, false, "", "ADET", 120, 420, 1, 20, S::Hose, true, 4,
                    "UZUNLUK # MM"},
                {"01.06", "ABS SENSÖRÜ", P::FrontRearSide, false, "", "ADET", 350, 1500, 1, 10, S::Sensor, true, 5,
                    "KABLO UZUNLUĞU # MM"},
                {"01.07", "BALATA FİŞİ", P::FrontRear, true, "", "ADET", 60, 240, 2, 50, S::Cable, true, 4,
                    "UZUNLUK # MM"},
                {"01.08", "EL FREN TELİ", P::Side, false, "", "ADET", 180, 650, 1, 20, S::Cable, true, 3,
                    "UZUNLUK # MM"},
                {"01.09", "FREN KALİPERİ", P::FrontRearSide, false, "", "ADET", 1400, 5200, 1, 2, S::Pump, true, 3,
                    "PİSTON ÇAPI # MM"},
            }},
        {"02", "SÜSPANSİYON", "SS",
            {
                {"02.01", "AMORTİSÖR", P::FrontRearSide, false, "GAZLI|YAĞLI", "ADET", 900, 3400, 1, 2, S::Shock, true,
                    10, "UZUNLUK # MM"},
                {"02.02", "HELEZON YAY", P::FrontRear, false, "", "ADET", 400, 1500, 1, 2, S::Spring, true, 4,
                    "TEL ÇAPI #,5 MM"},
                {"02.03", "SALINCAK", P::Side, false, "KOMPLE|BURÇLU", "ADET", 700, 2900, 1, 2, S::Arm, true, 8,
                    "UZUNLUK # MM"},
                {"02.04", "ROTİL", P::Side, false, "", "ADET", 180, 700, 1, 10, S::Joint, true, 6, "KONİK # MM"},
                {"02.05", "ROT BAŞI", P::Side, false, "", "ADET", 200, 750, 1, 10, S::Joint, true, 6, "DİŞ M#"},
                {"02.06", "Z ROT", P::FrontRearSide, false, "", "ADET", 150, 600, 1, 10, S::Joint, true, 5,
                    "UZUNLUK # MM"},
                {"02.07", "AMORTİSÖR TAKOZU", P::FrontRear, false, "RULMANLI|", "ADET", 250, 950, 1, 10, S::Gasket,
                    true, 5, "ÇAP # MM"},
                {"02.08", "BURÇ", P::FrontRear, false, "", "ADET", 80, 300, 2, 20, S::Gasket, true, 4, "İÇ ÇAP # MM"},
            }},
        {"03", "MOTOR", "MT",
            {
                {"03.01", "TRİGER SETİ", P::None, false, "|DEVİRDAİMLİ", "TAKIM", 1500, 5200, 1, 4, S::Belt, true, 6,
                    "DİŞ SAYISI #"},
                {"03.02", "TRİGER KAYIŞI", P::None, false, "", "ADET", 350, 1200, 1, 10, S::Belt, true, 4,
                    "DİŞ SAYISI #"},
                {"03.03", "V KAYIŞI", P::None, false, "", "ADET", 150, 600, 1, 20, S::Belt, true, 5, "UZUNLUK # MM"},
                {"03.04", "DEVİRDAİM", P::None, false, "", "ADET", 700, 2600, 1, 4, S::Pump, true, 5, "KANAT SAYISI #"},
                {"03.05", "SİLİNDİR KAPAK CONTASI", P::None, false, "", "ADET", 450, 1600, 1, 10, S::Gasket, true, 4,
                    "KALINLIK 1,# MM"},
                {"03.06", "MOTOR TAKOZU", P::FrontRearSide, false, "", "ADET", 400, 1500, 1, 4, S::Gasket, true, 5,
                    "YÜKSEKLİK # MM"},
                {"03.07", "TERMOSTAT", P::None, false, "|GÖVDELİ", "ADET", 200, 900, 1, 10, S::Sensor, true, 4,
                    "AÇILMA # °C"},
                {"03.08", "KRANK KEÇESİ", P::FrontRear, true, "", "ADET", 90, 350, 1, 20, S::Gasket, true, 3,
                    "ÇAP # MM"},
                {"03.09", "SUBAP", P::None, false, "EMME|EGZOZ", "ADET", 120, 420, 4, 40, S::Gear, true, 2,
                    "SAP ÇAPI # MM"},
                {"03.10", "PİSTON SEGMAN", P::None, false, "STD|0,25", "TAKIM", 900, 3600, 1, 4, S::Gear, true, 2,
                    "ÇAP # MM"},
            }},
        {"04", "FİLTRE", "FL",
            {
                {"04.01", "YAĞ FİLTRESİ", P::None, false, "", "ADET", 80, 380, 1, 20, S::FilterCyl, true, 14,
                    "YÜKSEKLİK # MM"},
                {"04.02", "HAVA FİLTRESİ", P::None, false, "", "ADET", 120, 520, 1, 20, S::FilterPanel, true, 12,
                    "UZUNLUK # MM"},
                {"04.03", "POLEN FİLTRESİ", P::None, false, "|KARBONLU", "ADET", 90, 420, 1, 20, S::FilterPanel, true,
                    9, "UZUNLUK # MM"},
                {"04.04", "YAKIT FİLTRESİ", P::None, false, "", "ADET", 150, 700, 1, 20, S::FilterCyl, true, 6,
                    "YÜKSEKLİK # MM"},
                {"04.05", "MAZOT FİLTRESİ", P::None, false, "|SU AYIRICILI", "ADET", 180, 800, 1, 20, S::FilterCyl,
                    true, 5, "YÜKSEKLİK # MM"},
            }},
        {"05", "ELEKTRİK", "EL",
            {
                {"05.01", "BUJİ", P::None, false, "|IRIDYUM|PLATİN", "ADET", 60, 480, 4, 40, S::Plug, true, 8,
                    "ELEKTROT ARALIĞI 0,# MM"},
                {"05.02", "ATEŞLEME BOBİNİ", P::None, false, "", "ADET", 600, 2400, 1, 10, S::Coil, true, 5,
                    "DİRENÇ # OHM"},
                {"05.03", "MARŞ MOTORU", P::None, false, "", "ADET", 2400, 7800, 1, 1, S::Motor, true, 3, "GÜÇ 1,# KW"},
                {"05.04", "ŞARJ DİNAMOSU", P::None, false, "", "ADET", 3000, 9500, 1, 1, S::Motor, true, 3, "AKIM # A"},
                {"05.05", "OKSİJEN SENSÖRÜ", P::None, false, "ÖN|ARKA", "ADET", 700, 2800, 1, 10, S::Sensor, true, 4,
                    "KABLO UZUNLUĞU # MM"},
                {"05.06", "KRANK SENSÖRÜ", P::None, false, "", "ADET", 300, 1200, 1, 10, S::Sensor, true, 4,
                    "KABLO UZUNLUĞU # MM"},
                {"05.07", "AKÜ", P::None, false, "", "ADET", 1800, 5500, 1, 1, S::Battery, false, 3, "# AH"},
                {"05.08", "SİLECEK MOTORU", P::FrontRear, true, "", "ADET", 900, 3200, 1, 4, S::Motor, true, 2,
                    "VOLTAJ 1# V"},
            }},
        {"06", "ŞANZIMAN", "SZ",
            {
                {"06.01", "DEBRİYAJ SETİ", P::None, false, "|RULMANLI", "TAKIM", 2200, 7600, 1, 2, S::Clutch, true, 7,
                    "ÇAP # MM"},
                {"06.02", "DEBRİYAJ BASKI", P::None, false, "", "ADET", 1100, 3900, 1, 2, S::Clutch, true, 3,
                    "ÇAP # MM"},
                {"06.03", "DEBRİYAJ DİSKİ", P::None, false, "", "ADET", 900, 3100, 1, 4, S::Clutch, true, 3,
                    "DİŞ SAYISI #"},
                {"06.04", "DEBRİYAJ RULMANI", P::None, false, "|HİDROLİK", "ADET", 400, 1800, 1, 10, S::Gear, true, 4,
                    "İÇ ÇAP # MM"},
                {"06.05", "VİTES TELİ", P::None, false, "", "ADET", 350, 1300, 1, 10, S::Cable, true, 3,
                    "UZUNLUK # MM"},
                {"06.06", "AKS KÖRÜĞÜ", P::Side, false, "TEKER TARAFI|ŞANZIMAN TARAFI", "TAKIM", 150, 550, 1, 20,
                    S::Hose, true, 5, "ÇAP # MM"},
                {"06.07", "AKS MİLİ", P::Side, false, "", "ADET", 1800, 5800, 1, 1, S::Arm, true, 3, "UZUNLUK # MM"},
                {"06.08", "ŞANZIMAN TAKOZU", P::None, false, "", "ADET", 350, 1300, 1, 4, S::Gasket, true, 3,
                    "YÜKSEKLİK # MM"},
            }},
        {"07", "SOĞUTMA VE KLİMA", "SG",
            {
                {"07.01", "RADYATÖR", P::None, false, "MEKANİK|OTOMATİK", "ADET", 1500, 5200, 1, 1, S::Radiator, true,
                    5, "ÖLÇÜ # X 400 MM"},
                {"07.02", "KLİMA KOMPRESÖRÜ", P::None, false, "", "ADET", 6500, 18500, 1, 1, S::Motor, true, 2,
                    "KASNAK # MM"},
                {"07.03", "FAN MOTORU", P::None, false, "|DAVLUMBAZLI", "ADET", 1100, 4200, 1, 1, S::Fan, true, 3,
                    "ÇAP # MM"},
                {"07.04", "RADYATÖR HORTUMU", P::None, false, "ALT|ÜST", "ADET", 150, 650, 1, 10, S::Hose, true, 5,
                    "UZUNLUK # MM"},
                {"07.05", "KALORİFER RADYATÖRÜ", P::None, false, "", "ADET", 700, 2400, 1, 2, S::Radiator, true, 2,
                    "ÖLÇÜ # X 150 MM"},
                {"07.06", "GENLEŞME KABI", P::None, false, "|KAPAKLI", "ADET", 250, 900, 1, 4, S::Bottle, true, 3,
                    "HACİM 1,# LT"},
            }},
        {"08", "AYDINLATMA", "AY",
            {
                {"08.01", "FAR", P::Side, false, "|ELEKTRİKLİ|SİSLİ", "ADET", 1800, 6800, 1, 1, S::Lamp, true, 4,
                    "TİP H#"},
                {"08.02", "STOP LAMBASI", P::Side, false, "|LEDLİ", "ADET", 700, 2800, 1, 1, S::Lamp, true, 4,
                    "AMPUL P#W"},
                {"08.03", "SİS FARI", P::Side, false, "", "ADET", 450, 1600, 1, 2, S::Lamp, true, 3, "TİP H#"},
                {"08.04", "SİNYAL LAMBASI", P::Side, false, "AYNA ALTI|ÇAMURLUK", "ADET", 120, 450, 1, 10, S::Lamp,
                    true, 3, "# W"},
                {"08.05", "AMPUL", P::None, false, "H1|H4|H7|P21W", "ADET", 40, 260, 10, 100, S::Bulb, false, 3,
                    "12 V # W"},
            }},
        {"09", "DİREKSİYON", "DR",
            {
                {"09.01", "DİREKSİYON KUTUSU", P::None, false, "HİDROLİK|ELEKTRİKLİ", "ADET", 5200, 16500, 1, 1, S::Box,
                    true, 2, "DİŞ SAYISI #"},
                {"09.02", "HİDROLİK POMPASI", P::None, false, "", "ADET", 2200, 7200, 1, 1, S::Pump, true, 2,
                    "BASINÇ # BAR"},
                {"09.03", "ROT MİLİ", P::Side, false, "", "ADET", 250, 950, 1, 10, S::Joint, true, 4, "UZUNLUK # MM"},
                {"09.04", "DİREKSİYON KÖRÜĞÜ", P::Side, false, "", "ADET", 90, 350, 1, 20, S::Hose, true, 3,
                    "ÇAP # MM"},
            }},
        {"10", "EGZOZ", "EG",
            {
                {"10.01", "EGZOZ SUSTURUCU", P::None, false, "ORTA|ARKA", "ADET", 700, 2600, 1, 1, S::Muffler, true, 3,
                    "UZUNLUK # MM"},
                {"10.02", "KATALİTİK KONVERTÖR", P::None, false, "", "ADET", 4200, 14500, 1, 1, S::Muffler, true, 1,
                    "EURO #"},
                {"10.03", "EGZOZ MANİFOLD CONTASI", P::None, false, "", "ADET", 90, 400, 1, 20, S::Gasket, true, 3,
                    "DELİK SAYISI #"},
                {"10.04", "DPF FİLTRESİ", P::None, false, "", "ADET", 6800, 19500, 1, 1, S::Muffler, true, 1,
                    "UZUNLUK # MM"},
            }},
        {"11", "KAPORTA", "KP",
            {
                {"11.01", "TAMPON", P::FrontRear, false, "|ASTARLI|SİS DELİKLİ", "ADET", 1200, 4800, 1, 1, S::Bumper,
                    true, 4, "BOYASIZ #"},
                {"11.02", "ÇAMURLUK", P::Side, false, "|SİNYAL DELİKLİ", "ADET", 900, 3200, 1, 1, S::Bumper, true, 3,
                    "KALINLIK 0,# MM"},
                {"11.03", "DİKİZ AYNASI", P::Side, false, "ELEKTRİKLİ|MEKANİK|ISITMALI", "ADET", 700, 3400, 1, 2,
                    S::Mirror, true, 4, "# PİN"},
                {"11.04", "KAPI KOLU", P::FrontRearSide, false, "DIŞ|İÇ", "ADET", 120, 520, 1, 10, S::Box, true, 3,
                    "RENK KODU #"},
                {"11.05", "PANJUR", P::None, false, "|KROM ÇITALI", "ADET", 450, 1900, 1, 2, S::Radiator, true, 2,
                    "GENİŞLİK # MM"},
            }},
        {"12", "YAĞ VE KİMYASAL", "YG",
            {
                {"12.01", "MOTOR YAĞI", P::None, false, "5W-30 4 LT|10W-40 4 LT|5W-40 5 LT|0W-20 4 LT", "ADET", 700,
                    2200, 1, 6, S::Bottle, false, 3, "API S#"},
                {"12.02", "ŞANZIMAN YAĞI", P::None, false, "75W-90 1 LT|80W-90 1 LT", "ADET", 250, 900, 1, 12,
                    S::Bottle, false, 2, "GL-#"},
                {"12.03", "FREN HİDROLİĞİ", P::None, false, "DOT 4 0,5 LT|DOT 4 1 LT", "ADET", 120, 380, 1, 24,
                    S::Bottle, false, 2, "KAYNAMA 2# °C"},
                {"12.04", "ANTİFRİZ", P::None, false, "KIRMIZI 3 LT|YEŞİL 3 LT|MAVİ 1,5 LT", "ADET", 200, 650, 1, 6,
                    S::Bottle, false, 2, "-# °C"},
            }},
    };
}

// Invented supplier brands (no real company's name); groups: bit per main-group index.
std::vector<Brand> makeBrands()
{
    // Bit g stands for the main group at index g of mainGroups(), and the constructor tests 1u <<
    // g, so these bits must follow makeGroups' order.
    constexpr uint32_t FREN = 1u << 0, SUSP = 1u << 1, MOTOR = 1u << 2, FILTRE = 1u << 3, ELEK = 1u << 4,
                       SANZ = 1u << 5, SOGUT = 1u << 6, AYDIN = 1u << 7, DIREK = 1u << 8, EGZ = 1u << 9,
                       KAPORTA = 1u << 10, YAG = 1u << 11;
    // Every bit from FREN to YAG is set by at least one brand, so no group's supplier list is
    // empty; brandOf divides by that list's size. Brands whose country is not "TR" get a
    // foreign-currency price in product().
    return {
        {"ANKATEK", "ANK", "TR", 0.85, 0, FREN | SUSP | DIREK},
        {"BORAPAR", "BOR", "TR", 0.80, 1, FREN | MOTOR | SANZ},
        {"CEVHERFIL", "CVF", "TR", 0.75, 2, FILTRE},
        {"DORUKFREN", "DRK", "TR", 0.90, 0, FREN},
        {"EKSENMAK", "EKS", "TR", 0.82, 3, SUSP | DIREK | SANZ},
        {"FIRTINAPAR", "FRT", "TR", 0.78, 1, SOGUT | MOTOR},
        {"GURBUZLAMP", "GRB", "TR", 0.80, 4, AYDIN | KAPORTA},
        {"HASMAK", "HAS", "TR", 0.70, 5, MOTOR | SANZ | SUSP},
        {"ILGINPAR", "ILG", "TR", 0.72, 2, KAPORTA | AYDIN},
        {"KARTALYAG", "KRT", "TR", 0.95, 6, YAG},
        {"KUZEYFILTER", "KZY", "TR", 0.78, 7, FILTRE},
        {"LIMANOTO", "LMN", "TR", 0.74, 3, EGZ | SOGUT},
        {"MERIDYENPAR", "MRD", "TR", 0.88, 0, ELEK | MOTOR},
        {"NOVAKSAN", "NVK", "TR", 0.76, 4, SUSP | FREN},
        {"OZGENPARTS", "OZG", "TR", 0.84, 5, ELEK | AYDIN},
        {"PERAMAK", "PRM", "TR", 0.73, 1, KAPORTA | EGZ},
        {"RUZGARFAN", "RZG", "TR", 0.79, 2, SOGUT},
        {"TUNAMOTIV", "TUN", "TR", 0.81, 3, MOTOR | ELEK | SANZ},
        {"ULUSPAR", "ULS", "TR", 0.77, 6, FREN | SUSP | FILTRE | DIREK},
        {"VERAKIM", "VRK", "TR", 0.92, 7, YAG},
        {"ALPENWERK", "ALP", "DE", 1.35, 8, FREN | SUSP | MOTOR | SANZ},
        {"BRAUNSTEG", "BRN", "DE", 1.30, 9, FILTRE | MOTOR},
        {"DONAUTEILE", "DNT", "DE", 1.25, 8, ELEK | SOGUT | MOTOR},
        {"ELBETECH", "ELB", "DE", 1.20, 9, SUSP | DIREK},
        {"FALKENHOF", "FLK", "DE", 1.40, 10, FREN | SANZ},
        {"LUCERNA", "LUC", "IT", 1.15, 10, AYDIN | ELEK},
        {"MAGLIORE", "MGL", "IT", 1.18, 11, FREN | SUSP},
        {"TORRENZA", "TRZ", "IT", 1.10, 11, MOTOR | EGZ},
        {"IBERIKA", "IBR", "ES", 1.05, 12, AYDIN | KAPORTA | SOGUT},
        {"VISTULA", "VST", "PL", 0.95, 12, FREN | SUSP | FILTRE | SANZ},
        {"BOHEMPART", "BHM", "CZ", 1.00, 13, ELEK | SOGUT | EGZ},
        {"NORDLYS", "NRL", "SE", 1.22, 13, FILTRE | YAG},
        {"SAKURADA", "SKR", "JP", 1.28, 14, ELEK | FILTRE | FREN},
        {"HANSEOK", "HNS", "KR", 1.08, 14, SUSP | SOGUT | ELEK},
        {"DRAGONWAY", "DRG", "CN", 0.60, 15, FREN | SUSP | KAPORTA | AYDIN | DIREK},
        {"GANGESAUTO", "GNG", "IN", 0.65, 15, MOTOR | SANZ | SOGUT | EGZ},
    };
}

// A model's id is its index plus one, so reordering or inserting entries changes every product's
// models; product() takes neighbours within three places as models sharing parts, so a maker's
// models are kept next to each other.
std::vector<VehicleModel> makeModels()
{
    return {
        {"RENAULT", "CLIO II", "HB", "1.2", 1998, 2008},
        {"RENAULT", "CLIO III", "HB", "1.5 DCI", 2005, 2012},
        {"RENAULT", "CLIO IV", "HB", "0.9 TCE", 2012, 2019},
        {"RENAULT", "MEGANE II", "SD", "1.5 DCI", 2003, 2009},
        {"RENAULT", "MEGANE III", "HB", "1.6 16V", 2008, 2016},
        {"RENAULT", "FLUENCE", "SD", "1.5 DCI", 2010, 2016},
        {"RENAULT", "SYMBOL", "SD", "1.4", 2008, 2013},
        {"RENAULT", "KANGOO", "VAN", "1.5 DCI", 2008, 2020},
        {"DACIA", "LOGAN", "SD", "1.5 DCI", 2005, 2012},
        {"DACIA", "SANDERO", "HB", "1.2", 2008, 2020},
        {"DACIA", "DUSTER", "SUV", "1.5 DCI", 2010, 2021},
        {"FIAT", "DOBLO", "VAN", "1.3 MULTIJET", 2010, 2022},
        {"FIAT", "LINEA", "SD", "1.3 MULTIJET", 2007, 2015},
        {"FIAT", "PUNTO", "HB", "1.4", 2005, 2012},
        {"FIAT", "EGEA", "SD", "1.3 MULTIJET", 2015, 2023},
        {"FIAT", "PALIO", "HB", "1.2", 1998, 2006},
        {"FIAT", "ALBEA", "SD", "1.4", 2002, 2011},
        {"FIAT", "FIORINO", "VAN", "1.3 MULTIJET", 2008, 2022},
        {"FORD", "FOCUS II", "HB", "1.6 TDCI", 2004, 2011},
        {"FORD", "FOCUS III", "SD", "1.6 TI-VCT", 2011, 2018},
        {"FORD", "FIESTA", "HB", "1.4", 2008, 2017},
        {"FORD", "TRANSIT", "VAN", "2.2 TDCI", 2006, 2014},
        {"FORD", "TRANSIT CONNECT", "VAN", "1.8 TDCI", 2002, 2013},
        {"FORD", "MONDEO", "SD", "2.0 TDCI", 2007, 2014},
        {"FORD", "COURIER", "VAN", "1.5 TDCI", 2014, 2023},
        {"VOLKSWAGEN", "GOLF V", "HB", "1.6", 2003, 2008},
        {"VOLKSWAGEN", "GOLF VI", "HB", "1.6 TDI", 2008, 2012},
        {"VOLKSWAGEN", "PASSAT B6", "SD", "2.0 TDI", 2005, 2010},
        {"VOLKSWAGEN", "POLO", "HB", "1.4", 2009, 2017},
        {"VOLKSWAGEN", "CADDY", "VAN", "1.6 TDI", 2004, 2015},
        {"VOLKSWAGEN", "JETTA", "SD", "1.4 TSI", 2011, 2018},
        {"VOLKSWAGEN", "TRANSPORTER T5", "VAN", "2.0 TDI", 2003, 2015},
        {"OPEL", "ASTRA H", "HB", "1.3 CDTI", 2004, 2010},
        {"OPEL", "ASTRA J", "HB", "1.6", 2009, 2015},
        {"OPEL", "CORSA C", "HB", "1.2", 2000, 2006},
        {"OPEL", "CORSA D", "HB", "1.3 CDTI", 2006, 2014},
        {"OPEL", "VECTRA C", "SD", "1.9 CDTI", 2002, 2008},
        {"OPEL", "INSIGNIA", "SD", "2.0 CDTI", 2008, 2017},
        {"TOYOTA", "COROLLA", "SD", "1.4 D-4D", 2007, 2018},
        {"TOYOTA", "YARIS", "HB", "1.33", 2006, 2019},
        {"TOYOTA", "AURIS", "HB", "1.6", 2007, 2018},
        {"TOYOTA", "HILUX", "PICKUP", "2.5 D-4D", 2005, 2015},
        {"HYUNDAI", "ACCENT", "SD", "1.5 CRDI", 2006, 2018},
        {"HYUNDAI", "I20", "HB", "1.4", 2008, 2020},
        {"HYUNDAI", "I30", "HB", "1.6 CRDI", 2007, 2017},
        {"HYUNDAI", "GETZ", "HB", "1.3", 2002, 2011},
        {"HYUNDAI", "TUCSON", "SUV", "2.0 CRDI", 2004, 2015},
        {"PEUGEOT", "206", "HB", "1.4 HDI", 1998, 2012},
        {"PEUGEOT", "207", "HB", "1.4", 2006, 2014},
        {"PEUGEOT", "301", "SD", "1.6 HDI", 2012, 2020},
        {"PEUGEOT", "308", "HB", "1.6 HDI", 2007, 2019},
        {"PEUGEOT", "PARTNER", "VAN", "1.6 HDI", 2008, 2018},
        {"CITROEN", "C3", "HB", "1.4 HDI", 2002, 2016},
        {"CITROEN", "C4", "HB", "1.6 HDI", 2004, 2018},
        {"CITROEN", "C-ELYSEE", "SD", "1.6 HDI", 2012, 2020},
        {"CITROEN", "BERLINGO", "VAN", "1.6 HDI", 2008, 2018},
        {"HONDA", "CIVIC", "SD", "1.6 I-VTEC", 2006, 2016},
        {"HONDA", "JAZZ", "HB", "1.4", 2002, 2015},
        {"HONDA", "CR-V", "SUV", "2.0", 2007, 2017},
        {"MERCEDES-BENZ", "C 180", "SD", "1.6", 2007, 2014},
        {"MERCEDES-BENZ", "SPRINTER", "VAN", "2.1 CDI", 2006, 2018},
        {"MERCEDES-BENZ", "VITO", "VAN", "2.2 CDI", 2003, 2014},
        {"BMW", "3 SERISI E90", "SD", "320D", 2005, 2012},
        {"BMW", "5 SERISI F10", "SD", "520D", 2010, 2017},
        {"SKODA", "OCTAVIA", "SD", "1.6 TDI", 2004, 2019},
        {"SKODA", "FABIA", "HB", "1.2", 2007, 2018},
        {"SKODA", "SUPERB", "SD", "1.6 TDI", 2008, 2015},
        {"NISSAN", "QASHQAI", "SUV", "1.5 DCI", 2007, 2020},
        {"NISSAN", "MICRA", "HB", "1.2", 2003, 2016},
        {"NISSAN", "NAVARA", "PICKUP", "2.5 DCI", 2005, 2015},
        {"KIA", "RIO", "HB", "1.4", 2005, 2017},
        {"KIA", "CEED", "HB", "1.6 CRDI", 2007, 2018},
        {"KIA", "SPORTAGE", "SUV", "2.0 CRDI", 2005, 2015},
    };
}

// One decimal digit drawn from r.
char digit(Random &r)
{
    return char('0' + r.below(10));
}
char letter(Random &r)
{
    return char('A' + r.below(26));
}
// n characters drawn from r; n = 0 gives an empty string, which the Renault style uses for an
// optional digit.
std::string digits(Random &r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(digit(r));
    return s;
}

// An OEM number in the style of the vehicle maker's numbering.
std::string oemNumber(Random &r, const std::string &make)
{
    // Each call consumes draws from r, so the family stream handed in by product() gives every
    // member of a family the same OEM numbers.
    if (make == "RENAULT" || make == "DACIA")
        return (r.chance(0.5) ? "77 0" : "82 00 ") + digits(r, r.chance(0.5) ? 1 : 0) + " " + digits(r, 3) + " "
            + digits(r, 3);
    if (make == "FIAT")
        return (r.chance(0.5) ? "46" : "51") + digits(r, 6);
    if (make == "FORD")
        return "1 " + digits(r, 3) + " " + digits(r, 3);
    if (make == "VOLKSWAGEN" || make == "SKODA")
        return std::string {char('1' + r.below(8)), letter(r), digit(r)} + " " + digits(r, 3) + " " + digits(r, 3)
            + (r.chance(0.5) ? std::string(" ") + letter(r) : std::string());
    if (make == "OPEL")
        return (r.chance(0.5) ? "93 " : "55 ") + digits(r, 3) + " " + digits(r, 3);
    if (make == "TOYOTA")
        return digits(r, 5) + "-" + digit(r) + letter(r) + digits(r, 3);
    if (make == "HYUNDAI" || make == "KIA")
        return digits(r, 5) + "-" + digit(r) + letter(r) + letter(r) + digits(r, 2);
    if (make == "PEUGEOT" || make == "CITROEN")
        return r.chance(0.5) ? digits(r, 4) + "." + digit(r) + letter(r)
                             : digits(r, 2) + " " + digits(r, 3) + " " + digits(r, 3) + " 80";
    if (make == "HONDA")
        return digits(r, 5) + "-" + letter(r) + letter(r) + letter(r) + "-" + letter(r) + digits(r, 2);
    if (make == "MERCEDES-BENZ")
        return "A " + digits(r, 3) + " " + digits(r, 3) + " " + digits(r, 2) + " " + digits(r, 2);
    if (make == "BMW")
        return digits(r, 2) + " " + digits(r, 2) + " " + digit(r) + " " + digits(r, 3) + " " + digits(r, 3);
    if (make == "NISSAN")
        return digits(r, 5) + "-" + letter(r) + letter(r) + digits(r, 2) + letter(r);
    // Every make in makeModels has a branch above, so only other makes reach this ten-digit form.
    return digits(r, 10);
}

// A manufacturer code in one of the brands' numbering styles.
std::string makerCode(Random &r, const Brand &b)
{
    // codeStyle % 16 picks one of sixteen formats; ANKATEK has style 0 and gets "ANK " followed by
    // five digits. Case 7 reads abbrev[0] and abbrev[1], so every abbreviation needs at least two
    // characters; all listed ones have three.
    switch (b.codeStyle % 16) {
    case 0:
        return std::string(b.abbrev) + " " + digits(r, 5);
    case 1:
        return digits(r, 2) + "." + digits(r, 4) + "." + digits(r, 2);
    case 2:
        return std::string(1, b.abbrev[0]) + "-" + digits(r, 4) + "-" + letter(r);
    case 3:
        return digits(r, 3) + " " + digits(r, 3) + " " + digits(r, 3);
    case 4:
        return std::string(b.abbrev) + digits(r, 4) + letter(r);
    case 5:
        return digits(r, 5) + "-" + digits(r, 2);
    case 6:
        return std::string(b.abbrev) + "-" + digits(r, 3);
    case 7:
        return std::string(1, b.abbrev[0]) + std::string(1, b.abbrev[1]) + " " + digits(r, 3) + "/" + digits(r, 2);
    case 8:
        return digits(r, 1) + " " + digits(r, 3) + " " + digits(r, 3) + " " + digits(r, 3);
    case 9:
        return std::string(1, letter(r)) + " " + digits(r, 4) + "/" + digits(r, 1);
    case 10:
        return digits(r, 4) + "." + digits(r, 2);
    case 11:
        return digits(r, 7);
    case 12:
        return std::string(b.abbrev) + "." + digits(r, 5);
    case 13:
        return digits(r, 3) + "-" + digits(r, 4) + letter(r);
    case 14:
        return std::string(1, letter(r)) + std::string(1, letter(r)) + "-" + digits(r, 5);
    default:
        return std::string(b.abbrev) + digits(r, 6);
    }
}

// Splits on '|' keeping empty pieces: "" gives no pieces, "|X" gives "" and "X", "X|" gives "X"
// and "".
std::vector<std::string> split(const char *text)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char *p = text; *p; ++p) {
        if (*p == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(*p);
        }
    }
    // Pushes the trailing piece after a final '|' as well, but leaves an empty input with no
    // pieces.
    if (!cur.empty() || !out.empty())
        out.push_back(cur);
    return out;
}

// Replaces every '#' with n, e.g. "KALINLIK #,5 MM" with 37 gives "KALINLIK 37,5 MM".
std::string fillNumber(const char *pattern, int n)
{
    std::string out;
    for (const char *p = pattern; *p; ++p) {
        if (*p == '#')
            out += std::to_string(n);
        else
            out.push_back(*p);
    }
    return out;
}

// Last two digits of the year, zero-padded: 2008 gives "08".
std::string shortYear(int y)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", y % 100);
    return buf;
}

} // namespace

// The tables are built once on first use as function-local statics, so the returned references
// stay valid for the whole program.
const std::vector<MainGroup> &mainGroups()
{
    static const std::vector<MainGroup> g = makeGroups();
    return g;
}

const std::vector<Brand> &brands()
{
    static const std::vector<Brand> b = makeBrands();
    return b;
}

const std::vector<VehicleModel> &vehicleModels()
{
    static const std::vector<VehicleModel> m = makeModels();
    return m;
}

const std::vector<const char *> &vehicleMakes()
{
    // Distinct makes in first-appearance order; names are compared by content through std::string,
    // not by pointer.
    static const std::vector<const char *> makes = [] {
        std::vector<const char *> v;
        for (const VehicleModel &m : vehicleModels()) {
            if (std::find_if(v.begin(), v.end(), [&](const char *x) { return std::string(x) == m.make; }) == v.end())
                v.push_back(m.make);
        }
        return v;
    }();
    return makes;
}

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Two decimals, as printf's "%.2f" rounds.
std::string format2(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// pictureEvery is raised to at least 1 because product() takes the index modulo it.
Catalogue::Catalogue(uint64_t seed, int productCount, int pictureEvery, int maxPictures)
    : m_seed(seed)
    , m_count(productCount)
    , m_pictureEvery(std::max(1, pictureEvery))
    , m_maxPictures(maxPictures)
{
    // Families of equivalent products: 1 to 5 brands' versions of one part.
    Random r(seed, FamilySizes);
    m_familyStart.reserve(size_t(productCount / 2 + 2));
    int i = 0;
    // Family sizes are drawn until the indexes run out; the last family may overshoot, and the
    // productCount pushed after the loop cuts it off. With 10 products and sizes 3, 1, 4, 4 the
    // starts are 0, 3, 4, 8 and the last family is 8 to 9.
    while (i < productCount) {
        m_familyStart.push_back(i);
        const int size = 1 + r.weighted({40, 25, 18, 10, 7});
        i += size;
    }
    // The closing entry lets family f span m_familyStart[f] up to m_familyStart[f + 1] for every
    // family, the last one included.
    m_familyStart.push_back(productCount);

    // Sub-group of each family, weighted by how common such parts are.
    std::vector<SubRef> subs;
    std::vector<double> weights;
    double total = 0;
    const auto &groups = mainGroups();
    // weights holds running totals, e.g. sub-group weights 14, 9, 3 become 14, 23, 26.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t s = 0; s < groups[g].subs.size(); ++s) {
            subs.push_back({int(g), int(s)});
            total += groups[g].subs[s].weight;
            weights.push_back(total);
        }
    }
    // Buckets are indexed group * 32 + sub, which holds while no main group has more than 32
    // sub-groups; the largest here has ten.
    m_bySub.assign(groups.size() * 32, {});
    m_familySub.resize(size_t(familyCount()));
    for (int f = 0; f < familyCount(); ++f) {
        // The same stream is recreated in product(), where its first draw is skipped because it
        // was spent here on the sub-group.
        Random fr(seed, FamilyData, uint64_t(f));
        const double x = fr.real() * total;
        // upper_bound finds the first running total above x; with totals 14, 23, 26 an x of 15
        // picks the second sub-group, and the min keeps k in range if x equals the total.
        const size_t k = size_t(std::upper_bound(weights.begin(), weights.end(), x) - weights.begin());
        m_familySub[size_t(f)] = subs[std::min(k, subs.size() - 1)];
        auto &bucket = m_bySub[size_t(m_familySub[size_t(f)].group * 32 + m_familySub[size_t(f)].sub)];
        // All members of a family share the family's bucket.
        for (int p = m_familyStart[size_t(f)]; p < m_familyStart[size_t(f) + 1]; ++p)
            bucket.push_back(p);
    }

    const auto &bs = brands();
    m_suppliers.resize(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t b = 0; b < bs.size(); ++b) {
            if (bs[b].groups & (1u << g))
                m_suppliers[g].push_back(int(b));
        }
    }

    // Rows go to the tables in stock-code order: every table keyed by the
    // code then grows at its end, and STOK_ID follows the same order.
    std::vector<std::string> codes(static_cast<size_t>(productCount));
    // Codes depend on brandOf, which needs m_suppliers, so they are built only after the supplier
    // lists.
    for (int f = 0; f < familyCount(); ++f) {
        for (int p = m_familyStart[size_t(f)]; p < m_familyStart[size_t(f) + 1]; ++p)
            codes[size_t(p)] = codeOf(p, f);
    }
    m_order.resize(size_t(productCount));
    for (int p = 0; p < productCount; ++p)
        m_order[size_t(p)] = p;
    // m_order lists product indexes sorted by stock code; m_rank is its inverse. If product 0's
    // code sorts after product 1's, the order is 1, 0, product 0 has rank 1 and gets id 2.
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) { return codes[size_t(a)] < codes[size_t(b)]; });
    m_rank.resize(size_t(productCount));
    for (int k = 0; k < productCount; ++k)
        m_rank[size_t(m_order[size_t(k)])] = k;
}

int Catalogue::brandOf(int index, int family) const
{
    // family members take different brands, starting from a family-chosen one
    const std::vector<int> &suppliers = m_suppliers[size_t(m_familySub[size_t(family)].group)];
    // The offset depends on the seed and family; members take consecutive suppliers from there, so
    // they get distinct brands only while the family is no larger than the group's supplier list.
    // A 5-member oil family with 3 suppliers reuses two brands.
    const int offset = int(mix(m_seed, uint64_t(family)) % suppliers.size());
    const int member = index - m_familyStart[size_t(family)];
    return suppliers[size_t((offset + member) % int(suppliers.size()))];
}

std::string Catalogue::codeOf(int index, int family) const
{
    // The code is group prefix, brand abbreviation and 100000 + index, e.g. "FR-ANK-100042" for
    // index 42; the index part keeps codes unique across products.
    char code[48];
    std::snprintf(code, sizeof code, "%s-%s-%d", mainGroups()[size_t(m_familySub[size_t(family)].group)].prefix,
        brands()[size_t(brandOf(index, family))].abbrev, 100000 + index);
    return code;
}

const std::vector<int> &Catalogue::productsOf(int group, int sub) const
{
    // Uses the same group * 32 + sub layout as the constructor.
    return m_bySub[size_t(group * 32 + sub)];
}

int Catalogue::popularProduct(Random &r) const
{
    // Squaring u favours low indexes: half of the draws, those with u below 0.5, land in the first
    // quarter of the products. The min keeps the index below m_count.
    const double u = r.real();
    return std::min(m_count - 1, int(u * u * m_count));
}

Product Catalogue::product(int index) const
{
    Product p;
    // Ids follow stock-code order, so they start at 1 for the smallest code.
    p.id = m_rank[size_t(index)] + 1;
    // With starts 0, 3, 4, 8, 10 and index 5, upper_bound stops at 8, so the family is 2 and its
    // size is 8 - 4 = 4.
    const auto it = std::upper_bound(m_familyStart.begin(), m_familyStart.end(), index);
    p.family = int(it - m_familyStart.begin()) - 1;
    const int first = m_familyStart[size_t(p.family)];
    p.familySize = m_familyStart[size_t(p.family) + 1] - first;
    p.sub = m_familySub[size_t(p.family)];
    const SubGroup &sub = p.sub.subGroup();

    // What the family's members share: the part, its place, vehicles and OEM numbers.
    Random fr(m_seed, FamilyData, uint64_t(p.family));
    // Discarding the constructor's sub-group draw makes the following draws the same for every
    // member, so they share the variant, position, base price, technical text, models and OEM
    // numbers.
    fr.real(); // the sub-group draw
    const std::vector<std::string> variants = split(sub.variants);
    // An empty variant, from a leading or trailing '|', leaves the name without a variant.
    const std::string variant = variants.empty() ? std::string() : fr.pick(variants);
    static const char *frontRear[] = {"ÖN", "ARKA"};
    static const char *side[] = {"SAĞ", "SOL"};
    switch (sub.position) {
    case Position::None:
        break;
    case Position::FrontRear:
        p.position = fr.pick(frontRear);
        break;
    case Position::Side:
        p.position = fr.pick(side);
        break;
    case Position::FrontRearSide:
        p.position = std::string(fr.pick(frontRear)) + " " + fr.pick(side);
        break;
    }
    // With positionFirst set the position comes first; otherwise it follows, e.g. FREN HORTUMU
    // with position FrontRearSide gives "FREN HORTUMU ÖN SAĞ".
    if (sub.position == Position::None)
        p.name = sub.name;
    else if (sub.positionFirst)
        p.name = p.position + " " + sub.name;
    else
        p.name = std::string(sub.name) + " " + p.position;
    if (!variant.empty())
        p.name += " " + variant;

    const double basePrice = fr.real(sub.minPrice, sub.maxPrice);
    // Sub-groups priced above 2000 get larger numbers: draws 5 and 3 give 5 * 12 + 3 = 63, or 5 *
    // 60 + 3 = 303 for the costlier ones.
    const int techNumber = fr.range(2, 9) * (sub.maxPrice > 2000 ? 60 : 12) + fr.below(10);
    p.technical = fillNumber(sub.technical, techNumber);

    const auto &models = vehicleModels();
    // Model ids are index plus one; up to three extra neighbours within three places are added,
    // clamped to the table and skipped when already present.
    if (sub.fitsVehicles) {
        const int firstModel = fr.below(int(models.size()));
        p.models.push_back(firstModel + 1);
        const int extra = fr.weighted({50, 30, 15, 5});
        for (int k = 0; k < extra; ++k) {
            // the same maker's neighbouring models share many parts
            const int m = std::clamp(firstModel + fr.range(-3, 3), 0, int(models.size()) - 1);
            if (std::find(p.models.begin(), p.models.end(), m + 1) == p.models.end())
                p.models.push_back(m + 1);
        }
        std::string makes;
        std::string fit;
        for (int id : p.models) {
            const VehicleModel &vm = models[size_t(id - 1)];
            // Each make is listed once, joined by " / ".
            if (makes.find(vm.make) == std::string::npos)
                makes += (makes.empty() ? "" : " / ") + std::string(vm.make);
            // Models are added to the fitment text only while it is under 120 characters, so the
            // last one added can take it past that.
            if (fit.size() < 120)
                fit += (fit.empty() ? "" : ", ") + std::string(vm.model) + " " + vm.engine + " " + shortYear(vm.from)
                    + "-" + shortYear(vm.to);
        }
        p.makes = makes;
        p.fitment = fit;
        // OEM numbers follow the first model's make; one to three are made.
        const std::string firstMake = models[size_t(p.models.front() - 1)].make;
        const int oemCount = 1 + fr.weighted({55, 35, 10});
        for (int k = 0; k < oemCount; ++k)
            p.oems.push_back(oemNumber(fr, firstMake));
    }

    // The member's own brand, codes, price and flags.
    Random r(m_seed, ProductData, uint64_t(index));
    p.brand = brandOf(index, p.family);
    const Brand &brand = brands()[size_t(p.brand)];
    p.code = codeOf(index, p.family);
    p.maker = makerCode(r, brand);

    // The family's base price is scaled by the brand's factor and by 0.92 to 1.08, e.g. 1000 *
    // 1.35 * 1.00 gives 1350.00; the result is never below 10.
    p.price = round2(basePrice * brand.priceFactor * r.real(0.92, 1.08));
    if (p.price < 10)
        p.price = 10;
    // The purchase price is 52 to 68 % of the sale price.
    p.purchase = round2(p.price * r.real(0.52, 0.68));
    if (std::string(brand.country) != "TR") {
        p.currency = r.chance(0.75) ? 2 : 1;
        // Currency 2 divides by euroRate(), currency 1 by dollarRate().
        p.foreignPrice = round2(p.price / (p.currency == 2 ? euroRate() : dollarRate()));
    }
    p.minOrder = sub.minOrder;
    p.boxQty = sub.boxQty;
    // The discount limit is 0, 5, 10 or 15.
    p.discountLimit = double(r.weighted({20, 40, 30, 10}) * 5);
    // Supply is 'S' for most products and 'A' or 'U' for a few.
    const int supply = r.weighted({93, 3, 4});
    p.supply = supply == 0 ? 'S' : supply == 1 ? 'A' : 'U';
    p.ageDays = r.range(0, 2000);
    p.isNew = p.ageDays < 30 || r.chance(0.01);
    // A product marked new by the 1 % chance is given a fresh age of 1 to 29 days, so every new
    // product is younger than 30 days.
    if (p.isNew && p.ageDays >= 30)
        p.ageDays = r.range(1, 29);
    if (r.chance(0.05)) {
        p.priceChangeDays = r.range(0, 60);
        // The previous price is 3 to 25 % lower than the current one.
        p.previousPrice = round2(p.price / r.real(1.03, 1.25));
    }
    p.highlight1 = r.chance(0.01) ? 1 : 0;
    // highlight2 is set only when highlight1 is not, so a product has at most one of them.
    p.highlight2 = !p.highlight1 && r.chance(0.005) ? 1 : 0;
    // One point per whole 100 of price: 1350 gives 13.
    p.points = double(int(p.price / 100));
    char shelf[24];
    // A shelf such as "C-07-03": a letter from A to L, then two two-digit numbers.
    std::snprintf(shelf, sizeof shelf, "%c-%02d-%02d", char('A' + r.below(12)), r.range(1, 40), r.range(1, 12));
    p.shelf = shelf;
    if (r.chance(0.03))
        p.note =
            r.chance(0.5) ? "Montajda yeni cıvata kullanılması önerilir." : "Takım halinde değiştirilmesi önerilir.";
    if (r.chance(0.005))
        p.warning = "Bu ürün motor koduna göre farklılık gösterir. Şasi numarasıyla kontrol ettiniz mi?";
    p.hasMemo = r.chance(0.05);
    // Every m_pictureEvery-th index gets a picture until m_maxPictures is reached; every 10 with
    // at most 3 gives indexes 0, 10 and 20.
    p.hasPicture = (index % m_pictureEvery) == 0 && index / m_pictureEvery < m_maxPictures;
    return p;
}

Stock Catalogue::stock(const Product &p, int warehouse) const
{
    // Each product and warehouse pair has its own stream, distinct while warehouse is below
    // Warehouses.
    Random r(m_seed, StockData, uint64_t(p.id) * Warehouses + uint64_t(warehouse));
    Stock s;
    const bool central = warehouse == 0;
    // Warehouse 0 is central at full scale; warehouse 3 holds 0.3 of it and the others 0.5.
    const double scale = central ? 1.0 : warehouse == 3 ? 0.3 : 0.5;
    const bool cheap = p.price < 500;
    s.critical = double(std::max(p.minOrder, 1) * (central ? r.range(2, 8) : r.range(1, 3)));
    const double have = central ? 0.62 : 0.40;
    // Only supply 'S' products hold stock, with a 62 % chance in the central warehouse and 40 %
    // elsewhere.
    if (p.supply == 'S' && r.chance(have)) {
        // A cheap product outside the central warehouse, at scale 0.5, is drawn from 1 to 120 *
        // 0.5 + 2 = 62 pieces.
        const int typical = int((cheap ? 120 : 30) * scale) + 2;
        s.balance = double(r.range(1, typical));
        // Raises the balance to the next multiple of minOrder above it: 7 with minOrder 4 gives 8,
        // and 8 gives 12.
        if (p.minOrder > 1)
            s.balance = double((int(s.balance) / p.minOrder + 1) * p.minOrder);
        s.lastInDays = r.range(0, 180);
    } else if (central && p.supply == 'S') {
        const int k = r.weighted({86, 9, 5});
        if (k == 1)
            s.onTheWay = double(r.range(5, 60));
        else if (k == 2)
            s.inReceipt = double(r.range(2, 40));
    }
    s.out = double(r.range(0, int(300 * scale)));
    if (s.out > 0)
        s.lastOutDays = r.range(0, 240);
    // Incoming is balance plus outgoing, so incoming minus outgoing always equals the balance.
    s.in = s.balance + s.out;
    return s;
}

} // namespace Demo
