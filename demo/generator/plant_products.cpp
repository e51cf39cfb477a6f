// Master products with their recipe versions (product control), ingredients, specifications, QC
// specifications and expenses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "demoplant.h"

namespace {

// The percent is a weight, not a final figure: Products() scales the shares it uses to a total of
// 100. A recipe therefore need not add up exactly; SALMON comes to 100.05 and LAYER to 98.314.
struct TShare {
    // Has to equal the base of an entry in raws_ letter for letter. A share without a match is
    // left out of the product and the others grow to fill its place.
    const char* base; // the material, without its grade
    double percent;
};

// What a feed for each species is made of, as a nutritionist would write it: grain and protein meal for
// the most part, oil for fish, limestone for layers, a fraction of a percent of premix and amino acids,
// and a few hundred parts per million of pigment where the flesh or the yolk is coloured.
struct TRecipe {
    const char* family;
    // Order matters a little: the last share whose material is found takes whatever rounding
    // leaves over.
    std::vector<TShare> shares;
};
// The table is built on the first call and lives until the program ends, so RecipeOf can return
// references into it that stay valid.
const std::vector<TRecipe>& Recipes() {
    static const std::vector<TRecipe> recipes = {
        {"SALMON",
         {{"FISH MEAL", 22},
          {"FISH OIL", 20},
          {"WHEAT", 14},
          {"SOYBEAN MEAL", 10},
          {"WHEAT GLUTEN", 8},
          {"POULTRY MEAL", 10},
          {"PEA PROTEIN", 8},
          {"CANOLA OIL", 5},
          {"DICALCIUM PHOSPHATE", 1.5},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5},
          {"METHIONINE", 0.2},
          {"LYSINE", 0.3},
          {"ASTAXANTHIN", 0.05}}},
        {"TROUT",
         {{"FISH MEAL", 25},
          {"FISH OIL", 15},
          {"WHEAT", 18},
          {"SOYBEAN MEAL", 12},
          {"WHEAT GLUTEN", 6},
          {"POULTRY MEAL", 12},
          {"CANOLA OIL", 5},
          {"DICALCIUM PHOSPHATE", 1.5},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5},
          {"LYSINE", 0.3},
          {"METHIONINE", 0.2},
          {"ASTAXANTHIN", 0.04}}},
        {"BARRAMUNDI",
         {{"FISH MEAL", 20},
          {"POULTRY MEAL", 14},
          {"SOYBEAN MEAL", 15},
          {"WHEAT", 22},
          {"WHEAT GLUTEN", 6},
          {"FISH OIL", 9},
          {"CANOLA OIL", 4},
          {"MEAT AND BONE MEAL", 5},
          {"BLOOD MEAL", 1},
          {"DICALCIUM PHOSPHATE", 1.5},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5},
          {"LYSINE", 0.3},
          {"METHIONINE", 0.2}}},
        {"PRAWN",
         {{"FISH MEAL", 20},
          {"KRILL MEAL", 6},
          {"SQUID MEAL", 5},
          {"SOYBEAN MEAL", 22},
          {"WHEAT", 30},
          {"WHEAT GLUTEN", 6},
          {"FISH OIL", 3},
          {"BINDER", 1},
          {"DICALCIUM PHOSPHATE", 2},
          {"CHOLINE CHLORIDE", 0.3},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5}}},
        {"KOI",
         {{"FISH MEAL", 22},
          {"WHEAT", 28},
          {"SOYBEAN MEAL", 18},
          {"KRILL MEAL", 5},
          {"SPIRULINA", 3},
          {"WHEAT GLUTEN", 8},
          {"FISH OIL", 5},
          {"RICE BRAN", 8},
          {"DICALCIUM PHOSPHATE", 1.5},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5},
          {"ASTAXANTHIN", 0.03}}},
        {"LAYER",
         {{"WHEAT", 38},
          {"SORGHUM", 20},
          {"SOYBEAN MEAL", 16},
          {"CANOLA MEAL", 8},
          {"MEAT AND BONE MEAL", 3},
          {"LIMESTONE", 9},
          {"TALLOW", 2},
          {"DICALCIUM PHOSPHATE", 1},
          {"SALT", 0.3},
          {"SODIUM BICARBONATE", 0.2},
          {"VITAMIN PREMIX", 0.3},
          {"MINERAL PREMIX", 0.2},
          {"METHIONINE", 0.2},
          {"LYSINE", 0.1},
          {"PHYTASE ENZYME", 0.01},
          {"CANTHAXANTHIN", 0.004}}},
        {"BROILER",
         {{"WHEAT", 45},
          {"SORGHUM", 12},
          {"SOYBEAN MEAL", 24},
          {"MEAT AND BONE MEAL", 5},
          {"CANOLA MEAL", 5},
          {"TALLOW", 4},
          {"SOYBEAN OIL", 1},
          {"LIMESTONE", 1},
          {"DICALCIUM PHOSPHATE", 1},
          {"SALT", 0.3},
          {"LYSINE", 0.3},
          {"METHIONINE", 0.3},
          {"THREONINE", 0.1},
          {"VITAMIN PREMIX", 0.3},
          {"MINERAL PREMIX", 0.2},
          {"PHYTASE ENZYME", 0.01}}},
        {"PIG GROWER",
         {{"BARLEY", 30},
          {"WHEAT", 28},
          {"TRITICALE", 8},
          {"SOYBEAN MEAL", 12},
          {"CANOLA MEAL", 8},
          {"MILL RUN", 6},
          {"MEAT AND BONE MEAL", 3},
          {"TALLOW", 1.5},
          {"LIMESTONE", 1},
          {"SALT", 0.4},
          {"LYSINE", 0.4},
          {"THREONINE", 0.1},
          {"TRYPTOPHAN", 0.03},
          {"VITAMIN PREMIX", 0.3},
          {"MINERAL PREMIX", 0.2},
          {"PHYTASE ENZYME", 0.01}}},
        {"CALF",
         {{"BARLEY", 30},
          {"MAIZE", 25},
          {"LUPINS", 15},
          {"SOYBEAN MEAL", 10},
          {"MILL RUN", 12},
          {"CANOLA MEAL", 5},
          {"LIMESTONE", 1.5},
          {"SALT", 0.5},
          {"SODIUM BICARBONATE", 0.5},
          {"VITAMIN PREMIX", 0.3},
          {"MINERAL PREMIX", 0.3}}},
        {"HORSE",
         {{"OATS", 25},
          {"BARLEY", 20},
          {"MAIZE", 10},
          {"LUPINS", 10},
          {"MILL RUN", 14},
          {"RICE BRAN", 10},
          {"CANOLA OIL", 4},
          {"LIMESTONE", 1.5},
          {"SALT", 0.5},
          {"YEAST", 0.5},
          {"VITAMIN PREMIX", 0.5},
          {"MINERAL PREMIX", 0.5}}},
        // A premix for farms that mix their own feed.
        {"PREMIX",
         {{"VITAMIN PREMIX", 30},
          {"MINERAL PREMIX", 30},
          {"LYSINE", 10},
          {"METHIONINE", 10},
          {"LIMESTONE", 17},
          {"CHOLINE CHLORIDE", 3}}},
    };
    return recipes;
}

