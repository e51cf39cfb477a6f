#include "uploadformats.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "asciitext.h"
#include "rptutil.h"

namespace report {

namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = AsciiUpper(c);
    return text;
}

// A date of the file by its picture as "yyyy-mm-dd"; false when it names no day of the calendar (31 April,
// 29 February of a common year, a text that is no date or nothing at all).  A time after the date
// ("25/1/2005 0:00:00") is no part of it.
bool FileDate(const std::string& field, const char* picture, std::string& iso) {
    std::string date = TrimmedField(field);
    date.resize(std::min(date.size(), date.find_first_of(" \t")));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int read = ParseDateByPicture(date.c_str(), picture, year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year, month, day);
    iso = text;
    return read == 1;
}

// A line whose date is no day of the calendar is not read: stored, it would be a date of nothing, and a
// later line with such a date would be taken for it.
bool ReadDateField(const std::string& field, const char* picture, const char* label, std::string& iso,
                   TLineVerdict& verdict) {
    if (FileDate(field, picture, iso))
        return true;
    verdict =
        TLineVerdict::Skip(std::string(label) + " \"" + field + "\" is not a date; the line was not read");
    return false;
}

// The first `count` fields of the line, each as it stands or trimmed.
std::vector<std::string> Fields(const std::string& line, size_t count, bool trimmed) {
    std::vector<std::string> field(count);
    TCsvFields fields(line);
    for (std::string& value : field)
        value = trimmed ? fields.NextText() : fields.Next();
    return field;
}

// An amount of the accounting export: blank for none, thousands grouped, a dollar sign allowed.
bool Amount(const std::string& field, const char* label, double& value, TLineVerdict& verdict) {
    std::string plain;
    for (char c : field)
        if (c != '$')
            plain += c;
    if (FileDisplayedNumber(plain, value))
        return true;
    verdict = TLineVerdict::Refuse(NotANumber(label, field));
    return false;
}

bool PoDate(const std::string& field, const char* label, std::string& iso, TLineVerdict& verdict) {
    return ReadDateField(field, "DD/MM/YYYY", label, iso, verdict);
}

// A figure of the estimator's list (FileDisplayedNumber's rule).
bool Figure(const std::string& field, const char* label, double& value, TLineVerdict& verdict) {
    if (FileDisplayedNumber(field, value))
        return true;
    verdict = TLineVerdict::Refuse(NotANumber(label, field));
    return false;
}

// A whole figure: also refused when it has a fraction or does not fit the column.
bool WholeFigure(const std::string& field, const char* label, long& value, TLineVerdict& verdict) {
    double read = 0;
    if (!Figure(field, label, read, verdict))
        return false;
    // The range first: converting a figure the column cannot hold is undefined, not just wrong.
    if (!(read >= -2147483648.0 && read <= 2147483647.0) ||
        read != static_cast<double>(static_cast<long>(read))) {
        verdict = TLineVerdict::Refuse(std::string(label) + " \"" + field +
                                       "\" is not a whole number; the line was not read");
        return false;
    }
    value = static_cast<long>(read);
    return true;
}

} // namespace

TLineVerdict ReadCustomerLine(const std::string& line, TCustomerLine& customer) {
    std::vector<std::string> field(9);
    TCsvFields fields(line);
    bool complete = true;
    for (std::string& value : field) {
        complete = complete && !fields.AtEnd();
        value = fields.NextText();
    }
    // A line without a customer number, or cut short, would make a customer of nothing.
    if (field[0].empty())
        return TLineVerdict::Skip("customer line without a customer number; not read");
    if (!complete)
        return TLineVerdict::Skip("customer line with fewer than 9 fields; not read");
    customer.Number = field[0];
    customer.Name = Upper(field[1]);
    customer.Address = field[2] + " " + field[3] + " " + field[4] + " " + field[5];
    customer.FeedManager = field[6];
    customer.Phone = field[7];
    return {};
}

