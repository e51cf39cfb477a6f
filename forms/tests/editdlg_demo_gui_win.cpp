// The clerk's day on the demo plant, on both databases: find a raw material by example, read its stock
// locations on its form, change its reorder level, open a location from the list and browse to the next.
// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "demo_fixture.h"

#include <string>
#include <vector>

#include "capture.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formgen.h"
#include "formoptions.h"
#include "forms_gui_setup.h"
#include "listdialogs_res.h"
#include "formsglobals.h"
#include "model_fixture.h"
#include "reclist.h"
#include "reclistbox.h"
#include "reclistcolumns.h"
#include "recordfactory.h"
#include "screendesign.h"
#include "seam_recorders.h"
#include "test_db.h"
#include "windowmanager.h"

namespace {

class DemoEntityForm : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetUpFormsWindows();
        BuildDemo(1);
        if (HasFatalFailure())
            return;
        TLoadOutcome loaded = LoadFile(DemoModelPath());
        ASSERT_EQ(loaded.result, 1) << loaded.message;
        ReadScreenDesignSettings((DemoFolder() + "\\korvel.ini").c_str());
        RecListCacheSize = 1024;
        AllocateRecListCache();
        ScriptedMessageBoxes quiet;
        ASSERT_EQ(GenerateFormTemplates(), 0);
        saved_ = Skip_List_Box_If_Single_Find;
        Skip_List_Box_If_Single_Find = 1;
    }
    void TearDown() override {
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.FirstWindow())
            DestroyWindow(w);
        Skip_List_Box_If_Single_Find = saved_;
        WindowManager.Clear();
        FreeFormTemplates();
        ReleaseGlobalBuffers();
        ScreenDesign = TScreenDesign{};
        ResetDataModel();
        DemoDbTest::TearDown();
    }
    static int AttributeIndex(const char* entity, const char* name) {
        TEntity* e = DataModel.FindEntity(entity);
        return static_cast<int>(e->FindAttribute(name) - e->attributes);
    }
    static int RelationshipIndex(const char* entity, const char* name) {
        TEntity* e = DataModel.FindEntity(entity);
        return static_cast<int>(e->FindRelationship(name) - e->relationships);
    }
    static std::string Text(HWND form, int id) {
        char text[512] = "";
        GetDlgItemTextA(form, id, text, sizeof text);
        return text;
    }
    static void Press(HWND form, int id) { SendMessageA(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static void Shoot(HWND window, const char* name) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        std::string png = std::string(KORVEL_SCREENSHOTS) + "\\" + name;
        EXPECT_TRUE(SaveWindowPng(window, png)) << png;
    }
    int saved_ = 0;
};

} // namespace

