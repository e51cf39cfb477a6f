/*
 * Builds dialog templates in global memory, adds items to them, and decodes the result to compare
 * fields and byte counts. A TOwnedTemplate carries the handle and the running size from call to
 * call: creation fills both, and each added item moves the size on. The expected sizes are worked
 * out by hand from two bytes per character, a closing zero per text and padding to a multiple of
 * four, so a change of layout shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include "dlgtemplate.h"
#include "seam_recorders.h"
#include "template_decoder.h"

namespace {

// Frees the global block at the end of the scope. A copy would free the same handle twice, so the
// struct is handed on by pointer.
struct TOwnedTemplate {
    HGLOBAL Handle = nullptr;
    uint16_t Size = 0;
    ~TOwnedTemplate() {
        if (Handle)
            GlobalFree(Handle);
    }
};

// ASSERT_EQ needs a function returning void, hence the out parameter; a failure leaves only this
// helper. The style has the DS_SETFONT bit 0x40, so point size and face are written.
void CreateCustomer(TOwnedTemplate* t, const char* title) {
    ASSERT_EQ(CreateDlgTemplate(&t->Handle, &t->Size, 0x90CA0040, 30, 20, 360, 77, "", "EditDlg", title, 8,
                                "MS Sans Serif"),
              1);
}

} // namespace

TEST(DialogTemplate, HeaderBytesAndPaddingFollowTheSystemLayout) {
    // 18 fixed bytes, empty menu 2, "EditDlg" 16, title, point size 2, "MS Sans Serif" 28.
    struct Row {
        const char* title;
        // "Customer" takes 9 * 2 = 18 bytes, so 18 + 2 + 16 + 18 + 2 + 28 = 84; "Customers" gives
        // 86, padded to 88.
        uint16_t size;
    } rows[] = {{"Customer", 84}, {"Customers", 88}, {"", 68}};
    for (const Row& row : rows) {
        TOwnedTemplate t;
        CreateCustomer(&t, row.title);
        EXPECT_EQ(t.Size, row.size) << row.title;
        // The block itself must have the padded size, not just the reported count.
        EXPECT_EQ(GlobalSize(t.Handle), row.size) << row.title;
        TDecodedTemplate d = DecodeTemplate(t.Handle);
        EXPECT_EQ(d.Style, 0x90CA0040u);
        EXPECT_EQ(d.ExStyle, 0u);
        EXPECT_EQ(d.Count, 0);
        EXPECT_EQ(d.X, 30);
        EXPECT_EQ(d.Cy, 77);
        EXPECT_EQ(d.Menu, "");
        EXPECT_EQ(d.Class, "EditDlg");
        EXPECT_EQ(d.Title, row.title);
        EXPECT_EQ(d.PointSize, 8);
        EXPECT_EQ(d.Face, "MS Sans Serif");
    }
    // Without DS_SETFONT neither the point size nor the face is written.
    TOwnedTemplate plain;
    ASSERT_EQ(CreateDlgTemplate(&plain.Handle, &plain.Size, WS_POPUP, 0, 0, 10, 10, "", "EditDlg", "Customer",
                                8, "MS Sans Serif"),
              1);
    EXPECT_EQ(plain.Size, 56); // 18 + 2 + 16 + 18 = 54, padded
}

TEST(DialogTemplate, ItemsAreAlignedCountedAndSizedByClassAndText) {
    TOwnedTemplate t;
    CreateCustomer(&t, "Customer");
    struct Row {
        const char* cls;
        const char* text;
        int id;
        size_t length;
        // A predefined class is stored as 0xFFFF and an ordinal, 4 bytes in all, and decodes as #
        // and the number.
        const char* decodedClass;
    } rows[] = {
        {DLG_CLASS_STATIC, "", 2000, 28, "#130"},          // 18 + 4 + 2 + 2 = 26
        {"SysListView32", "", 14000, 52, "SysListView32"}, // 18 + 28 + 2 + 2 = 50
        {DLG_CLASS_BUTTON, "&Save", 100, 36, "#128"},      // 18 + 4 + 12 + 2 = 36
        {"RealEdit", "", -1, 40, "RealEdit"},              // 18 + 18 + 2 + 2 = 40
    };
    size_t expectedSize = 84;
    for (const Row& row : rows) {
        ASSERT_EQ(AddDlgTemplateItem(t.Handle, &t.Size, row.cls, row.text, row.id, 1, 2, 3, 4, WS_GROUP), 1);
        expectedSize += row.length;
        EXPECT_EQ(t.Size, expectedSize);
    }
    TDecodedTemplate d = DecodeTemplate(t.Handle);
    ASSERT_EQ(d.Count, 4);
    for (size_t n = 0; n < d.Items.size(); n++) {
        const TDecodedItem& item = d.Items[n];
        EXPECT_EQ(item.Offset % 4, 0u);
        EXPECT_EQ(item.Length, rows[n].length) << n;
        EXPECT_EQ(item.Class, rows[n].decodedClass);
        EXPECT_EQ(item.Text, rows[n].text);
        EXPECT_EQ(item.Id, rows[n].id & 0xFFFF);
        // The call passed only WS_GROUP; AddDlgTemplateItem adds the other two.
        EXPECT_EQ(item.Style, static_cast<DWORD>(WS_GROUP | WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(item.X, 1);
        EXPECT_EQ(item.Cy, 4);
    }
    EXPECT_EQ(d.Items[3].Id, 0xFFFF); // -1 is the divider's id
}

TEST(DialogTemplate, ATemplateNeverGrowsPast64KilobytesAndZeroSizesAreRefused) {
    TOwnedTemplate t;
    CreateCustomer(&t, "Customer");
    // With its closing zero the text takes 402 bytes: 18 + 4 + 402 + 2 = 426, padded to 428.
    std::string text(200, 'x');
    int added = 0;
    while (AddDlgTemplateItem(t.Handle, &t.Size, DLG_CLASS_STATIC, text.c_str(), added, 0, 0, 1, 1, 0))
        added++;
    // Each item is 428 bytes; the one that would pass 65535 bytes is left out and the template stays whole.
    EXPECT_EQ(added, (65535 - 84) / 428);
    // 152 items give 65140 bytes; one more would make 65568, which wraps to 32 in a uint16_t.
    EXPECT_EQ(t.Size, 84 + 428 * added);
    EXPECT_EQ(DecodeTemplate(t.Handle).Count, added);

    ScriptedMessageBoxes boxes;
    SetDlgTemplateXYWH(t.Handle, 5, 6, 0, 10);
    SetDlgTemplateXYWH(t.Handle, 5, 6, 10, 0);
    // Both extents are above zero here, so no third box appears.
    SetDlgTemplateXYWH(t.Handle, 7, 8, 9, 10);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "dx = 0");
    EXPECT_EQ(boxes.Shown()[1].Text, "dy = 0");
    EXPECT_EQ(boxes.Shown()[1].Caption, "SetDlgTemplateXYWH");
    TDecodedTemplate d = DecodeTemplate(t.Handle);
    EXPECT_EQ(d.X, 7);
    EXPECT_EQ(d.Y, 8);
    EXPECT_EQ(d.Cx, 9);
    EXPECT_EQ(d.Cy, 10);

    // Adding to a template whose allocation failed does nothing.
    uint16_t size = 0;
    EXPECT_EQ(AddDlgTemplateItem(nullptr, &size, DLG_CLASS_STATIC, "", 1, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(size, 0);
}
