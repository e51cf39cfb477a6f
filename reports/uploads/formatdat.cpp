// The formulation program's dat files: product lines (recipe number, version, name), batch lines (cost and
// batch size), recipe lines (one ingredient each) and specification lines (up to three constituents),
// each line's kind written as a digit at its end.  They become master products with versioned control,
// ingredient and specification rows, and the masters those refer to.
#include <functional>
#include <string>

#include "asciitext.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

// The "File Format Info" dialog: each line kind of a dat file with an example. The fifth kind holds a
// product's quality limits, which the plant calls its spec.
const char* const InfoLines[] = {
    "First Code is the header line (1)",   "SAMPLE MILL 01    ,JAN 2006",
    "Second Code is the product name (2)", "      99900.        33,DEMO TEST",
    "Third Code is the batch size (3)",    "      0.0000,     0.1000, ",
    "Fourth Code is the recipe list (4)",  "       0000,  35.5000,WHEAT     ",
    "Fifth Code is the spec list (5)",     " [VOLUME]  ,   100.0000,MOISTURE ",
};
const char* const LogHeadings[] = {"Product Code", "Family Name", "Family Type"};

const TUploadTexts Texts = {"Upload Format Dat Data Files Wizard",
                            "formatwz",
                            "Version No : 3.11 20/12/2006",
                            "<b> Version No :</b><br> 3.11 20/12/2006",
                            "Select Format files to upload :",
                            UPLOAD_BLUE,
                            "*.*",
                            240,
                            220,
                            "Format Files Information",
                            180,
                            180,
                            InfoLines,
                            "Upload Format Data Diets",
                            LogHeadings,
                            "Upload Format Files Wizard"};

// The names in the sixth column are the keys CheckMandatory and ReadDialog use to fetch the
// entries, so a rename has to be made there too. The combos list rows of tables that AddStartRows
// has seen to before the dialog opens.
const TParamField OwnFields[] = {
    {FieldStatic, 10, 40, 160, 10, "Change Default Tolerance for Spec", "", ""},
    {FieldEdit, 10, 50, 60, 12, "1.5", "Tolerance", ""},
    {FieldStatic, 10, 70, 160, 10, "Select Family Type (Mandatory):", "", ""},
    {FieldCombo, 10, 80, 80, 150, "", "FamilyType",
     "SELECT family_type  FROM family_type order by family_type"},
    {FieldStatic, 120, 70, 160, 10, "Select Approved By (Mandatory):", "", ""},
    {FieldCombo, 120, 80, 80, 150, "", "ApprovedBy", "SELECT name  FROM person order by name"},
    {FieldStatic, 10, 100, 160, 10, "Select Qty Units of Measure (Mandatory):", "", ""},
    {FieldCombo, 10, 110, 80, 150, "", "QtyUnits", "SELECT units FROM units order by units"},
    {FieldStatic, 10, 130, 160, 10, "Select Raw Material Location (Mandatory):", "", ""},
    {FieldCombo, 10, 140, 80, 150, "", "Location", "select Name from location"},
    {FieldCheck, 10, 160, 190, 12, "or Use Previous Tolerance of existing records", "PrevTolerance", ""},
};
// One colour per entry of OwnFields, in the same order: eleven of each. The blue ones fall on the
// labels of the four combos, so a field inserted above needs its colour inserted at the same
// place.
const COLORREF OwnColours[] = {UPLOAD_PLAIN, UPLOAD_PLAIN, UPLOAD_BLUE, UPLOAD_PLAIN,
                               UPLOAD_BLUE,  UPLOAD_PLAIN, UPLOAD_BLUE, UPLOAD_PLAIN,
                               UPLOAD_BLUE,  UPLOAD_PLAIN, UPLOAD_PLAIN};