TEST_P(DemoEntityForm, AClerkFindsARawMaterialChangesItAndBrowsesItsLocations) {
    ScriptedMessageBoxes boxes;
    // A raw material kept in more than one location, whose name begins no other name (the example finds
    // names that begin with what is typed).
    std::string name = One("SELECT MIN(l.Raw_Material_Name) FROM Raw_Material_Location l WHERE (SELECT COUNT(*) "
                           "FROM Raw r WHERE r.Raw_Material_Name LIKE l.Raw_Material_Name || '%') = 1 AND "
                           "(SELECT COUNT(*) FROM Raw_Material_Location m WHERE m.Raw_Material_Name = "
                           "l.Raw_Material_Name) > 1");
    ASSERT_FALSE(name.empty());
    std::string locations =
        One("SELECT COUNT(*) FROM Raw_Material_Location WHERE Raw_Material_Name = '" + name + "'");

    HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw"), 0), MainWindow, 0);
    ASSERT_TRUE(form);
    const int nameId = IDC_ATTR_VALUE + AttributeIndex("Raw", "Raw_Material_Name");
    const int reorderId = IDC_ATTR_VALUE + AttributeIndex("Raw", "Reorder_Level");
    const int k = RelationshipIndex("Raw", "LOCATIONS");
    SetDlgItemTextA(form, nameId, name.c_str());
    Press(form, IDC_FORM_FIND);
    ASSERT_EQ(Text(form, IDC_FORM_MESSAGE), "");
    ASSERT_EQ(Text(form, nameId), name);
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + AttributeIndex("Raw", "Units")),
              One("SELECT Units FROM Raw WHERE Raw_Material_Name = '" + name + "'"));
    auto* form_ = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(form));
    ASSERT_TRUE(form_->RelationList(k));
    EXPECT_EQ(std::to_string(form_->RelationList(k)->RowCount()), locations);
    EXPECT_EQ(Text(form, IDC_REL_COUNT + k), "(" + locations + ")");
    Shoot(form, "entity_form_raw_found.png");

    SetDlgItemTextA(form, reorderId, "1234.5");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "Record successfully stored");
    EXPECT_EQ(std::stod(One("SELECT Reorder_Level FROM Raw WHERE Raw_Material_Name = '" + name + "'")), 1234.5);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Location WHERE Raw_Material_Name = '" + name + "'"),
              locations);

    // Double-clicking the first location opens its form; Next moves to the second row of the list.
    HWND list = GetDlgItem(form, IDC_REL_LIST + k);
    ASSERT_TRUE(list);
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    NMHDR click{list, static_cast<UINT_PTR>(IDC_REL_LIST + k), static_cast<UINT>(NM_DBLCLK)};
    SendMessageA(form, WM_NOTIFY, IDC_REL_LIST + k, reinterpret_cast<LPARAM>(&click));
    HWND child = nullptr;
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
        if (w != form)
            child = w;
    ASSERT_TRUE(child);
    const int locationId = IDC_ATTR_VALUE + AttributeIndex("Raw_Material_Location", "Location_Name");
    const int rawId = IDC_ATTR_VALUE + AttributeIndex("Raw_Material_Location", "Raw_Material_Name");
    EXPECT_EQ(Text(child, rawId), name);
    // The link to the raw material cannot be changed on the location's form.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(child, rawId)));
    HWND rawLookup = GetDlgItem(child, IDC_REL_LOOKUP + RelationshipIndex("Raw_Material_Location", "RAW"));
    ASSERT_TRUE(rawLookup);
    EXPECT_FALSE(IsWindowEnabled(rawLookup));
    std::string first = Text(child, locationId);
    Press(child, IDC_FORM_FIRST + 2);
    EXPECT_EQ(Text(child, IDC_FORM_MESSAGE), "");
    std::string second = Text(child, locationId);
    EXPECT_NE(first, second);
    EXPECT_EQ(Text(child, rawId), name);
    Shoot(child, "entity_form_location_from_list.png");
}

