// The raw material specification upload: raw material lines make missing raw materials and link them to
// the default location; specification lines give a raw material one specification per day with an item
// per constituent, its target value inside a tolerance band.
#include <string>

#include "asciitext.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const InfoLines[] = {
    "First Line is the description",
    "1,1000,WHEAT 14,,",
    "Second Line is the specification list",
    "3,1000,0,100,[VOLUME]",
};
// The lines whose raw material number is unknown are listed under these headings.
const char* const LogHeadings[] = {"Raw Material No", "Constituent", "Value"};

const TUploadTexts Texts = {"Upload Raw Material Spec Data Files Wizard",
                            "rawspecwz",
                            "Version No : 3.04 16/11/2006",
                            "<b> Version No :</b><br> 3.04 16/11/2006",
                            "Select Raw Material Spec files to upload :",
                            UPLOAD_BLUE,
                            "",
                            240,
                            180,
                            "Raw Material Spec Files Information",
                            100,
                            180,
                            InfoLines,
                            "Upload Raw Material Spec Data Files Wizard",
                            LogHeadings,
                            "Upload Raw Material Spec Files Wizard",
                            140};

// The names Tolerance, PrevTolerance and Units are the keys by which UnitsChosen and the
// TSpecUpload constructor read the answers, so a field renamed here has to be renamed there too.
const TParamField OwnFields[] = {
    {FieldStatic, 10, 40, 160, 10, "Change Default Tolerance for Spec", "", ""},
    {FieldEdit, 10, 50, 60, 12, "1.5", "Tolerance", ""},
    {FieldCheck, 10, 70, 190, 12, "or Use Previous Tolerance of existing records", "PrevTolerance", ""},
    {FieldStatic, 10, 90, 90, 12, "Select Units for Qty in Stock", "", ""},
    {FieldCombo, 10, 100, 80, 60, "", "Units", "select Units from Units order by Units"},
};
// Five entries for the five fields of OwnFields; a field added there needs its colour here.
const COLORREF OwnColours[] = {UPLOAD_PLAIN, UPLOAD_PLAIN, UPLOAD_PLAIN, UPLOAD_BLUE, UPLOAD_PLAIN};

// Handed to Ask as the check on the answers. The chosen unit goes into new rows of both raw and
// Raw_Material_Location, so an empty choice gets a message and false.
bool UnitsChosen(TUploadWizard& wizard) {
    if (*wizard.Text("Units"))
        return true;
    AppMessageBox(wizard.Parent, "You must a Unit of Measure for Qty in Stock", "Warning Message",
                  AppBoxIconError);
    return false;
}

// Values above this are written as a placeholder row first and then set by an update.
constexpr double LargestInsertedValue = 9999;

// Carries one upload from the dialog's answers to the tables. The answers are read once, in the
// constructor, and hold for the whole file. Line then sends each accepted line one of two ways:
// RawMaterialLine fills raw and Raw_Material_Location, SpecLine fills Raw_Material_Spec and, under
// it, Raw_Mat_Spec_Item. A specification line finds its material by number in the database, so in
// a file that brings a new material its line of kind 1 has to come before its specification lines.
class TSpecUpload {
public:
    explicit TSpecUpload(TUploadWizard& wizard)
        : wizard_(wizard), units_(wizard.Text("Units")), tolerance_(wizard.Number("Tolerance")),
          previousTolerance_(wizard.Check("PrevTolerance") != 0) {}

    void Line(const std::string& line) {
        // Made anew for each line, so no field of an earlier line can stay behind in it.
        TRawSpecLine spec;
        if (!wizard_.Accept(ReadRawSpecLine(line, spec)))
            return;
        if (spec.Kind == '1')
            RawMaterialLine(spec);
        else
            SpecLine(spec);
    }

private:
    TSQLStatement& First() { return *first_.Statement; }
    // Opens the where clause, so it has to come before any other condition; the callers add theirs
    // with " and ".
    void AppendName(TTextBuffer& sql, const std::string& name) {
        sql += " where raw_material_name=";
        AppendSqlLiteral(sql, name.c_str());
    }