TLineVerdict ReadPoLine(const std::string& line, TPoLine& po) {
    std::vector<std::string> field = Fields(line, 37, true);
    po.Order = field[0];
    if (po.Order.empty())
        return TLineVerdict::Pass();
    po.Account = field[1];
    po.Supplier = field[2];
    po.RawNoText = field[10];
    po.RawName = Upper(field[11]);
    po.Units = field[13];
    po.LocNo = field[15];
    po.Batch = field[26];
    po.Grn = field[28];
    // A line without a goods-received number or an inventory number is no receipt of a raw material.
    if (po.Grn.empty() || !FileWholeNumber(po.RawNoText, po.RawNo) || po.RawNo == 0)
        return TLineVerdict::Pass();
    TLineVerdict verdict;
    double price1 = 0, price2 = 0;
    if (!Amount(field[18], "Quantity Ordered", po.Qty, verdict) ||
        !Amount(field[31], "Quantity Received", po.QtyRec, verdict) ||
        !Amount(field[33], "Price", price1, verdict) || !Amount(field[34], "Price", price2, verdict) ||
        !Amount(field[35], "Cost Received", po.CostRec, verdict))
        return verdict;
    po.Price = price1 + price2;
    if (!PoDate(field[7], "Order Date", po.OrderDate, verdict) ||
        !PoDate(field[27], "Goods Received Date", po.ReceivedDate, verdict))
        return verdict;
    if (SameNoCase(po.Units.c_str(), "KILO"))
        po.Units = "kg";
    return verdict;
}

TLineVerdict ReadExtruderLine(const std::string& text, TExtruderReading& reading) {
    if (BlankLine(text))
        return TLineVerdict::Pass();
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    TCsvFields fields(line);
    TLineVerdict verdict;
    if (!ReadDateField(fields.Next(), "DD-MM-YY", "Date", reading.Date, verdict))
        return verdict;
    reading.Time = fields.Next() + ":00";
    for (long& value : reading.Values) {
        if (fields.AtEnd())
            break;
        if (!ReadWholeNumberField(fields.Next(), "Reading", value, verdict))
            return verdict;
    }
    return verdict;
}

int DatLineKind(const std::string& line) {
    std::string tail = line.size() > 2 ? line.substr(line.size() - 2) : line;
    for (char kind : {'2', '3', '4', '5'})
        if (tail.find(kind) != std::string::npos)
            return kind - '0';
    return 0;
}

// The fields of a dat line are taken from its second character on (the first is the formulation
// program's own).
TLineVerdict ReadDatProductLine(const std::string& line, TDatProduct& product) {
    std::string field(line.size() + 1, '\0');
    const int capacity = static_cast<int>(field.size());
    int at = SplitAtPoint(field.data(), line.c_str(), 1, capacity);
    const std::string recipeText = field.c_str();
    at = SplitCsvField(field.data(), line.c_str(), at + 1, capacity);
    product.VersionText = field.c_str();
    TLineVerdict verdict;
    if (!ReadWholeNumberField(recipeText, "Recipe No", product.RecipeNo, verdict) ||
        !ReadWholeNumberField(product.VersionText, "Version No", product.VersionNo, verdict))
        return verdict;
    product.FamilyName = Upper(TCsvFields(line, at + 1).NextText());
    return verdict;
}

TLineVerdict ReadDatBatchLine(const std::string& line, TDatBatch& batch) {
    TCsvFields fields(line, 1);
    fields.Next();
    const std::string costText = fields.Next();
    fields.Next();
    fields.Next();
    TLineVerdict verdict;
    if (ReadNumberField(costText, "Cost", batch.Cost, verdict))
        ReadNumberField(fields.Next(), "Batch Size", batch.BatchSize, verdict);
    return verdict;
}

TLineVerdict ReadDatRecipeLine(const std::string& line, TDatIngredient& ingredient) {
    TCsvFields fields(line, 1);
    ingredient.RawNoText = fields.Next();
    const std::string qtyText = fields.Next();
    TLineVerdict verdict;
    if (!ReadWholeNumberField(ingredient.RawNoText, "Raw Material No", ingredient.RawNo, verdict) ||
        !ReadNumberField(qtyText, "Qty", ingredient.QtyPer, verdict))
        return verdict;
    ingredient.RawName = fields.NextText();
    return verdict;
}

TLineVerdict ReadDatSpecLine(const std::string& line, TDatSpec& spec) {
    TCsvFields fields(line, 1);
    // Every value of the line is read before any is written, so a line with a bad value leaves nothing.
    TLineVerdict verdict;
    for (TDatSpec::TPair& pair : spec.Pairs) {
        pair.Constituent = fields.NextText();
        if (fields.AtEnd())
            break; // a line of fewer pairs ends early
        std::string value = fields.Next();
        if (pair.Constituent.size() < 2)
            continue;
        if (!ReadNumberField(value, "Spec Value", pair.Value, verdict))
            return verdict;
    }
    return verdict;
}

