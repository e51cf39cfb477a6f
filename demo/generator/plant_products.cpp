// Master products with their recipe versions (product control), ingredients, specifications, QC
// specifications and expenses.
#include <algorithm>
#include <cmath>

#include "demoplant.h"

void TDemoPlant::Products() {
    int count = Scaled(30);
    for (int p = 0; p < count; ++p) {
        TProduct product;
        product.recipe = 100 + p;
        product.family = families_[p % families_.size()];
        product.type = p % 10 == 9 ? "PREMIX" : "FEED";
        product.size = sizes_[1 + Below(static_cast<int>(sizes_.size()) - 1)];
        product.package = packages_[1 + Below(static_cast<int>(packages_.size()) - 1)];
        product.expireMonths = p % 4 == 0 ? 0 : (p % 2 ? 6 : 12);
        Put("Recipe_No", {{"Recipe_No", Int(product.recipe)}});
        Put("Master_Product", {{"Recipe_No", Int(product.recipe)},
                               {"Family_Name", product.family},
                               {"Family_Type", product.type},
                               {"Product_Size", product.size},
                               {"Run_Time", Num(Real(2, 8), 2)},
                               {"Loss_Factor", Num(Real(0.5, 3), 2)},
                               {"Die_Change_Time", Num(Real(0.25, 1.5), 2)},
                               {"Min_Order_Qty", Int(1000 * Between(1, 5))},
                               {"Units", "kg"},
                               {"Expire_Months", Int(product.expireMonths)},
                               {"Methodology", "Extruded, dried and coated"},
                               {"Ticket_colour", p % 2 ? "GREEN" : "WHITE"},
                               {"Min_Stock", Num(1000, 2)},
                               {"Max_Stock", Num(20000, 2)},
                               {"Archive", "No"},
                               {"Accounting_No", "P" + Int(5000 + p)}});

        // Versions: the first made in the plant's first month, later ones some months apart, so every
        // run finds the version that was current on its day.
        int versions = Between(1, 3);
        int day = Between(0, 30);
        for (int v = 1; v <= versions; ++v) {
            TVersion version;
            version.number = v;
            version.day = day;
            version.time = Clock(9 * 3600 + Below(8 * 3600));
            int n = Between(4, 9);
            std::vector<int> chosen;
            while (static_cast<int>(chosen.size()) < n) {
                int r = Below(static_cast<int>(raws_.size()));
                if (std::find(chosen.begin(), chosen.end(), r) == chosen.end())
                    chosen.push_back(r);
            }
            // Shares of the recipe in percent with four decimals, adding up to exactly 100.
            std::vector<double> weights;
            double sum = 0;
            for (int r : chosen) {
                // Grain makes most of a feed, premixes and amino acids a fraction of a percent.
                double w = raws_[r].pigment ? 0.05 : Real(1, 10) * raws_[r].kind.recipeWeight;
                weights.push_back(w);
                sum += w;
            }
            long units = 0;
            for (size_t i = 0; i < chosen.size(); ++i) {
                long share =
                    i + 1 == chosen.size() ? 1000000 - units : std::lround(weights[i] / sum * 1000000);
                units += share;
                version.ingredients.push_back({chosen[i], share / 10000.0});
            }
            product.versions.push_back(version);
            day += Between(120, 250);
            if (day > lastDay_ - 60)
                break;
        }
        for (size_t i = 0; i < 3; ++i)
            product.qcItems.push_back(qcItems_[(p + i * 2) % qcItems_.size()]);
        for (size_t i = 0; i < 3; ++i)
            product.expenses.push_back(expenseItems_[(p + i) % expenseItems_.size()]);

        for (const TVersion& v : product.versions) {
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
                                           {"Prod_Process", "EXTRUDE"},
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
            const char* const specs[][3] = {
                {"PROTEIN", "38", "46"}, {"FAT", "8", "16"}, {"MOISTURE", "6", "10"}};
            for (const auto& s : specs) {
                double low = std::stod(s[1]), high = std::stod(s[2]);
                Put("Master_Product_Spec", {{"Recipe_No", Int(product.recipe)},
                                            {"Family_Name", product.family},
                                            {"Family_Type", product.type},
                                            {"Product_Size", product.size},
                                            {"Version_No", Int(v.number)},
                                            {"Spec_Date", Day(v.day)},
                                            {"Spec_Time", v.time},
                                            {"Constituent", s[0]},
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
        for (const std::string& item : product.qcItems)
            Put("Product_QC_Spec", {{"Recipe_No", Int(product.recipe)},
                                    {"Family_Name", product.family},
                                    {"Family_Type", product.type},
                                    {"Product_Size", product.size},
                                    {"Item_Name", item},
                                    {"Min_Value", "1.00"},
                                    {"Max_Value", "10.00"},
                                    {"Target_Value", "5.00"},
                                    {"Tolerence", "0.50"},
                                    {"Min_Action", "HOLD"},
                                    {"Max_Action", "HOLD"},
                                    {"Sink_test", "FLOAT"},
                                    {"Sink_Percent", "95.00"},
                                    {"Bulk_Density", "520.00"},
                                    {"Durability", "97.00"},
                                    {"Fines", "0.50"},
                                    {"Oil_Loss", "0.20"},
                                    {"Water", "8.00"}});
        for (const std::string& e : product.expenses)
            Put("Expense_List", {{"Recipe_No", Int(product.recipe)},
                                 {"Family_Name", product.family},
                                 {"Family_Type", product.type},
                                 {"Product_Size", product.size},
                                 {"Expense_Description", e},
                                 {"Expense_Cost", Num(Real(0.01, 40), 3)},
                                 {"Base_Units", "1"},
                                 {"Units", e == "LABOUR" ? "Hour" : "units"},
                                 {"Total_Units", "1.000"},
                                 {"Apply_Scale_Factor", "Yes"},
                                 {"Archive", "No"}});
        products_.push_back(product);
    }
}