    void RawMaterialLine(const TRawSpecLine& spec);
    void LinkToDefaultLocation(const std::string& name);
    void SpecLine(const TRawSpecLine& spec);
    bool SpecOfTheDay(const std::string& name, std::string& specTime);
    double Tolerance(const std::string& name, const std::string& constituent);
    void SetItem(const std::string& name, const std::string& specTime, const std::string& constituent,
                 double value, double tolerance, const char* failureText);

    TUploadWizard& wizard_;
    TStatementPair first_, second_;
    std::string units_;
    double tolerance_;
    bool previousTolerance_;
};

// The number decides first, the name second. For "1,1000,WHEAT 14,,": if 1000 is known as WHEAT,
// only WHEAT is linked to the location; if 1000 is unknown but the name WHEAT 14 is there, that
// row keeps its own number and is linked; if neither is known, the row is inserted with 1000 and
// then linked.
void TSpecUpload::RawMaterialLine(const TRawSpecLine& spec) {
    const long number = spec.RawNo;
    const std::string& name = spec.RawName;
    TTextBuffer sql("select count(*) from raw where Raw_Material_No=");
    sql += SqlNumber(number);
    if (!wizard_.Missing(First(), sql.GetText())) {
        // A known number keeps its own name: the file's name for it names no raw material, and a
        // location row under it would list a material that does not exist.
        std::string stored;
        if (wizard_.RawMaterialByNumber(First(), number, name, stored) && !stored.empty())
            LinkToDefaultLocation(stored);
        return;
    }
    sql = "select count(*) from raw";
    AppendName(sql, name);
    if (wizard_.Missing(First(), sql.GetText())) {
        sql = "insert into raw "
              "(raw_material_name,Raw_Material_No,No_Stock_Control,Certified,archive,Units) "
              "values(";
        AppendSqlLiteral(sql, name.c_str());
        sql += ",";
        sql += SqlNumber(number);
        sql += ",'Yes','No','No',";
        AppendSqlLiteral(sql, units_.c_str());
        sql += ")";
        wizard_.Insert(First(), sql.GetText(),
                       "Could not insert Raw Material record!  The error returned was:\n %s");
    }
    LinkToDefaultLocation(name);
}

void TSpecUpload::LinkToDefaultLocation(const std::string& name) {
    // No default location is an ordinary case: the material simply stays without a link.
    if (wizard_.Count(First(), "select count(*) from location where is_Default='Yes'") <= 0)
        return;
    std::string location;
    if (!wizard_.Lookup(First(), "select Name from location where is_Default='Yes'", location))
        return;
    TTextBuffer sql("select count(*) from Raw_Material_Location");
    AppendName(sql, name);
    sql += " and location_name=";
    AppendSqlLiteral(sql, location.c_str());
    // A link that is already there is left as it is, its units included, so the same file can be
    // uploaded again without doubling rows.
    if (!wizard_.Missing(First(), sql.GetText()))
        return;
    sql = "insert into Raw_Material_Location (raw_material_name,location_name,Units,archive) values(";
    AppendSqlLiteral(sql, name.c_str());
    sql += ",";
    AppendSqlLiteral(sql, location.c_str());
    sql += ",";
    AppendSqlLiteral(sql, units_.c_str());
    sql += ",'No')";
    wizard_.Insert(First(), sql.GetText(),
                   "Could not insert Raw Material Location record!  The error returned was:\n %s");
}