// A species' feed: its pellet sizes, how it is made and the analysis it is sold on (protein, fat and
// moisture ranges in %).
struct TSpecies {
    // The key SpeciesOf compares with a product's family. The same spelling is needed in
    // Recipes(), or the feed falls back to another species' shares.
    const char* family;
    // A size that contains MM must begin with its number, because QcLimit reads the diameter from
    // those leading digits. CRUMB and PELLET carry no diameter and get no such check.
    std::vector<const char*> sizes;
    // Chooses the process texts and, for products other than a premix, which quality checks are
    // made.
    bool aquatic;
    // Each pair is the minimum followed by the maximum; the loops over constituents read them as
    // range[0] and range[1].
    double protein[2], fat[2], moisture[2];
};
const std::vector<TSpecies>& Species() {
    static const std::vector<TSpecies> species = {
        {"BARRAMUNDI", {"3MM", "4MM", "6MM"}, true, {44, 50}, {12, 18}, {6, 10}},
        {"PRAWN", {"CRUMB", "2MM"}, true, {38, 44}, {6, 10}, {8, 11}},
        {"TROUT", {"2MM", "3MM", "4MM"}, true, {42, 48}, {18, 26}, {6, 10}},
        {"SALMON", {"4MM", "6MM", "9MM"}, true, {40, 46}, {24, 32}, {6, 10}},
        {"LAYER", {"PELLET", "CRUMB"}, false, {16, 18}, {3, 6}, {9, 12}},
        {"BROILER", {"CRUMB", "PELLET"}, false, {20, 23}, {5, 8}, {9, 12}},
        {"PIG GROWER", {"PELLET"}, false, {16, 19}, {3, 6}, {9, 12}},
        {"CALF", {"PELLET"}, false, {18, 20}, {3, 5}, {9, 12}},
        {"HORSE", {"PELLET"}, false, {11, 14}, {3, 7}, {9, 12}},
        {"KOI", {"2MM", "3MM"}, true, {32, 38}, {6, 10}, {6, 10}},
    };
    return species;
}