// A clerk adds an expense to a product and corrects its cost straight away: after the first store the
// form shows the base units the database filled in (the column's default), and the second store goes
// through without a word.  Another program's change of the row between the two stores is still refused,
// and kept.
TEST_P(DemoEntityForm, AClerkCorrectsAnExpenseStraightAfterAddingIt) {
    ScriptedMessageBoxes boxes;
    std::vector<std::vector<std::string>> products;
    ASSERT_TRUE(direct_.Query("SELECT Recipe_No, Family_Name, Family_Type, Product_Size FROM Master_Product "
                              "ORDER BY Recipe_No, Family_Name, Family_Type, Product_Size",
                              &products))
        << direct_.LastError();
    ASSERT_FALSE(products.empty());
    const std::vector<std::string>& product = products.front();
    const char* const keys[] = {"Recipe_No", "Family_Name", "Family_Type", "Product_Size"};
    auto field = [](const char* name) { return IDC_ATTR_VALUE + AttributeIndex("Expense_List", name); };
    struct Case {
        const char* description;
        const char* otherProgram; // what another program sets between the stores, or null
        const char* message;      // of the second store
        double cost;              // stored afterwards
    } cases[] = {
        {"Freight to the coast", nullptr, "Record successfully stored", 21.5},
        {"Wrap for export pallets", "Base_Units = 4", "Record has been changed by another user: Base Units",
         12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::string where =
            " WHERE Expense_Description = '" + std::string(c.description) + "' AND Recipe_No = " + product[0];
        std::string row = " FROM Expense_List" + where;
        ASSERT_EQ(One("SELECT COUNT(*)" + row), "0");
        HWND form =
            WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Expense_List"), 0), MainWindow, 0);
        ASSERT_TRUE(form);
        for (int k = 0; k < 4; ++k)
            SetDlgItemTextA(form, field(keys[k]), product[static_cast<size_t>(k)].c_str());
        SetDlgItemTextA(form, field("Expense_Description"), c.description);
        SetDlgItemTextA(form, field("Expense_Cost"), "12.5");
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(Text(form, IDC_FORM_MESSAGE), "Record successfully stored");
        EXPECT_EQ(Text(form, field("Base_Units")), "1");
        EXPECT_EQ(One("SELECT Base_Units" + row), "1");

        if (c.otherProgram) {
            ASSERT_TRUE(direct_.Exec(std::string("UPDATE Expense_List SET ") + c.otherProgram + where))
                << direct_.LastError();
        }
        SetDlgItemTextA(form, field("Expense_Cost"), "21.5");
        Press(form, IDC_FORM_SAVE);
        EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), c.message);
        EXPECT_EQ(std::stod(One("SELECT Expense_Cost" + row)), c.cost);
        EXPECT_EQ(One("SELECT Base_Units" + row), c.otherProgram ? "4" : "1");
        DestroyWindow(form);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// A clerk opens the Raw Material form: the caret is in the material's name, the field a clerk fills first.
// Find on the blank form lists every material (nothing the model fills into a new record narrows it), and
// Find on a name the clerk types finds that material, whether the plant keeps its stock or not.
TEST_P(DemoEntityForm, ABlankRawFormFindsEveryMaterialAndOpensInItsName) {
    ScriptedMessageBoxes boxes;
    std::string unkept =
        One("SELECT MIN(Raw_Material_Name) FROM Raw WHERE No_Stock_Control = 'No' AND "
            "(SELECT COUNT(*) FROM Raw r WHERE r.Raw_Material_Name LIKE Raw.Raw_Material_Name "
            "|| '%') = 1");
    ASSERT_FALSE(unkept.empty());
    HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw"), 0), MainWindow, 0);
    ASSERT_TRUE(form);
    const int nameId = IDC_ATTR_VALUE + AttributeIndex("Raw", "Raw_Material_Name");
    EXPECT_EQ(GetFocus(), GetDlgItem(form, nameId));
    Shoot(form, "entity_form_raw_blank.png");

    Press(form, IDC_FORM_FIND);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "");
    HWND found = nullptr;
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
        if (w != form)
            found = w;
    ASSERT_TRUE(found) << "the find lists its rows";
    auto* rows = dynamic_cast<TPartialRecListBox*>(TRecListBoxRegistry::Find(GetDlgItem(found, IDC_LIST_VIEW)));
    ASSERT_TRUE(rows);
    rows->FetchAll(); // as the clerk scrolls to the end
    EXPECT_EQ(std::to_string(rows->RowCount()), One("SELECT COUNT(*) FROM Raw"));
    DestroyWindow(found);

    SetDlgItemTextA(form, nameId, unkept.c_str());
    Press(form, IDC_FORM_FIND);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "");
    EXPECT_EQ(Text(form, nameId), unkept);
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + AttributeIndex("Raw", "No_Stock_Control")), "No");
    DestroyWindow(form);

    // A new material stored with only its name takes the model's values at store: stock kept, not archived.
    form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw"), 0), MainWindow, 0);
    ASSERT_TRUE(form);
    SetDlgItemTextA(form, nameId, "CLERK MEAL");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "Record successfully stored");
    EXPECT_EQ(
        One("SELECT No_Stock_Control || '/' || Archive FROM Raw WHERE Raw_Material_Name = 'CLERK MEAL'"),
        "Yes/No");
    DestroyWindow(form);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// A truck unloaded at a store the material has never used is booked there: the receipt makes the