// Works from the outside in: the material by its number, then its specification of the day, then
// the item for the constituent. Each step needs the key found by the one before, and the line is
// dropped as soon as one of them fails. An item already there is updated, so of two lines for the
// same material and constituent the later one stands.
void TSpecUpload::SpecLine(const TRawSpecLine& spec) {
    const long number = spec.RawNo;
    const double value = spec.Value;
    const std::string& constituent = spec.Constituent;
    // A line must name its own raw material: one whose number is unknown is listed on the log page
    // and left, never booked against the material of an earlier line.
    std::string name;
    if (!wizard_.RawMaterialByNumber(First(), number, "", name)) {
        // The cells follow the order of LogHeadings and use the number and value as the file wrote
        // them.
        const std::string cells[] = {spec.RawNoText, constituent, spec.ValueText};
        wizard_.LogRow(cells);
        return;
    }
    std::string specTime;
    if (!SpecOfTheDay(name, specTime))
        return;

    TTextBuffer sql("select count(*) from Raw_Mat_Spec_Item");
    AppendName(sql, name);
    sql += " and Spec_Date = ";
    AppendSqlLiteral(sql, wizard_.StartDate().c_str());
    sql += " and Spec_Time=";
    AppendSqlLiteral(sql, specTime.c_str());
    sql += " and Constituent=";
    AppendSqlLiteral(sql, constituent.c_str());
    long items = wizard_.Count(First(), sql.GetText());
    // A negative count means the query failed. Without this test it would pass for "no item yet"
    // and lead to an insert.
    if (items < 0)
        return;
    // Looked up before the item is written. With the previous tolerance chosen, an item already
    // stored today can therefore supply the tolerance for its own update.
    double tolerance = Tolerance(name, constituent);
    const char* updateFailure =
        "Could not update Raw Material Spec Item record!  The error returned was:\n %s";
    if (items > 0) {
        SetItem(name, specTime, constituent, value, tolerance, updateFailure);
        return;
    }
    bool large = value > LargestInsertedValue;
    sql = "insert into Raw_Mat_Spec_Item "
          "(spec_date,spec_time,raw_material_name,Constituent,Min_Value,Max_Value,"
          "Target_Value,Tolerence,Units) values(";
    AppendSqlLiteral(sql, wizard_.StartDate().c_str());
    sql += ",";
    AppendSqlLiteral(sql, specTime.c_str());
    sql += ",";
    AppendSqlLiteral(sql, name.c_str());
    sql += ",";
    AppendSqlLiteral(sql, constituent.c_str());
    // In the order Min_Value, Max_Value, Target_Value, Tolerence. A value of 100 with tolerance
    // 1.5 goes in as 98.5, 101.5, 100, 1.5. A value of 12000 goes in as 0, 0, 1.5, 0, and SetItem
    // below then writes 11998.5, 12001.5, 12000, 1.5.
    for (double number : {large ? 0 : value - tolerance, large ? 0 : value + tolerance,
                          large ? tolerance : value, large ? 0 : tolerance}) {
        sql += ", ";
        sql += SqlNumber(number, 2);
    }
    sql += ",'%')";
    // Without the row there is nothing for the update of a large value to find, so a failed insert
    // ends the line.
    if (!wizard_.Insert(First(), sql.GetText(),
                        "Could not insert Raw Material Spec Item record!  The error returned was:\n %s"))
        return;
    if (large)
        SetItem(name, specTime, constituent, value, tolerance, updateFailure);
}

