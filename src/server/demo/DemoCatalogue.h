#pragma once

#include "server/demo/DemoRandom.h"

#include <cstdint>
#include <string>
#include <vector>

// The demo world's parts catalogue: product groups, supplier brands, vehicle
// makes and models, and the products themselves. A product is a pure function
// of (seed, index), so every phase of the generator can look one up again
// without keeping a million of them in memory.
namespace Demo {

enum class Shape : uint8_t {
    Pad,
    Disc,
    Drum,
    Shock,
    Spring,
    Arm,
    Joint,
    Belt,
    Pump,
    FilterCyl,
    FilterPanel,
    Plug,
    Coil,
    Motor,
    Sensor,
    Battery,
    Clutch,
    Gear,
    Radiator,
    Fan,
    Hose,
    Lamp,
    Bulb,
    Box,
    Muffler,
    Mirror,
    Bumper,
    Bottle,
    Gasket,
    Cable
};

enum class Position : uint8_t { None, FrontRear, Side, FrontRearSide };

struct SubGroup
{
    const char *code; // "01.02"
    const char *name; // "FREN BALATASI"
    Position position;
    bool positionFirst; // "ÖN FREN BALATASI" rather than "AMORTİSÖR ÖN SOL"
    const char *variants; // '|'-separated optional name suffixes, may be ""
    const char *unit; // "ADET", "TAKIM", "LT", "SET"
    int minPrice, maxPrice;
    int minOrder, boxQty;
    Shape shape;
    bool fitsVehicles; // false: universal (oils, bulbs)
    int weight; // how often the catalogue has such parts
    const char *technical; // technical note pattern, '#' = a number
};

struct MainGroup
{
    const char *code; // "01"
    const char *name; // "FREN"
    const char *prefix; // stock-code prefix "FR"
    std::vector<SubGroup> subs;
};

struct Brand
{
    const char *name; // invented supplier brand (ASCII)
    const char *abbrev; // three letters for stock codes
    const char *country; // "TR", "DE", ...
    double priceFactor;
    int codeStyle; // manufacturer-code pattern
    uint32_t groups; // bit per main-group index it supplies
};

struct VehicleModel
{
    const char *make; // "RENAULT"
    const char *model; // "CLIO III"
    const char *body; // "HB"
    const char *engine; // "1.5 DCI"
    int from, to; // model years
};

const std::vector<MainGroup> &mainGroups();
const std::vector<Brand> &brands();
const std::vector<VehicleModel> &vehicleModels();
const std::vector<const char *> &vehicleMakes();

struct SubRef
{
    int group = 0;
    int sub = 0;
    const MainGroup &mainGroup() const { return mainGroups()[size_t(group)]; }
    const SubGroup &subGroup() const { return mainGroups()[size_t(group)].subs[size_t(sub)]; }
};

// Everything the tables hold about one product.
struct Product
{
    int64_t id = 0; // STOK_ID (index + 1)
    int family = 0;
    int familySize = 1;
    SubRef sub;
    int brand = 0;
    std::string code, name, maker, position, fitment, technical, makes, shelf;
    std::vector<int> models; // TB_ARACMODEL ids
    std::vector<std::string> oems;
    double price = 0, purchase = 0, foreignPrice = 0;
    int currency = 0; // 0 TL, 1 USD, 2 EUR
    int minOrder = 1, boxQty = 1;
    double discountLimit = 0;
    char supply = 'S'; // 'S' stocked, 'A' on request, 'U' on order only
    bool isNew = false;
    int ageDays = 0; // days since the card was opened
    int priceChangeDays = -1; // days since the last list-price change, -1 none
    double previousPrice = 0;
    int highlight1 = 0, highlight2 = 0;
    double points = 0;
    std::string note, warning;
    bool hasMemo = false;
    bool hasPicture = false;
};

// Stock of one product in one warehouse.
struct Stock
{
    double in = 0, out = 0, balance = 0, critical = 0, onTheWay = 0, inReceipt = 0;
    int lastInDays = -1, lastOutDays = -1;
};

class Catalogue
{
public:
    static constexpr int Warehouses = 4;

    Catalogue(uint64_t seed, int productCount, int pictureEvery, int maxPictures);

    int productCount() const { return m_count; }
    // Product indexes in stock-code order (the order the rows are written in).
    int indexAt(int position) const { return m_order[size_t(position)]; }
    int familyCount() const { return int(m_familyStart.size()) - 1; }
    Product product(int index) const;
    Stock stock(const Product &p, int warehouse) const;
    // Products of a sub-group, for complementary groups.
    const std::vector<int> &productsOf(int group, int sub) const;
    // A product index biased towards the catalogue's popular items.
    int popularProduct(Random &r) const;
    double euroRate() const { return 37.1025; }
    double dollarRate() const { return 34.2150; }

private:
    uint64_t m_seed;
    int m_count;
    int m_pictureEvery;
    int m_maxPictures;
    std::string codeOf(int index, int family) const;
    int brandOf(int index, int family) const;

    std::vector<int> m_familyStart; // first product index of each family, plus the end
    std::vector<std::vector<int>> m_suppliers; // brand indexes per main group
    std::vector<int> m_order; // product indexes sorted by stock code
    std::vector<int> m_rank; // position of each product in m_order
    std::vector<SubRef> m_familySub;
    std::vector<std::vector<int>> m_bySub; // flattened index group*32 + sub
};

// "12.345,67"-free helpers used by several phases.
std::string format2(double v); // "1234.50" (SQL literal style)
double round2(double v);

} // namespace Demo