// A statement being built: texts as written, values from the file or the dialog as quoted literals,
// numbers parsed before they are written.
class TSql {
public:
    // Each adding method returns the object itself, so a statement can be built in one expression.
    // Text() points into this object's buffer: a temporary TSql may be passed to a call because it
    // lives until the full expression ends, but its text must not be kept beyond that.
    explicit TSql(const char* text) : text_(text) {}
    // Appends the text unquoted, so it is for fixed SQL only; anything from the file, the dialog
    // or a table goes through Literal or Number.
    TSql& Add(const char* text) {
        text_ += text;
        return *this;
    }
    TSql& Literal(const std::string& value) {
        AppendSqlLiteral(text_, value.c_str());
        return *this;
    }
    TSql& Number(double value, int decimals = 0) {
        text_ += SqlNumber(value, decimals);
        return *this;
    }
    const char* Text() const { return text_.GetText(); }

private:
    TTextBuffer text_;
};

// Units are tested before the approver, so with both empty only the units message appears. The
// family type is not tested because ReadDialog has a fallback for it.
bool CheckMandatory(TUploadWizard& wizard) {
    const char* missing = nullptr;
    if (!*wizard.Text("QtyUnits"))
        missing = "You must select Qty Units of Measure Report Option";
    else if (!*wizard.Text("ApprovedBy"))
        missing = "You must select Approved By Report Option";
    if (!missing)
        return true;
    AppMessageBox(wizard.Parent, missing, "Warning Message", AppBoxIconError);
    return false;
}

// The product the lines since the last product line belong to.
struct TCurrentProduct {
    // These fields are overwritten one by one on a product line, not reset together. FamilyType is
    // set once by ReadDialog for the whole run, so replacing the struct with a fresh one for each
    // product would lose it.
    long RecipeNo = 0;
    int VersionNo = 0;
    std::string FamilyName, FamilyType;
    // Taken before the product line inserts anything and not refreshed afterwards. For a new
    // product it stays 0, so the recipe and specification lines that follow still run with size
    // PELLET, the size the product line used.
    long LiveCount = 0; // live master products the product line found
    // Not read from the file: ForEachSize sets it, and ProductKey and ProductValues read it. After
    // a loop it keeps the last size.
    std::string ProductSize;
    double BatchFactor = 0;
    std::string CreatedDate, CreatedTime;
    // The line of a product line that was refused: the lines after it up to the next product line are
    // refused too, never booked under the product before it.  0 while the product was read.
    long RefusedAt = 0;
};

// Run adds the start rows, asks the dialog and hands each line to the method for its kind. The
// line methods share product_: a product line sets the key and version, a batch line the factor
// for the quantities, and recipe and specification lines add rows under both. So the order of
// lines in the file matters: product, batch, then ingredients and specifications.
class TFormatDatUpload {
public:
    explicit TFormatDatUpload(HWND parent) : wizard_(parent, Texts) {}
    void Run();

private:
    bool AddStartRows();
    void ReadDialog();
    void ProductLine(const std::string& line);
    void BatchLine(const std::string& line);
    void RecipeLine(const std::string& line);
    void SpecLine(const std::string& line);
    void CopyQualityItems();
    void AddControlVersion();
    void AddIngredient(const std::string& rawName, double qtyPer, double qtyRequired);
    void AddSpec(const std::string& constituent, double value, bool archiveOlder);
    // Runs `each` with every product size of the current product as the size last handled.
    void ForEachSize(const std::function<void()>& each);
    // " where" and the product's four key columns.
    TSql& ProductKey(TSql& sql) const;
    // The product's four key columns as values of an insert.
    TSql& ProductValues(TSql& sql) const;
    // " from Master_Product" where the live master products of the product (any size) are.
    TSql& LiveProducts(TSql& sql) const;
    long Count(TSQLStatement& statement, const TSql& sql) { return wizard_.Count(statement, sql.Text()); }
    bool Missing(TSQLStatement& statement, const TSql& sql) { return wizard_.Missing(statement, sql.Text()); }
    bool Insert(TSQLStatement& statement, const TSql& sql, const char* failure = nullptr) {
        return wizard_.Insert(statement, sql.Text(), failure);
    }
    // Archive updates are not checked: an older version left live is shown beside the new one.
    static void Unchecked(TSQLStatement& statement, const TSql& sql) { statement.ExecDirect(sql.Text()); }