// Looks the family up by exact name. An unknown family gets the first entry, BARRAMUNDI, so the
// caller has a usable reference without testing for failure.
const TSpecies& SpeciesOf(const std::string& family) {
    for (const TSpecies& s : Species())
        if (family == s.family)
            return s;
    return Species().front();
}

// With premix set, the family is ignored and the PREMIX recipe is returned, so a premix keeps its
// species' family name but not that species' ingredients.
const TRecipe& RecipeOf(const std::string& family, bool premix) {
    for (const TRecipe& r : Recipes())
        if (premix ? std::strcmp(r.family, "PREMIX") == 0 : family == r.family)
            return r;
    // A family without a recipe gets the first one, SALMON. The order of the table therefore
    // decides the fallback.
    return Recipes().front();
}

} // namespace

// Both the specification rows and the results drawn in Quality() take their limits from here, so
// the two agree for the same item and size.
TDemoPlant::TQcLimit TDemoPlant::QcLimit(const std::string& item, const std::string& size) const {
    if (item == "DIAMETER") {
        // The conversion stops at the first character that is not part of a number: "4MM" gives 4,
        // while "CRUMB" would give 0 and with it limits of zero.
        double mm = std::atof(size.c_str());
        // The limits lie 7% below and 8% above the nominal size, rounded to two decimals. For 4 mm
        // that is 3.72 to 4.32 with a target of 4.
        return {std::round(mm * 93) / 100, std::round(mm * 108) / 100, mm};
    }
    auto it = qcLimits_.find(item);
    // An item without an entry gets zero limits instead of an error. A new check therefore needs
    // its entry in qcLimits_ as well as its name in Products().
    return it == qcLimits_.end() ? TQcLimit{0, 0, 0} : it->second;
}

// Works for quality checks and for the analysis of a run alike. The caller compares the returned
// figure with the same limits to set the status; nothing here reports whether it missed.
double TDemoPlant::QcResult(const TQcLimit& limit) {
    // The ordinary draw keeps a tenth of the range away from both ends. For limits of 44 and 50
    // the span is 6 and the value falls between 44.6 and 49.4.
    double span = limit.max - limit.min;
    // About one result in twelve misses, a little below or above the limits.  Results carry the two
    // decimals they are stored with, so a status read off the stored figures is the one given.
    double value = Real(limit.min + span * 0.1, limit.max - span * 0.1);
    if (Chance(1.0 / 12)) {
        // A miss lies 5 to 15% of the span outside. With limits of 44 and 50 that is 0.3 to 0.9,
        // so about 43.1 to 43.7 or 50.3 to 50.9.
        double off = Real(0.05, 0.15) * span;
        // A minimum of zero sends the miss above the maximum, since going below would give a
        // negative figure for something like moisture.
        value = limit.min > 0 && Chance(0.5) ? limit.min - off : limit.max + off;
    }
    return std::round(value * 100) / 100;
}