void SplitProductText(const std::string& text, std::string& name, std::string& type) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        name = type = text;
    } else if (blank == 0) {
        name = text;
        type = text.substr(1);
    } else {
        name = text.substr(0, blank);
        type = text.substr(blank + 1);
    }
}

TLineVerdict ReadDietLine(const std::string& line, TDietLine& diet) {
    TCsvFields fields(line);
    diet.Kind = fields.Next();
    TLineVerdict verdict;
    if (diet.Kind == "1") {
        diet.RecipeText = fields.Next();
        diet.ProductText = fields.Next();
        if (!ReadWholeNumberField(diet.RecipeText, "Recipe No", diet.RecipeNo, verdict) ||
            !ReadNumberField(fields.Next(), "Batch Size", diet.BatchSize, verdict))
            return verdict;
        SplitProductText(diet.ProductText, diet.FamilyName, diet.FamilyType);
    } else if (diet.Kind == "4") {
        diet.RecipeText = fields.Next();
        const std::string quantityText = fields.Next();
        if (!ReadWholeNumberField(diet.RecipeText, "Product Code", diet.RecipeNo, verdict) ||
            !ReadNumberField(quantityText, "Qty", diet.Quantity, verdict))
            return verdict;
        diet.RawNoText = fields.Next();
        diet.RawName = fields.NextText();
    } else if (diet.Kind == "3") {
        diet.RecipeText = fields.Next();
        if (!ReadWholeNumberField(diet.RecipeText, "Recipe No", diet.RecipeNo, verdict) ||
            !ReadNumberField(fields.Next(), "Value", diet.Value, verdict))
            return verdict;
        diet.Constituent = fields.NextText();
    } else {
        return TLineVerdict::Pass();
    }
    return verdict;
}

bool IsGeniusHeading(const std::string& line) {
    return SameNoCase(TrimmedField(TCsvFields(line).Next()).c_str(), "USER");
}

TLineVerdict ReadGeniusLine(const std::string& line, long previousRun,
                            const std::function<std::string(const std::string&)>& versionText,
                            TGeniusLine& genius) {
    if (BlankLine(line))
        return TLineVerdict::Pass();
    std::vector<std::string> field = Fields(line, 24, false);
    genius.RawNoText = TrimmedField(field[1]);
    genius.RawName = TrimmedField(field[3]);
    genius.Family = TrimmedField(field[9]);
    genius.ProdDate = field[12].substr(0, 10);
    std::string flag = TrimmedField(field[23]);
    genius.Booked = SameNoCase(flag.c_str(), "FALSE") || SameNoCase(flag.c_str(), "0");
    TLineVerdict verdict;
    // The run first: a line refused for another of its numbers still names its run, which the lines
    // after it without one of their own belong to.  A line without a run number of its own belongs to
    // the run of the lines before it.
    if (!TrimmedField(field[16]).empty() && !ReadWholeNumberField(field[16], "Run No", genius.Run, verdict)) {
        genius.RunRead = false;
        return verdict;
    }
    genius.EffectiveRun = genius.Run > 0 ? genius.Run : previousRun;
    if (!ReadWholeNumberField(field[1], "Raw Material No", genius.RawNo, verdict) ||
        !ReadWholeNumberField(field[6], "Batch No", genius.Batch, verdict))
        return verdict;
    if (!genius.Booked)
        return verdict;
    if (ReadNumberField(field[4], "Qty Planned", genius.Planned, verdict) &&
        ReadNumberField(field[5], "Qty Used", genius.Used, verdict) &&
        ReadWholeNumberField(field[7], "Recipe No", genius.Recipe, verdict))
        ReadWholeNumberField(versionText(field[8]), "Version No", genius.Version, verdict);
    return verdict;
}