    TUploadWizard wizard_;
    // Three pairs because cursors are nested. ForEachSize keeps first_ open while its callback
    // runs, so the callbacks work on second_; CopyQualityItems in turn holds second_ open and does
    // its checks and inserts on third_. Running another statement on one that is still being
    // fetched from would disturb the loop around it.
    TStatementPair first_, second_, third_;
    TCurrentProduct product_;
    std::string approvedBy_, qtyUnits_, location_;
    double tolerance_ = 0;
    bool previousTolerance_ = false;
};

void TFormatDatUpload::Run() {
    // Runs before the dialog because the combos are filled from tables it may have to start. Its
    // rows therefore stay even if the user then leaves the dialog without uploading.
    if (!AddStartRows())
        return;
    wizard_.NumberField("Tolerance", "Tolerance");
    if (!wizard_.Ask(OwnFields, CheckMandatory, OwnColours))
        return;
    ReadDialog();
    std::string line;
    while (wizard_.NextLine(line)) {
        const int kind = DatLineKind(line);
        if (kind > 2 && product_.RefusedAt > 0) {
            wizard_.RefuseLine("belongs to the product of line " + std::to_string(product_.RefusedAt) +
                               ", which was not read");
            continue;
        }
        switch (kind) {
        case 2:
            ProductLine(line);
            break;
        case 3:
            BatchLine(line);
            break;
        case 4:
            RecipeLine(line);
            break;
        case 5:
            SpecLine(line);
            break;
        // Header lines (kind 1) and unknown kinds end here and are passed over without a refusal.
        default:
            break;
        }
    }
    wizard_.Finish("Upload has been successful", AppBoxIconWarning, "Upload Format Diets");
    AppMessageBox(wizard_.Parent, "Dont forget to update the Production Info afterwards",
                  "Information Message", AppBoxIconInformation);
}

// Gives an empty database the rows the upload relies on. Returns false only when there are no
// product sizes, which the user has to enter; start rows inserted before that check are kept.
bool TFormatDatUpload::AddStartRows() {
    TSQLStatement& s = *first_.Statement;
    if (wizard_.Missing(s, "select count(*) from Family_Type where Family_Type='FEED'"))
        wizard_.Insert(s, "insert into Family_Type (Family_Type,Archive) values('FEED','No')");
    if (wizard_.Missing(s, "select count(*) from person"))
        wizard_.Insert(s, "insert into person (name) values('SYSTEM')");
    // The units are added only when the table is empty, so a plant that keeps its own list does
    // not get kg or PELLET added to it.
    if (wizard_.Missing(s, "select count(*) from units")) {
        wizard_.Insert(s, "insert into units (units) values('kg')");
        if (wizard_.Missing(s, "select count(*) from units where units='PELLET'"))
            wizard_.Insert(s, "insert into units (units) values('PELLET')");
    }
    if (wizard_.Missing(s, "select count(*) from Ingredient_Category"))
        wizard_.Insert(s,
                       "insert into Ingredient_Category (Category_Name,Display_Order) values('UNKNOWN',99)");
    // Has to come before the N/A row is added below: with that row in place the table would no
    // longer count as empty and the user would not be told to enter sizes.
    if (wizard_.Missing(s, "select count(*) from Product_Size")) {
        AppMessageBox(
            wizard_.Parent,
            "You must have Product Size Records before running this Wizard, goto the Master Product "
            "Menu and choose the Product Size Data Screen",
            "Warning Message", AppBoxIconError);
        return false;
    }
    if (wizard_.Missing(s, "select count(*) from Product_Size where Product_Size='N/A'"))
        wizard_.Insert(s, "insert into Product_Size (Product_Size,Units,Archive) values('N/A','N/A','No')");
    if (wizard_.Missing(s, "select count(*) from location"))
        wizard_.Insert(s, "insert into location (Name,Is_Default,Archive) values('LOCAL','Yes','No')");
    if (wizard_.Missing(s, "select count(*) from package_size"))
        for (const char* size : {"1000", "20", "25", "15"})
            Insert(
                s,
                TSql("insert into package_size (package_size,Archive) values(").Literal(size).Add(",'No')"));
    return true;
}