// Returns the number of units and the total cost, in that order. Products() divides the second by
// the first to get back the rate, so each branch must keep the two in step.
std::pair<double, double> TDemoPlant::RunExpense(const std::string& expense, const TProduct& product,
                                                 double kg, double materialCost) {
    double tonnes = kg / 1000;
    if (expense == "ELECTRICITY") { // about 65 kWh a tonne through the mill and the dryer
        // The units are rounded before they are priced, so cost divided by units is still the
        // plain rate. For 2000 kg this gives 117 to 143 kWh.
        double kwh = std::round(65 * tonnes * Real(0.9, 1.1));
        return {kwh, kwh * 0.25};
    }
    if (expense == "LABOUR") { // a crew of three, four tonnes an hour and an hour to set up
        // Multiplying by four before rounding and dividing after it gives quarter hours. For 2000
        // kg it is 3 * (0.5 + 1) = 4.5 hours, costing 173.25.
        double hours = std::round(3 * (tonnes / 4 + 1) * 4) / 4;
        return {hours, hours * 38.5};
    }
    if (expense == "PACKAGING") { // a bag each, a bulk bag costs ten times a small one
        // A part-filled bag counts as a whole one: 2010 kg in bags of 25 takes 81. A package size
        // of zero gives no bags instead of a division by zero.
        double bags = product.package > 0 ? std::ceil(kg / product.package) : 0;
        return {bags, bags * (product.package >= 1000 ? 12.0 : 1.2)};
    }
    if (expense == "STEAM") { // about 80 kg a tonne to condition the mash
        double steam = std::round(80 * tonnes * Real(0.9, 1.1));
        return {steam, steam * 0.05};
    }
    // The units here are the percentage, 2.5, not a quantity, so cost divided by units means
    // nothing for this item. Products() replaces both figures for that reason.
    if (expense == "MAINTENANCE") // a share of what the materials cost
        return {2.5, materialCost * 0.025};
    // Any name not handled above ends here, so a new expense item without its own branch is
    // charged at 30 a tonne.
    return {tonnes, tonnes * 30}; // freight in: per tonne
}

