// The document: fonts for its devices, its fields, its page geometry, its pages, and printing without a
// printer.
#include <gtest/gtest.h>

#include <string>

#include "docfixture_win.h"
#include "document.h"
#include "seam_recorders.h"

namespace {

TEST(DocFontCache, OneFontPerLookAndDevice) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    {
        TDocFontCache cache;
        TDocStyle style("body");
        style.face = "Verdana";
        style.size = 8;
        HFONT font = cache.GetFont(first, &style);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(cache.GetFont(first, "Verdana", 8, 0, 0, 0), font);
        EXPECT_NE(cache.GetFont(second, &style), font);
        style.bold = 1;
        EXPECT_NE(cache.GetFont(first, &style), font);
        EXPECT_EQ(cache.Count(), 3);

        // At 96 pixels per inch 8 points are 10.67 pixels, truncated: height -10.
        LOGFONTA description{};
        ASSERT_EQ(GetObjectA(font, sizeof description, &description), static_cast<int>(sizeof description));
        EXPECT_EQ(GetDeviceCaps(first, LOGPIXELSY), 96);
        EXPECT_EQ(description.lfHeight, -10);
        EXPECT_EQ(description.lfWeight, 400);
        EXPECT_STREQ(description.lfFaceName, "Verdana");

        // Without a DC there is no font, but the request is remembered like any other.
        EXPECT_EQ(cache.GetFont(nullptr, "Verdana", 8, 0, 0, 0), nullptr);
        EXPECT_EQ(cache.Count(), 4);

        cache.Refresh();
        EXPECT_EQ(cache.Count(), 0);
        EXPECT_EQ(GetObjectType(font), 0u); // deleted with the cache's copy
    }
    DeleteDC(first);
    DeleteDC(second);
}

TEST(DocFont, CachedFontIsTiedToTheDevicesResolutionNotJustTheHandleValue) {
    // A DC handle value comes back for the next DC once the first is deleted; a font made for a 96-dpi
    // screen must not be handed to a 600-dpi printer that happens to get the same value.
    HDC dc = CreateCompatibleDC(nullptr);
    TDocFont font(dc, "Verdana", 8, 1, 0, 0);
    EXPECT_TRUE(font.Matches(dc, 96, "Verdana", 8, 1, 0, 0));
    EXPECT_FALSE(font.Matches(dc, 600, "Verdana", 8, 1, 0, 0));
    EXPECT_FALSE(font.Matches(dc, 96, "verdana", 8, 1, 0, 0));

    // Copies own fonts of their own; a face too long for a logical font is cut, not overrun.
    TDocFont copy(font);
    EXPECT_NE(copy.GetFont(), font.GetFont());
    const std::string longFace(60, 'F');
    TDocFont cut(dc, longFace.c_str(), 10, 0, 0, 0);
    LOGFONTA description{};
    GetObjectA(cut.GetFont(), sizeof description, &description);
    EXPECT_EQ(std::string(description.lfFaceName), std::string(31, 'F'));
    DeleteDC(dc);
}

TEST(ReportDocument, FieldsExpand) {
    // A clock past the hour shows a minute where a picture would wrongly take "mm" for minutes.
    FixedClock clock(2026, 3, 7, 9, 41);
    TReportDocument doc("Stock on hand");
    doc.name = "TOTSTOCK";
    doc.version = "v2.1";
    doc.laidOutPage = 2;
    const struct {
        const char* field;
        const char* expected;
    } cases[] = {
        {"page", "3"},
        {"PAGE", "3"},
        {"date", "07-03-2026"},
        {"dates", "07-03-2026"},
        {"DATE", "07-03-2026"},
        {"date:MM", "03"},
        {"date YYYY", "2026"},
        {"name", "TOTSTOCK"},
        {"Name", ""},
        {"title", "Stock on hand"},
        {"version", "v2.1"},
        {"pages", ""},
        {"other", ""},
        {"", ""},
        {"date:dd/mm/yyyy", "07/03/2026"},
        {"date:yyyy-mm-dd", "2026-03-07"},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(doc.ExpandField(c.field, out), c.expected) << c.field;
    }
}