void TFormatDatUpload::ReadDialog() {
    approvedBy_ = wizard_.Text("ApprovedBy");
    qtyUnits_ = wizard_.Text("QtyUnits");
    location_ = wizard_.Text("Location");
    tolerance_ = wizard_.Number("Tolerance");
    previousTolerance_ = wizard_.Check("PrevTolerance") != 0;
    // Three steps, the first that gives a value wins: the dialog's choice, the row marked as
    // default, then FEED, which AddStartRows has looked after.
    product_.FamilyType = wizard_.Text("FamilyType");
    if (product_.FamilyType.empty()) {
        wizard_.Lookup(*first_.Statement, "select family_type from family_type where is_default = 'Yes'",
                       product_.FamilyType);
    }
    if (product_.FamilyType.empty())
        product_.FamilyType = "FEED";
}

// Archive and version are not part of the key, so a check built on it alone also finds archived
// rows. Callers append further conditions with " and ...", which works because the where clause is
// already open.
TSql& TFormatDatUpload::ProductKey(TSql& sql) const {
    return sql.Add(" where Recipe_No=")
        .Number(product_.RecipeNo)
        .Add(" and Family_Name=")
        .Literal(product_.FamilyName)
        .Add(" and Family_Type=")
        .Literal(product_.FamilyType)
        .Add(" and Product_Size=")
        .Literal(product_.ProductSize);
}

// The order is recipe number, family name, family type, size; each insert that uses it must list
// its columns in that order.
TSql& TFormatDatUpload::ProductValues(TSql& sql) const {
    return sql.Number(product_.RecipeNo)
        .Add(",")
        .Literal(product_.FamilyName)
        .Add(",")
        .Literal(product_.FamilyType)
        .Add(",")
        .Literal(product_.ProductSize);
}

// Leaves the size out on purpose, as the callers want to count or list the sizes a product has.
TSql& TFormatDatUpload::LiveProducts(TSql& sql) const {
    return sql.Add(" from Master_Product where Recipe_No=")
        .Number(product_.RecipeNo)
        .Add(" and Family_Name=")
        .Literal(product_.FamilyName)
        .Add(" and Family_Type=")
        .Literal(product_.FamilyType)
        .Add(" and archive='No'");
}

// The callback must not use first_, whose cursor stays open across the calls. If the query fails
// or finds no row, the callback is not run at all.
void TFormatDatUpload::ForEachSize(const std::function<void()>& each) {
    TSQLStatement& s = *first_.Statement;
    // A product without live master products gets the single size PELLET. The name is selected
    // from product_size rather than written in directly, so the PELLET row must exist; ProductLine
    // inserts it beforehand.
    TSql sizes("select product_size from product_size where product_size='PELLET'");
    // Any count other than 0 leads to the sizes of the live products. A product live in 20 and 25,
    // for example, has each of its ingredients and specifications written twice, once per size.
    if (product_.LiveCount != 0) {
        sizes = TSql("select distinct product_size");
        LiveProducts(sizes);
    }
    if (wizard_.Run(s, sizes.Text()))
        while (wizard_.FetchRow(s, sizes.Text())) {
            // This assignment is what points ProductKey and ProductValues at the size in hand, so
            // it must come before the callback.
            product_.ProductSize = ColumnString(s, 0);
            each();
        }
    s.CloseCursor();
}