// Needs raws_, families_, expenseItems_, people_, qcLimits_ and lastDay_ filled beforehand. It
// writes the product tables and leaves products_ for later steps, which refer to a product and its
// version by index.
void TDemoPlant::Products() {
    // Maps a base name to the positions in raws_ of all its grades. The ingredients keep these
    // positions, so raws_ must not be reordered afterwards.
    std::map<std::string, std::vector<int>> byBase;
    for (size_t r = 0; r < raws_.size(); ++r)
        byBase[raws_[r].base].push_back(static_cast<int>(r));
    const std::vector<std::string> aquaticChecks = {"BULK DENSITY", "MOISTURE QC",    "SINK TEST",
                                                    "OIL LOSS",     "WATER ACTIVITY", "FINES"};
    int count = Scaled(30);
    for (int p = 0; p < count; ++p) {
        TProduct product;
        product.recipe = 100 + p;
        // Families are dealt out in turn, so the products spread evenly over them. The list must
        // not be empty, as its size is the divisor.
        product.family = families_[p % families_.size()];
        const TSpecies& species = SpeciesOf(product.family);
        // One product in thirty is a premix for farms that mix their own.
        bool premix = p % 30 == 16;
        product.type = premix ? "PREMIX" : "FEED";
        product.size = premix ? "N/A" : species.sizes[Below(static_cast<int>(species.sizes.size()))];
        // The figure 25 stands twice in the list so that a pick lands on it more often than on 20
        // or 1000.
        product.package = premix                    ? 25
                          : product.family == "KOI" ? 15
                                                    : Pick(std::vector<int>{20, 25, 25, 1000});
        // The pattern repeats every four products: 0, 6, 12 and 6 months.
        product.expireMonths = p % 4 == 0 ? 0 : (p % 2 ? 6 : 12);
        for (int i = 0; i < 2; ++i) {
            product.protein[i] = premix ? 0 : species.protein[i];
            product.fat[i] = premix ? 0 : species.fat[i];
            // For a premix, i * 8.0 gives the pair 0 and 8. The specification rows below set the
            // same range by themselves, so change both together. The zero protein and fat make
            // Quality() skip those constituents.
            product.moisture[i] = premix ? i * 8.0 : species.moisture[i];
        }
        Put("Recipe_No", {{"Recipe_No", Int(product.recipe)}});
        // Kept in a variable because the expenses further down are worked out for this same
        // quantity.
        int minOrder = 1000 * Between(1, 5);
        Put("Master_Product", {{"Recipe_No", Int(product.recipe)},
                               {"Family_Name", product.family},
                               {"Family_Type", product.type},
                               {"Product_Size", product.size},
                               {"Run_Time", Num(Real(2, 8), 2)},
                               {"Loss_Factor", Num(Real(0.5, 3), 2)},
                               {"Die_Change_Time", Num(Real(0.25, 1.5), 2)},
                               {"Min_Order_Qty", Int(minOrder)},
                               {"Units", "kg"},
                               {"Expire_Months", Int(product.expireMonths)},
                               {"Methodology", species.aquatic ? "Extruded, dried and coated"
                                               : premix        ? "Blended"
                                                               : "Steam pelleted"},
                               {"Ticket_colour", p % 2 ? "GREEN" : "WHITE"},
                               {"Min_Stock", Num(1000, 2)},
                               {"Max_Stock", Num(20000, 2)},
                               {"Archive", "No"},
                               {"Accounting_No", "P" + Int(5000 + p)}});

        // Versions: the first made in the plant's first month, later ones some months apart, so every
        // run finds the version that was current on its day.  Each is the species' recipe, its shares
        // moved a little as the prices and the nutritionist's targets moved.
        const TRecipe& recipe = RecipeOf(product.family, premix);
        int versions = Between(1, 3);
        // The first version's day falls from 0 to 30 and is not compared with lastDay_, so every
        // product has at least one version.
        int day = Between(0, 30);
        for (int v = 1; v <= versions; ++v) {
            TVersion version;
            version.number = v;
            version.day = day;
            // A time from 9:00 until just before 17:00. It is stored with the version because the
            // ingredient, specification and NIR rows repeat it together with the day.
            version.time = Clock(9 * 3600 + Below(8 * 3600));
            // Shares of the recipe in percent with four decimals, adding up to exactly 100.
            std::vector<int> chosen;
            std::vector<double> weights;
            double sum = 0;
            for (const TShare& share : recipe.shares) {
                // The lookup adds an empty list for a base that raws_ does not have; the test
                // below then skips the share. Its weight never enters the sum, so the remaining
                // shares still make 100.
                const std::vector<int>& grades = byBase[share.base];
                if (grades.empty())
                    continue;
                // The grade is drawn anew for each version, so two versions of a product can use
                // different grades of the same material.
                chosen.push_back(grades[Below(static_cast<int>(grades.size()))]);
                // Each weight moves by up to 15% either way; a 20% share becomes 17 to 23 before
                // scaling.
                double w = share.percent * Real(0.85, 1.15);
                weights.push_back(w);
                sum += w;
            }
            // Counts in ten-thousandths of a percent, so 1000000 is the whole. Whole numbers let
            // the shares add up without floating-point drift.
            long units = 0;
            for (size_t i = 0; i < chosen.size(); ++i) {
                // All shares but the last are rounded and the last takes the rest. Three equal
                // weights give 333333, 333333 and 333334, stored as 33.3333, 33.3333 and 33.3334;
                // rounding the last one too would leave the total at 99.9999.
                long share =
                    i + 1 == chosen.size() ? 1000000 - units : std::lround(weights[i] / sum * 1000000);
                units += share;
                version.ingredients.push_back({chosen[i], share / 10000.0});
            }
            product.versions.push_back(version);
            day += Between(120, 250);
            // Stops before a version that would start within the last 60 days, so a product may
            // have fewer versions than drawn. With lastDay_ at 365, one due on day 310 is dropped,
            // as 310 is more than 305.
            if (day > lastDay_ - 60)
                break;
        }
        // The checks of an extruded feed: its durability and a few of density, sinking, oil and water;
        // of a pellet its durability, fines and moisture.
        product.qcItems.push_back("PDI");
        if (species.aquatic && !premix) {
            // The two positions are three apart in a list of six, so they never name the same
            // check. Product 4 gets WATER ACTIVITY and, from 7 % 6 = 1, MOISTURE QC. A list of
            // three entries would pick the same one twice.
            product.qcItems.push_back(aquaticChecks[p % aquaticChecks.size()]);
            product.qcItems.push_back(aquaticChecks[(p + 3) % aquaticChecks.size()]);
            // DIAMETER replaces the second check instead of adding one, which keeps three per
            // product. The search for MM keeps out sizes such as CRUMB, which have no number to
            // read.
            if (product.size.find("MM") != std::string::npos && p % 3 == 0)
                product.qcItems.back() = "DIAMETER";
        } else {
            product.qcItems.push_back("FINES");
            product.qcItems.push_back("MOISTURE QC");
        }
        // Takes three neighbouring items, wrapping round at the end of the list, so successive
        // products start one item further on.
        for (size_t i = 0; i < 3; ++i)
            product.expenses.push_back(expenseItems_[(p + i) % expenseItems_.size()]);

        for (const TVersion& v : product.versions) {
            // The newest version is recognised by its address, which works because v is a
            // reference into the vector. Looping over copies would mark every version as archived.
            bool current = &v == &product.versions.back();
            Put("Master_Product_Control", {{"Recipe_No", Int(product.recipe)},
                                           {"Family_Name", product.family},
                                           {"Family_Type", product.type},
                                           {"Product_Size", product.size},
                                           {"Version_No", Int(v.number)},
                                           {"Created_Date", Day(v.day)},
                                           {"Created_Time", v.time},
                                           {"Package_Size", Int(product.package)},
                                           {"Package_Code", "PK" + Int(product.package)},
                                           {"Label_Colour", p % 2 ? "GREEN" : "WHITE"},
                                           {"Prod_Process", species.aquatic ? "EXTRUDE" : "PELLET"},
                                           {"Approved_By", Pick(people_)},
                                           {"Recipe_Units_Total", "kg"},
                                           {"Remill", Num(Real(0, 2), 2)},
                                           {"Qty_In_Stock", "0.00"},
                                           {"Loss_Factor", Num(Real(0.5, 3), 2)},
                                           {"Run_Time", Num(Real(2, 8), 2)},
                                           {"Die_Change_Time", Num(Real(0.25, 1.5), 2)},
                                           {"Archive", current ? "No" : "Yes"},
                                           {"Cost", Num(Real(400, 1400), 2)},
                                           {"Weight_Volumn", "1"}});
            // Qty_Per is the percentage and Qty_Required the kilograms in a tonne, hence the
            // factor of ten: a share of 22% needs 220 kg.
            for (const auto& [r, percent] : v.ingredients)
                Put("Master_Product_Ingredient", {{"Recipe_No", Int(product.recipe)},
                                                  {"Family_Name", product.family},
                                                  {"Family_Type", product.type},
                                                  {"Product_Size", product.size},
                                                  {"Version_No", Int(v.number)},
                                                  {"Created_Date", Day(v.day)},
                                                  {"Created_Time", v.time},
                                                  {"Raw_Material_Name", raws_[r].name},
                                                  {"Qty_Required", Num(percent * 10, 4)},
                                                  {"Qty_Per", Num(percent, 4)},
                                                  {"Qty_Units", "kg"},
                                                  {"Archive", current ? "No" : "Yes"}});
            // Making the pairs turns names and arrays into pointers, so all three have one type
            // and can share a list. The names are then plain C strings, which is why they are
            // compared with strcmp.
            for (const auto& [constituent, range] :
                 {std::pair{"PROTEIN", species.protein}, std::pair{"FAT", species.fat},
                  std::pair{"MOISTURE", species.moisture}}) {
                if (premix && std::strcmp(constituent, "MOISTURE") != 0)
                    continue;
                // A premix gets 0 to 8 with a target of 4; a feed gets its species' range, the
                // same one Quality() later tests results against.
                double low = premix ? 0 : range[0], high = premix ? 8 : range[1];
                Put("Master_Product_Spec", {{"Recipe_No", Int(product.recipe)},
                                            {"Family_Name", product.family},
                                            {"Family_Type", product.type},
                                            {"Product_Size", product.size},
                                            {"Version_No", Int(v.number)},
                                            {"Spec_Date", Day(v.day)},
                                            {"Spec_Time", v.time},
                                            {"Constituent", constituent},
                                            {"Min_Value", Num(low, 3)},
                                            {"Max_Value", Num(high, 3)},
                                            {"Target_Value", Num((low + high) / 2, 3)},
                                            {"Tolerence", Num(0.5, 3)},
                                            {"Units", "%"},
                                            {"Archive", current ? "No" : "Yes"},
                                            {"Min_Action", "HOLD"},
                                            {"Max_Action", "REBLEND"}});
            }
        }
        for (const std::string& item : product.qcItems) {
            // The tolerance written below is a tenth of the distance between the limits: a 4 mm
            // diameter, 3.72 to 4.32, gets 0.06.
            TQcLimit limit = QcLimit(item, product.size);
            Put("Product_QC_Spec", {{"Recipe_No", Int(product.recipe)},
                                    {"Family_Name", product.family},
                                    {"Family_Type", product.type},
                                    {"Product_Size", product.size},
                                    {"Item_Name", item},
                                    {"Min_Value", Num(limit.min, 2)},
                                    {"Max_Value", Num(limit.max, 2)},
                                    {"Target_Value", Num(limit.target, 2)},
                                    {"Tolerence", Num((limit.max - limit.min) / 10, 2)},
                                    {"Min_Action", "HOLD"},
                                    {"Max_Action", "HOLD"},
                                    {"Sink_test", product.family == "KOI" ? "FLOAT" : "SINK"},
                                    {"Sink_Percent", "95.00"},
                                    {"Bulk_Density", "570.00"},
                                    {"Durability", "96.00"},
                                    {"Fines", "0.30"},
                                    {"Oil_Loss", "0.20"},
                                    {"Water", "8.00"}});
        }
        // The expenses of the smallest order the product is made for.
        double materialCost = 0;
        for (const auto& [r, percent] : product.versions.back().ingredients)
            materialCost += minOrder * percent / 100 * raws_[r].price;
        for (const std::string& e : product.expenses) {
            // The names are bound to a copy of the returned pair, so they can be overwritten below
            // without touching anything else.
            auto [units, cost] = RunExpense(e, product, minOrder, materialCost);
            // A share of the materials' cost is kept as the share itself.
            if (e == "MAINTENANCE")
                cost = 2.5, units = 1;
            Put("Expense_List", {{"Recipe_No", Int(product.recipe)},
                                 {"Family_Name", product.family},
                                 {"Family_Type", product.type},
                                 {"Product_Size", product.size},
                                 {"Expense_Description", e},
                                 {"Expense_Cost", Num(units > 0 ? cost / units : 0, 3)},
                                 {"Base_Units", "1"},
                                 {"Units", e == "LABOUR"        ? "Hour"
                                           : e == "MAINTENANCE" ? "%"
                                                                : "units"},
                                 {"Total_Units", Num(units, 3)},
                                 {"Apply_Scale_Factor", "Yes"},
                                 {"Archive", "No"}});
        }
        // Added last, because the vector takes a copy: anything set on product after this point
        // would be lost to the later steps.
        products_.push_back(product);
    }
}