// material's location row (its units, not archived) and moves its stock; a store the plant does not have
// is refused and makes nothing.  The receipt's date and time, left as the form showed them, are the
// store's, not those of the moment the form was emptied.
TEST_P(DemoEntityForm, AReceiptIsBookedAtAStoreNewToItsMaterialWhenItIsStored) {
    ScriptedMessageBoxes boxes;
    const std::string material = One("SELECT MIN(Raw_Material_Name) FROM Raw WHERE No_Stock_Control = 'Yes'");
    const std::string store =
        One("SELECT MIN(Name) FROM Location l WHERE NOT EXISTS (SELECT 1 FROM Raw_Material_Location p WHERE "
            "p.Raw_Material_Name = '" +
            material + "' AND p.Location_Name = l.Name)");
    ASSERT_FALSE(material.empty() || store.empty());
    const std::string point =
        " FROM Raw_Material_Location WHERE Raw_Material_Name = '" + material + "' AND Location_Name = ";
    // The receipt form has pages: its fields are controls of the page windows inside it.
    auto control = [](HWND form, const char* name) {
        struct Search {
            int id;
            HWND found;
        } search{IDC_ATTR_VALUE + AttributeIndex("Raw_Material_Received", name), nullptr};
        EnumChildWindows(
            form,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (GetDlgCtrlID(child) == s->id)
                    s->found = child;
                return !s->found;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    };
    auto text = [](HWND control) {
        char value[512] = "";
        GetWindowTextA(control, value, sizeof value);
        return std::string(value);
    };
    FixedClock clock(2026, 12, 14, 10, 17, 6);
    struct Case {
        std::string store;
        const char* message; // how the message line begins
        const char* rows;    // location rows of the material at that store afterwards
    } cases[] = {
        {store + "D", "No related record for relationship: LOCATION", "0"},
        {store, "Record successfully stored", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        clock.Set(2026, 12, 14, 10, 17, 6);
        HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw_Material_Received"), 0),
                                                 MainWindow, 0);
        ASSERT_TRUE(form);
        ASSERT_TRUE(control(form, "Raw_Material_Name"));
        EXPECT_EQ(GetFocus(), control(form, "Raw_Material_Name"));
        EXPECT_EQ(text(control(form, "Received_Time")), "");
        SetWindowTextA(control(form, "Raw_Material_Name"), material.c_str());
        SetWindowTextA(control(form, "Location_Name"), c.store.c_str());
        SetWindowTextA(control(form, "Qty_Received"), "1250");
        SetWindowTextA(control(form, "Supplier"), "NEW STORE TRUCK");
        clock.Set(2026, 12, 14, 10, 18, 2);
        Press(form, IDC_FORM_SAVE);
        EXPECT_EQ(Text(form, IDC_FORM_MESSAGE).rfind(c.message, 0), 0u) << Text(form, IDC_FORM_MESSAGE);
        EXPECT_EQ(One("SELECT COUNT(*)" + point + "'" + c.store + "'"), c.rows);
        DestroyWindow(form);
    }
    EXPECT_EQ(One("SELECT Units || '/' || Archive" + point + "'" + store + "'"),
              One("SELECT Units FROM Raw WHERE Raw_Material_Name = '" + material + "'") + "/No");
    EXPECT_EQ(std::stod(One("SELECT Qty_On_Hand" + point + "'" + store + "'")), 1250);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Received WHERE Supplier = 'NEW STORE TRUCK'"), "1");
    EXPECT_EQ(One("SELECT Received_Time FROM Raw_Material_Received WHERE Supplier = 'NEW STORE TRUCK'"),
              "10:18:02");
    EXPECT_EQ(One("SELECT Received_Date FROM Raw_Material_Received WHERE Supplier = 'NEW STORE TRUCK'"),
              "2026-12-14");
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// The login's password column holds a hash, or a new password in clear until its user first logs in: the
// plant's users' form takes it as a password field, typed masked, and lists, printed pages and the field
// values a command gets show stars, never the value.
TEST(DemoPasswordField, TheUsersPasswordIsShownMasked) {
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    TEntity* users = DataModel.FindEntity("UserIds");
    ASSERT_TRUE(users);
    ASSERT_TRUE(users->FindAttribute("NPassword"));
    EXPECT_EQ(MaskedIfPassword(*users->FindAttribute("NPassword"), "CLERK1"), "******");
    EXPECT_EQ(MaskedIfPassword(*users->FindAttribute("Staff_Name"), "Ann Lee"), "Ann Lee");
    ResetDataModel();
}

INSTANTIATE_TEST_SUITE_P(Db, DemoEntityForm, KorvelDatabases(), KorvelDatabaseName);