// Makes the line's product the current one and adds what is missing in order of dependence: recipe
// number, family name, family type and size first, then for each size the master product, its
// quality items and its control version.
void TFormatDatUpload::ProductLine(const std::string& line) {
    TSQLStatement& s = *first_.Statement;
    TDatProduct read;
    // Cleared before reading, so a good product line ends the refusals begun by an earlier one. A
    // bad one sets it again and leaves the previous product's key in place, which is harmless only
    // because Run then holds back the lines that would use it.
    product_.RefusedAt = 0;
    if (!wizard_.Accept(ReadDatProductLine(line, read))) {
        product_.RefusedAt = wizard_.LineNumber();
        return;
    }
    product_.RecipeNo = read.RecipeNo;
    product_.VersionNo = static_cast<int>(read.VersionNo);
    if (Missing(s, TSql("select count(*) from Recipe_No where Recipe_No=").Number(product_.RecipeNo)))
        Insert(
            s,
            TSql("insert into Recipe_No (Recipe_No,Archive) values(").Number(product_.RecipeNo).Add(",'No')"),
            "Could not insert Product Code Record!  The error returned was:\n %s");
    const std::string& name = read.FamilyName;
    product_.FamilyName = name;
    wizard_.Context.Output(wizard_.Parent, "Found Product: %s Version No %s", name.c_str(),
                           read.VersionText.c_str());

    if (Missing(s, TSql("select count(*) from Family_Name where Family_Name=").Literal(name)))
        Insert(s,
               TSql("insert into Family_Name (Family_Name,Certified,Archive) values(")
                   .Literal(name)
                   .Add(",'No','No')"),
               "Could not insert Family Name Record!  The error returned was:\n %s");
    if (Missing(s, TSql("select count(*) from Family_Type where Family_Type=").Literal(product_.FamilyType)))
        Insert(s,
               TSql("insert into Family_Type (Family_Type,Archive) values(")
                   .Literal(product_.FamilyType)
                   .Add(",'No')"),
               "Could not insert Family Name Record!  The error returned was:\n %s");
    if (wizard_.Missing(s, "select count(*) from Product_Size where product_size='PELLET'"))
        wizard_.Insert(s, "insert into Product_Size (Product_Size,Units,Archive) values('PELLET','kg','No')");

    TSql live("select count(*)");
    // Must stand before the loop that inserts master products, because the result decides which
    // sizes that loop goes through.
    product_.LiveCount = Count(s, LiveProducts(live));

    ForEachSize([this] {
        TSQLStatement& each = *second_.Statement;
        TSql key("select count(*) from Master_Product");
        // Looks at archived rows too, so a master product that exists only as archived is not
        // inserted a second time.
        if (Missing(each, ProductKey(key))) {
            TSql insert("insert into Master_Product "
                        "(Recipe_No,Family_Name,Family_Type,Product_Size,Comment,Archive,Min_Order_Qty,Units)"
                        " values(");
            ProductValues(insert).Add(",'','No',0,'kg')");
            Insert(each, insert, "Could not insert Master Product record!  The error returned was:\n %s");
        }
        // Both calls use second_. CopyQualityItems closes its cursor on each way out, which leaves
        // the statement free for AddControlVersion.
        CopyQualityItems();
        AddControlVersion();
    });
}

// Gives the current product and size the quality items already stored under the same recipe
// number, whatever family or size they belong to. When several rows have the same item name, the
// first one fetched is copied and the later ones are found present and skipped.
void TFormatDatUpload::CopyQualityItems() {
    TSQLStatement& items = *second_.Statement;
    TSql query("SELECT Item_Name,Target_Value,Tolerence,Min_Value,Max_Value,Min_Action,Max_Action,Comment"
               "  FROM Product_QC_Spec where Recipe_No=");
    query.Number(product_.RecipeNo);
    if (!wizard_.Run(items, query.Text())) {
        items.CloseCursor();
        return;
    }
    TSQLStatement& s = *third_.Statement;
    while (wizard_.FetchRow(items, query.Text())) {
        std::string item = ColumnString(items, 0);
        TSql key("select count(*) from Product_QC_Spec");
        if (!Missing(s, ProductKey(key).Add(" and Item_Name=").Literal(item)))
            continue;
        TSql insert("insert into Product_QC_Spec (Recipe_No,Family_Name,Family_Type,Product_Size,Item_Name,"
                    "Target_Value,Tolerence,Min_Value,Max_Value,Min_Action,Max_Action,Comment) values(");
        ProductValues(insert).Add(",").Literal(item);
        // The column numbers follow the select list: 0 is the item name read above, 1 to 4 are the
        // target, tolerance, minimum and maximum, and 5 to 7 the two actions and the comment.
        // Changing the select means changing these bounds and the insert's column list together.
        for (int column = 1; column <= 4; ++column)
            insert.Add(",").Number(items.GetDouble(column), 2);
        for (int column = 5; column <= 7; ++column)
            insert.Add(",").Literal(ColumnString(items, column));
        insert.Add(")");
        Insert(s, insert);
    }
    items.CloseCursor();
}