TEST(ReportDocument, PageGeometryFromThePrintersResolution) {
    TReportDocument doc;
    doc.SetPageGeometry(600, 600, 4800, 6600);
    EXPECT_EQ(doc.body.left, 300);
    EXPECT_EQ(doc.body.top, 600);
    EXPECT_EQ(doc.body.right, 4500);
    EXPECT_EQ(doc.body.bottom, 6000);
    EXPECT_EQ(doc.headerFooter.left, 300);
    EXPECT_EQ(doc.headerFooter.top, 150);
    EXPECT_EQ(doc.headerFooter.right, 4500);
    EXPECT_EQ(doc.headerFooter.bottom, 6150);
    EXPECT_EQ(doc.paper.right, 4800);
    EXPECT_EQ(doc.paper.bottom, 6300);

    // Odd resolutions: halves and quarters are cut toward zero.
    doc.SetPageGeometry(75, 99, 1000, 1000);
    EXPECT_EQ(doc.body.left, 37);
    EXPECT_EQ(doc.headerFooter.top, 24);
    EXPECT_EQ(doc.headerFooter.bottom, 925);
    EXPECT_EQ(doc.paper.bottom, 950);

    HDC dc = CreateCompatibleDC(nullptr);
    doc.SetPrinterDC(dc);
    EXPECT_EQ(doc.resolutionY, 96);
    EXPECT_EQ(doc.drawingDC, dc);
    EXPECT_EQ(doc.PixelsPerPoint(nullptr), 1);
    EXPECT_EQ(doc.body.right, GetDeviceCaps(dc, HORZRES) - 48);
}

TEST(ReportDocument, PagesByIndex) {
    TReportDocument doc;
    EXPECT_EQ(doc.Kind(), DocKindDocument);
    EXPECT_EQ(doc.PageAt(0), nullptr);
    TDocPage* first = doc.AddPage(new TDocPage("One"));
    TDocPage* second = doc.AddPage(new TDocPage("Two"));
    EXPECT_EQ(first->GetParent(), &doc);
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.PageAt(1), second);
    EXPECT_EQ(doc.PageAt(-3), first);
    EXPECT_EQ(doc.PageAt(2), nullptr);

    // Items under the document find their style by name; two of one name share it.
    TDocStyle heading("heading");
    heading.size = 12;
    doc.styleTable.Add(heading);
    TDocItem* a = first->AddBody(new TDocItem);
    TDocItem* b = second->AddBody(new TDocItem);
    a->SetName("heading");
    b->SetName("heading");
    EXPECT_EQ(a->GetRoot(), &doc);
    EXPECT_EQ(a->GetStyle(), b->GetStyle());
    EXPECT_EQ(a->GetStyle()->size, 12);
}

TEST(ReportDocument, PrintingWithoutAPrinterTellsTheUserAndChangesNothing) {
    ScriptedMessageBoxes boxes;
    TReportDocument doc("Report");
    doc.AddPage(new TDocPage("One"));
    doc.PrintOrPreview(nullptr, TRUE, FALSE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Common Dialog Error!");
    EXPECT_EQ(boxes.Shown()[0].Text.rfind("Common Dialog Error ", 0), 0u);
    EXPECT_NE(boxes.Shown()[0].Text.find("has occurred!\nPlease contact technical support"),
              std::string::npos);
    EXPECT_EQ(doc.printerDC, nullptr);
    EXPECT_EQ(PreviewWindow(), nullptr);
}

TEST(ReportDocument, PrinterSetUpAsksForADeviceContextWithNoPageRange) {
    static PRINTDLGA seen;
    const ViewerPrintDialogFn previous = SetViewerPrintDialog([](PRINTDLGA* record) -> BOOL {
        seen = *record;
        record->hDC = CreateCompatibleDC(nullptr);
        record->hDevMode = record->hDevNames = nullptr;
        return TRUE;
    });
    const struct {
        BOOL useDefault;
        DWORD flags;
    } cases[] = {
        {TRUE, PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE |
                   PD_RETURNDEFAULT},
        {FALSE, PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE},
    };
    for (const auto& c : cases) {
        TReportDocument doc("Report");
        HWND owner = reinterpret_cast<HWND>(0x1234);
        ASSERT_TRUE(doc.SetUpPrinter(owner, c.useDefault));
        EXPECT_EQ(seen.lStructSize, sizeof(PRINTDLGA));
        EXPECT_EQ(seen.hwndOwner, owner);
        EXPECT_EQ(seen.Flags, c.flags) << c.useDefault;
        EXPECT_EQ(seen.nFromPage, 0xFFFF);
        EXPECT_EQ(seen.nToPage, 0xFFFF);
        EXPECT_EQ(seen.nMinPage, 0xFFFF);
        EXPECT_EQ(seen.nMaxPage, 0xFFFF);
        EXPECT_EQ(seen.nCopies, 1);
        EXPECT_NE(doc.printerDC, nullptr);
    }
    SetViewerPrintDialog(previous);
}

} // namespace