TLineVerdict ReadNirLine(const std::string& line, TNirLine& nir) {
    if (BlankLine(line))
        return TLineVerdict::Pass();
    std::vector<std::string> field = Fields(line, 22, false);
    const bool dated = FileDate(field[4].substr(0, 10), "DD/MM/YYYY", nir.SampleDate);
    nir.SupplierName = field[6];
    nir.SupplierCode = field[7];
    nir.RawSample = SameNoCase(TrimmedField(field[10]).c_str(), "Raw Material");
    nir.RawName = TrimmedField(field[11]);
    nir.Constituent = TrimmedField(field[14]);
    nir.InTolerance = field[16];
    std::string idNo(field[21].size() + 1, '\0');
    RemoveBlanks(idNo.data(), field[21].c_str());
    nir.SampleIdNo = idNo.c_str();
    // The numbers a line needs: its sample id always; for a raw material sample also the goods-received
    // number, the raw material number and the result it stores, with its sample date.
    TLineVerdict verdict;
    if (!ReadWholeNumberField(field[9], "Sample Id", nir.SampleId, verdict) || !nir.RawSample)
        return verdict;
    if (ReadWholeNumberField(field[5], "Goods Received No", nir.Grn, verdict) &&
        ReadWholeNumberField(field[12], "Raw Material No", nir.RawNo, verdict) &&
        ReadNumberField(field[15], "Result", nir.Result, verdict) && !dated)
        ReadDateField(field[4].substr(0, 10), "DD/MM/YYYY", "Sample Date", nir.SampleDate, verdict);
    return verdict;
}

TLineVerdict ReadRawListLine(const std::string& line, TRawListLine& item) {
    // The list's columns, from 0.
    enum : int {
        ColRun = 0,
        ColProdDate = 1,
        ColFamily = 2,
        ColSize = 3,
        ColCreateDate = 4,
        ColCreateTime = 5,
        ColPackage = 6,
        ColType = 7,
        ColRecipe = 8,
        ColRawName = 10,
        ColInternalBatch = 13,
        ColSupplierBatch = 14,
        ColContainer = 15,
        ColQtyRequired = 17,
        ColCost = 18,
        ColUnits = 19,
        ColMark = 20,
        Columns = 21,
    };
    std::vector<std::string> field = Fields(line, Columns, true);
    std::string mark(field[ColMark].size() + 1, '\0');
    RemoveBlanks(mark.data(), field[ColMark].c_str());
    if (!SameNoCase(mark.c_str(), "y"))
        return TLineVerdict::Pass();
    TLineVerdict verdict;
    if (!WholeFigure(field[ColRun], "Run No", item.Run, verdict) ||
        !WholeFigure(field[ColPackage], "Package Size", item.Package, verdict) ||
        !WholeFigure(field[ColRecipe], "Recipe No", item.Recipe, verdict) ||
        !Figure(field[ColQtyRequired], "Qty Required", item.Qty, verdict) ||
        !Figure(field[ColCost], "Cost", item.Cost, verdict))
        return verdict;
    item.ProdDate = field[ColProdDate];
    item.Family = field[ColFamily];
    item.Size = field[ColSize];
    item.CreatedDate = field[ColCreateDate];
    item.CreatedTime = field[ColCreateTime];
    item.Type = field[ColType];
    item.RawName = field[ColRawName];
    item.InternalBatch = field[ColInternalBatch];
    item.SupplierBatch = field[ColSupplierBatch];
    item.Container = field[ColContainer];
    item.Units = field[ColUnits];
    return verdict;
}

TLineVerdict ReadRawSpecLine(const std::string& line, TRawSpecLine& spec) {
    if (line.empty())
        return TLineVerdict::Pass();
    spec.Kind = line[0];
    TCsvFields fields(line, 1);
    fields.Next();
    TLineVerdict verdict;
    if (spec.Kind == '1') {
        if (!ReadWholeNumberField(fields.Next(), "Raw Material No", spec.RawNo, verdict))
            return verdict;
        spec.RawName = fields.NextText();
        if (spec.RawName.empty() || spec.RawNo == 0)
            return TLineVerdict::Pass();
        return verdict;
    }
    if (spec.Kind != '3')
        return TLineVerdict::Pass();
    spec.RawNoText = fields.Next();
    fields.Next(); // not used
    spec.ValueText = fields.Next();
    spec.Constituent = fields.NextText();
    if (!ReadWholeNumberField(spec.RawNoText, "Raw Material No", spec.RawNo, verdict) ||
        !ReadNumberField(spec.ValueText, "Value", spec.Value, verdict))
        return verdict;
    if (SameNoCase(spec.Constituent.c_str(), "[VOLUME]") || spec.Constituent.size() < 2 || !(spec.Value > 0))
        return TLineVerdict::Pass();
    return verdict;
}

} // namespace report