// A version already stored is left untouched and archives nothing, so uploading the same file
// again does not add a second control row.
void TFormatDatUpload::AddControlVersion() {
    TSQLStatement& s = *second_.Statement;
    TSql key("select count(*) from Master_Product_Control");
    if (!Missing(s, ProductKey(key).Add(" and Version_No=").Number(product_.VersionNo)))
        return;
    TSql insert(
        "insert into Master_Product_Control (Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,"
        "Created_Time,Version_No,Archive,Approved_By,Recipe_Units_Total,Cost) values(");
    ProductValues(insert)
        .Add(",")
        .Literal(wizard_.StartDate())
        .Add(",")
        .Literal(wizard_.StartTime())
        .Add(",")
        .Number(product_.VersionNo)
        .Add(",'No',")
        .Literal(approvedBy_)
        .Add(",")
        .Literal(qtyUnits_)
        .Add(",")
        .Number(1.0, 2)
        .Add(")");
    // Older versions are archived only once the new one is there: a failed insert must not leave the
    // product without a live version.
    if (!Insert(s, insert, "Could not insert Master Product Control record!  The error returned was:\n %s"))
        return;
    TSql archive("update Master_Product_Control set Archive='Yes'");
    // With version 33 uploaded, versions up to 32 are archived. A higher version already stored is
    // not touched.
    Unchecked(s, ProductKey(archive).Add(" and Version_No < ").Number(product_.VersionNo));
}

void TFormatDatUpload::BatchLine(const std::string& line) {
    TDatBatch batch;
    if (!wizard_.Accept(ReadDatBatchLine(line, batch))) {
        // Without its batch size the product's quantities cannot be worked out.
        product_.RefusedAt = wizard_.LineNumber();
        return;
    }
    TSql cost("update Master_Product_Control set Cost=");
    cost.Number(batch.Cost, 2);
    Unchecked(*first_.Statement, ProductKey(cost).Add(" and Version_No = ").Number(product_.VersionNo));
    // RecipeLine multiplies by this factor, so the batch line has to come before the recipe lines
    // it applies to.
    product_.BatchFactor = batch.BatchSize / 1000;
}

// The raw material is identified by its number, while the rows written here refer to it by name.
// So the name is settled first, then the location row and the ingredient rows are written with it.
// A refused recipe line drops only this ingredient, not the rest of the product.
void TFormatDatUpload::RecipeLine(const std::string& line) {
    TDatIngredient ingredient;
    if (!wizard_.Accept(ReadDatRecipeLine(line, ingredient)))
        return;
    const long number = ingredient.RawNo;
    const std::string& numberText = ingredient.RawNoText;
    const double qtyPer = ingredient.QtyPer;
    // Times 10 and over 1000 together make a hundredth, so this is qtyPer percent of the batch
    // size. For 35.5 and a batch of 2000 the factor is 2, and 35.5 * 10 * 2 gives 710.
    const double qtyRequired = qtyPer * 10 * product_.BatchFactor;
    std::string name = ingredient.RawName;

    TSQLStatement& s = *first_.Statement;
    const char* rawFailure = "Could not insert Raw Material record!  The error returned was:\n %s";
    if (Missing(s, TSql(" select count(*) from raw where raw_material_No=").Number(number))) {
        long named = Count(s, TSql(" select count(*) from raw where raw_material_name=").Literal(name));
        // A negative count means the name could not be checked, and then no material is inserted.
        if (named >= 0) {
            // A name already used by another number: the new material gets its number in its name.
            std::string rawName = named == 0 ? name : name + " - " + numberText;
            TSql insert(
                "insert into raw (raw_material_name,Raw_Material_No,No_Stock_Control,Units,Certified,archive)"
                " values(");
            insert.Literal(rawName).Add(",").Number(number).Add(",'Yes','kg','No','No')");
            Insert(s, insert, rawFailure);
        }
    }
    std::string known;
    // Comes after the insert so that the stored name is used from here on. If WHEAT was taken and
    // the new material went in as "WHEAT - 120", its location and ingredients must carry that
    // name; likewise a known number keeps its stored name even if the file spells it differently.
    if (wizard_.RawMaterialByNumber(s, number, name, known))
        name = known;

    TSql located(" select count(*) from Raw_Material_Location where raw_material_name=");
    located.Literal(name).Add(" and location_name=").Literal(location_);
    if (Missing(s, located)) {
        TSql insert(
            "insert into Raw_Material_Location (raw_material_name,location_name,Units,archive) values(");
        insert.Literal(name).Add(",").Literal(location_).Add(",'Kg','No')");
        Insert(s, insert, "Could not insert Raw Material Location record!  The error returned was:\n %s");
    }
    ForEachSize([&] { AddIngredient(name, qtyPer, qtyRequired); });
}

