/*
 * Loads the demo plant's model, generates its form templates and checks the layout of each one
 * from the template data. The test looks a template up by name, decodes it into items with ids,
 * positions and sizes, then uses Encloses and Overlap to judge which pairs collide. Model,
 * templates and screen design are globals, so the fixture clears them after the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "datamodel.h"
#include "formgen.h"
#include "formoptions.h"
#include "model_fixture.h"
#include "screendesign.h"
#include "seam_recorders.h"
#include "template_decoder.h"

namespace {

class DemoForms : public ModelTest {
protected:
    // Runs even when an ASSERT ends the test early, so the globals are reset on that path too.
    void TearDown() override {
        FreeFormTemplates();
        ScreenDesign = TScreenDesign{};
        ModelTest::TearDown();
    }
};

// Controls that may share space with others by design: a combo box's height is its drop-down list's, a
// group box holds its radio buttons, and the outer template's tab control holds the pages.
bool Encloses(const TDecodedItem& item) {
    // The low four style bits hold one button type as a number, not as flags, so they are compared
    // whole.
    return item.Class == "#133" || (item.Class == "#128" && (item.Style & 0xF) == BS_GROUPBOX) ||
           item.Class == "SysTabControl32";
}

// Strict comparisons let edges touch: X 0 with Cx 50 does not overlap a neighbour at X 50.
bool Overlap(const TDecodedItem& a, const TDecodedItem& b) {
    return a.X < b.X + b.Cx && b.X < a.X + a.Cx && a.Y < b.Y + b.Cy && b.Y < a.Y + a.Cy;
}

} // namespace

TEST_F(DemoForms, EveryEntityOfThePlantGetsAFormWithoutAWarning) {
    TLoadOutcome loaded = LoadFile(KORVEL_DEMO_MODEL);
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    ReadScreenDesignSettings(KORVEL_DEMO_DIR "\\korvel.ini");
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(GenerateFormTemplates(), 0);
    for (const TRecordedMessageBox& box : boxes.Shown())
        ADD_FAILURE() << box.Caption << ": " << box.Text;

    int forms = 0;
    for (int e = 0; e < DataModel.entitycount; e++) {
        const TEntity& entity = DataModel.entities[e];
        if (entity.ownform[0] != '\0')
            continue;
        std::vector<std::string> names = {std::string("Edit_") + entity.name};
        // highestpage is an index, not a count: 2 gives Edit_X, then Edit_X__0 to Edit_X__2.
        if (entity.highestpage > 0)
            for (int p = 0; p <= entity.highestpage; p++)
                names.push_back(names[0] + "__" + std::to_string(p));
        for (const std::string& name : names) {
            HGLOBAL handle = FindFormTemplate(name.c_str());
            ASSERT_TRUE(handle) << name;
            TDecodedTemplate t = DecodeTemplate(handle);
            std::map<int, int> ids;
            for (const TDecodedItem& item : t.Items) {
                // 0xFFFF is IDC_STATIC (-1) in 16 bits, which several labels may share.
                if (item.Id != 0xFFFF) {
                    EXPECT_EQ(++ids[item.Id], 1) << name << ": id " << item.Id << " twice";
                }
                // Inside the dialog, and no control on top of another.
                EXPECT_GE(item.X, 0) << name << " id " << item.Id;
                EXPECT_GE(item.Y, 0) << name << " id " << item.Id;
                EXPECT_LE(item.X + item.Cx, t.Cx) << name << " id " << item.Id;
                if (!Encloses(item)) {
                    EXPECT_LE(item.Y + item.Cy, t.Cy) << name << " id " << item.Id;
                }
            }
            for (size_t a = 0; a < t.Items.size(); a++)
                for (size_t b = a + 1; b < t.Items.size(); b++)
                    if (!Encloses(t.Items[a]) && !Encloses(t.Items[b]) && Overlap(t.Items[a], t.Items[b]))
                        ADD_FAILURE()
                            << name << ": controls " << t.Items[a].Id << " \"" << t.Items[a].Text << "\" and "
                            << t.Items[b].Id << " \"" << t.Items[b].Text << "\" overlap";
        }
        forms++;
    }
    // Without this floor, a model with no entities would pass.
    EXPECT_GT(forms, 50);
}