// Makes the raw material's specification of the day when it has none (and archives its older ones),
// and gives its time.  False when there is none to put the item under.
bool TSpecUpload::SpecOfTheDay(const std::string& name, std::string& specTime) {
    // One condition, material and start date, serves both the count and the final lookup, so the
    // two speak of the same specification.
    TTextBuffer where;
    AppendName(where, name);
    where += " and Spec_Date = ";
    AppendSqlLiteral(where, wizard_.StartDate().c_str());
    TTextBuffer sql("select count(*) from Raw_Material_Spec");
    sql += where;
    if (wizard_.Missing(First(), sql.GetText())) {
        sql = "insert into Raw_Material_Spec "
              "(spec_date,spec_time,raw_material_name,person_responsible,comment,archive)"
              " values(";
        AppendSqlLiteral(sql, wizard_.StartDate().c_str());
        sql += ",";
        AppendSqlLiteral(sql, wizard_.StartTime().c_str());
        sql += ",";
        AppendSqlLiteral(sql, name.c_str());
        sql += ",'SYSTEM','','No')";
        // The older specifications are archived only once the new one is there, so the raw material
        // never stays without a live one.
        if (wizard_.Insert(First(), sql.GetText(),
                           "Could not insert Raw Material Spec record!  The error returned was:\n %s")) {
            sql = " update Raw_Material_Spec Set Archive='Yes'";
            AppendName(sql, name);
            // Strictly earlier dates only, which leaves the row just inserted, dated with the
            // start date, live.
            sql += " and Spec_Date < ";
            AppendSqlLiteral(sql, wizard_.StartDate().c_str());
            wizard_.Run(First(), sql.GetText());
        }
    }
    // The time is read back rather than taken from StartTime: a specification made by an upload
    // earlier the same day keeps its own time, and the items are keyed by it. After a failed
    // insert this lookup finds no row, and the caller drops the line.
    sql = "select spec_time from Raw_Material_Spec";
    sql += where;
    return wizard_.Lookup(First(), sql.GetText(), specTime);
}

// The dialog's tolerance is the fallback throughout: it is used when the box is not ticked, when
// no earlier item is found, and when the stored tolerance is not a number or is 0.
double TSpecUpload::Tolerance(const std::string& name, const std::string& constituent) {
    if (!previousTolerance_)
        return tolerance_;
    TTextBuffer sql("select top 1 Tolerence from Raw_Mat_Spec_Item");
    AppendName(sql, name);
    sql += " and Constituent=";
    AppendSqlLiteral(sql, constituent.c_str());
    // The newest item of this constituent wins, whichever specification of the material it belongs
    // to.
    sql += " ORDER BY Spec_Date DESC";
    std::string previous;
    if (!wizard_.Lookup(*second_.Statement, sql.GetText(), previous))
        return tolerance_;
    double tolerance = 0;
    // A stored 0 would shrink the band to the target itself, minimum and maximum alike, so it
    // counts as no tolerance: with 1.5 in the dialog, a stored 2 gives 2 and a stored 0 gives 1.5.
    return FileNumber(previous, tolerance) && tolerance != 0 ? tolerance : tolerance_;
}

// Writes all four figures in one statement, so the band always agrees with the target and
// tolerance beside it. The row is found by date, time, material and constituent, the same key
// SpecLine counts by.
void TSpecUpload::SetItem(const std::string& name, const std::string& specTime,
                          const std::string& constituent, double value, double tolerance,
                          const char* failureText) {
    TTextBuffer sql("update Raw_Mat_Spec_Item SET Min_Value = ");
    sql += SqlNumber(value - tolerance, 2);
    sql += ", Max_Value = ";
    sql += SqlNumber(value + tolerance, 2);
    sql += ", Target_Value = ";
    sql += SqlNumber(value, 2);
    sql += ", Tolerence = ";
    sql += SqlNumber(tolerance, 2);
    sql += " where spec_date = ";
    AppendSqlLiteral(sql, wizard_.StartDate().c_str());
    sql += " and spec_time = ";
    AppendSqlLiteral(sql, specTime.c_str());
    sql += " and raw_material_name = ";
    AppendSqlLiteral(sql, name.c_str());
    sql += " and Constituent = ";
    AppendSqlLiteral(sql, constituent.c_str());
    wizard_.Insert(First(), sql.GetText(), failureText);
}

} // namespace

void UploadRawSpecWizard(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    wizard.NumberField("Tolerance", "Tolerance");
    if (!wizard.Ask(OwnFields, UnitsChosen, OwnColours))
        return;
    // Built only after Ask has succeeded, because the constructor reads the answers out of the
    // wizard.
    TSpecUpload upload(wizard);
    std::string line;
    // No heading line is skipped: the first line of the file is handled as data like the rest.
    while (wizard.NextLine(line))
        upload.Line(line);
    wizard.Finish("Upload has been successful", AppBoxIconInformation);
}

} // namespace report