void TFormatDatUpload::AddIngredient(const std::string& rawName, double qtyPer, double qtyRequired) {
    TSQLStatement& s = *second_.Statement;
    // The date and time are read back from the control row rather than taken from this run,
    // because the version may have been stored by an earlier upload. They are part of the check
    // below, so using the current time would make ingredients already stored look missing.
    TSql created("select created_date,created_time from Master_Product_Control");
    ProductKey(created).Add(" and Version_No=").Number(product_.VersionNo);
    if (wizard_.Run(s, created.Text()) && wizard_.FetchRow(s, created.Text())) {
        product_.CreatedDate = ColumnString(s, 0);
        product_.CreatedTime = ColumnString(s, 1);
    }
    // Needed whether or not a row was found, since the same statement runs the count next.
    s.CloseCursor();

    TSql key("select count(*) from Master_Product_Ingredient");
    ProductKey(key)
        .Add(" and Version_No=")
        .Number(product_.VersionNo)
        .Add(" and Raw_Material_Name=")
        .Literal(rawName)
        .Add(" and Created_Date=")
        .Literal(product_.CreatedDate)
        .Add(" and Created_Time=")
        .Literal(product_.CreatedTime);
    if (!Missing(s, key))
        return;
    TSql insert(
        "insert into Master_Product_Ingredient (Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,"
        "Created_Time,Version_No,Raw_Material_Name,Qty_Per,Qty_Required,Archive,Qty_Units) values(");
    ProductValues(insert)
        .Add(",")
        .Literal(product_.CreatedDate)
        .Add(",")
        .Literal(product_.CreatedTime)
        .Add(",")
        .Number(product_.VersionNo)
        .Add(",")
        .Literal(rawName)
        .Add(",")
        .Number(qtyPer, 4)
        .Add(",")
        .Number(qtyRequired, 4)
        .Add(",'No',")
        .Literal(qtyUnits_)
        .Add(")");
    // As with the control version: the older rows of this material stay live until the new one is in.
    if (!Insert(s, insert,
                "Could not insert Master Product Ingredient record!  The error returned was:\n %s"))
        return;
    // Limited to this one material, unlike the control version's update. A material that the new
    // version no longer contains keeps its older rows as they are.
    TSql archive("update Master_Product_Ingredient set archive='Yes'");
    ProductKey(archive)
        .Add(" and Version_No < ")
        .Number(product_.VersionNo)
        .Add(" and Raw_Material_Name=")
        .Literal(rawName);
    Unchecked(s, archive);
}

void TFormatDatUpload::SpecLine(const std::string& line) {
    // Every value of the line is read before any is written, so a line with a bad value leaves nothing.
    TDatSpec spec;
    if (!wizard_.Accept(ReadDatSpecLine(line, spec)))
        return;
    const TDatSpec::TPair* pairs = spec.Pairs;
    for (int at = 0; at < 3; ++at) {
        std::string constituent = pairs[at].Constituent;
        const double value = pairs[at].Value;
        // Drops unused places among the three pairs. Written as !(value > 0) so that a value that
        // is not a number is dropped as well as zero and negative ones. The length is tested
        // before leading blanks are trimmed.
        if (constituent.size() < 2 || !(value > 0))
            continue;
        TSQLStatement& s = *second_.Statement;
        std::string fixed;
        // The database trims the leading blanks; if the lookup gives nothing, the name is used as
        // read. It must happen before the check below, or " MOISTURE" and "MOISTURE" could be
        // taken for two constituents.
        if (wizard_.Lookup(s, TSql("select LTRIM(").Literal(constituent).Add(") as FixedData").Text(), fixed))
            constituent = fixed;
        if (Missing(s, TSql("select count(*) from Constituent where Constituent=").Literal(constituent))) {
            TSql insert("INSERT INTO Constituent (Constituent,Moisture)");
            insert.Add(" VALUES (")
                .Literal(constituent)
                .Add(SameNoCase(constituent.c_str(), "MOISTURE") ? ",'Yes')" : ",'No')");
            Insert(s, insert);
        }
        // Only the first pair asks for older specifications to be archived. AddSpec's update names
        // no constituent, so a single run covers the older rows of all constituents for that size.
        ForEachSize([&] { AddSpec(constituent, value, at == 0); });
    }
}

// Adds one constituent's limits for the current size and version. A row already stored is kept as
// it is, even if the file now gives another value, and the archiving is then skipped too.
void TFormatDatUpload::AddSpec(const std::string& constituent, double value, bool archiveOlder) {
    TSQLStatement& s = *second_.Statement;
    TSql key("select count(*) from Master_Product_Spec");
    ProductKey(key)
        .Add(" and Version_No=")
        .Number(product_.VersionNo)
        .Add(" and Constituent=")
        .Literal(constituent);
    if (!Missing(s, key))
        return;
    double tolerance = tolerance_;
    // Takes the tolerance from the highest stored version with this constituent, archived or not.
    // With no such row, or a tolerance of 0 in it, the dialog's tolerance stays in force.
    if (previousTolerance_) {
        TSql previous("select top 1 Tolerence from Master_Product_Spec");
        ProductKey(previous).Add(" and Constituent=").Literal(constituent).Add(" ORDER BY Version_No DESC");
        if (wizard_.Run(s, previous.Text()) && wizard_.FetchRow(s, previous.Text())) {
            // A column is read once: the driver gives nothing the second time.
            double newest = s.GetDouble(0);
            if (newest != 0)
                tolerance = newest;
        }
        s.CloseCursor();
    }
    TSql insert(
        "insert into Master_Product_Spec (Spec_Date,Spec_Time,Recipe_No,Family_Name,Family_Type,"
        "Product_Size,Version_No,Constituent,Target_Value,Min_Value,Max_Value,Tolerence,Units,Archive) "
        "values(");
    // Minimum and maximum lie one tolerance either side of the target: a value of 12 with
    // tolerance 1.5 is stored as 12, 10.5, 13.5 and 1.5, each written with three decimals.
    insert.Literal(wizard_.StartDate()).Add(",").Literal(wizard_.StartTime()).Add(",");
    ProductValues(insert)
        .Add(",")
        .Number(product_.VersionNo)
        .Add(",")
        .Literal(constituent)
        .Add(",")
        .Number(value, 3)
        .Add(",")
        .Number(value - tolerance, 3)
        .Add(",")
        .Number(value + tolerance, 3)
        .Add(",")
        .Number(tolerance, 3)
        .Add(",'%','No')");
    // The older specification stays live unless the new one is in.
    if (!Insert(s, insert, "Could not insert Master Product Spec record!  The error returned was:\n %s") ||
        !archiveOlder)
        return;
    TSql archive("update Master_Product_Spec SET Archive='Yes'");
    Unchecked(s, ProductKey(archive).Add(" and Version_No < ").Number(product_.VersionNo));
}

} // namespace

void UploadFormatDatWizard(HWND parent) {
    TFormatDatUpload upload(parent);
    upload.Run();
}

} // namespace report
