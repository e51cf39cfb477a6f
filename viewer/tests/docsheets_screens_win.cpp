// A whole report document, rendered sheet by sheet as the preview would and saved for people to look at:
// styled text, a table breaking over sheets with its heading repeated, a bar and line chart and a pie.
#include <gtest/gtest.h>

#include <string>

#include "docchart.h"
#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"
#include "seam_recorders.h"

namespace {

// Builds a stock report in memory and renders it to one bitmap per sheet, checking that the middle
// of each sheet has ink and that its PNG can be saved. Styles go into the document's style table
// first, and the elements then find theirs by name. Pages, tables, rows and charts are created
// with new and handed to their parent. The test counts the sheets before it draws them one at a
// time. Its checks are coarse, so judging the look is left to whoever opens the images.
void AddStyles(TReportDocument& doc) {
    TDocStyle title("title");
    title.size = 14;
    title.bold = 1;
    title.spaceAfter = 8;
    doc.styleTable.Add(title);
    TDocStyle heading("heading");
    heading.bold = 1;
    heading.SetBackground(RGB(0xDD, 0xDD, 0xDD));
    doc.styleTable.Add(heading);
    TDocStyle shaded("shaded");
    shaded.SetBackground(RGB(0xEE, 0xEE, 0xEE));
    doc.styleTable.Add(shaded);
    TDocStyle small("small");
    small.size = 7;
    doc.styleTable.Add(small);
    TDocStyle centred("centred");
    centred.size = 7;
    centred.alignment = DocAlignCentre;
    doc.styleTable.Add(centred);
    TDocStyle table("table");
    table.spaceBefore = 6;
    table.spaceAfter = 10;
    doc.styleTable.Add(table);
}

// An element's name is also the key to its style, so it has to match a name added in AddStyles; an
// unknown one falls back to the table's first style. The same pointer comes back, which lets the
// call sit inside AddHeader or AddBody.
TDocText* Styled(TDocText* text, const char* style) {
    text->SetName(style);
    return text;
}

// Init turns the empty text into a chart element, so it has to run before a caller asks for
// Chart() and fills in categories and series.
TDocText* ChartElement(int width, int height) {
    auto* element = new TDocText("");
    element->Init(DocTextChart, "");
    element->SetSize(width, height);
    return element;
}

void BuildStockReport(TReportDocument& doc) {
    doc.name = "TOTSTOCK";
    doc.version = "2.4";
    AddStyles(doc);
    TDocPage* page = doc.AddPage(new TDocPage("Stock"));
    page->AddHeader(Styled(new TDocText("<b><@title></b>   (<@name> version <@version>)"), "small"));
    page->AddFooter(Styled(new TDocText("Page <@page>, printed <@date:DD/MM/YYYY>"), "centred"));
    page->AddBody(Styled(new TDocText("Raw material stock on hand"), "title"));
    page->AddBody(
        new TDocText("Quantities are summed over the stock ledger of every <b>stock-controlled</b> raw "
                     "material: receipts, <i>stock takes</i> and material drawn by production. Values "
                     "use the <u>latest</u> price of each supplier.\nLocations list where the "
                     "material was last counted.<br>Archived materials are left out."));

    // Padding and spacing suit the 96-pixel-per-inch sheet of the test (the defaults suit a printer).
    auto* table = new TDocTable(0, 1);
    table->cellPadding = 4;
    table->cellSpacing = 2;
    table->SetName("table");
    auto* headingRow = new TDocRow;
    TDocItem headingStyle; // cell and text share the style through its name
    headingStyle.SetName("heading");
    for (const char* caption : {"Raw material", "Location", "Qty (kg)", "Value"})
        headingRow->AddCell(new TDocCell(&headingStyle, "%s", caption));
    table->AddHeadingRow(headingRow);
    const char* materials[] = {"Barley", "Wheat",  "Oats",   "Soybean meal", "Canola meal",    "Limestone",
                               "Salt",   "Tallow", "Lysine", "Methionine",   "Vitamin premix", "Lupins"};
    // The remainders cycle at different lengths, so neighbouring rows differ: i = 13 gives Wheat
    // 2, Silo B7, a quantity of 6250 + 45.5 = 6295.5 and a value of 1241. Odd rows are shaded.
    for (int i = 0; i < 64; ++i) {
        auto* row = new TDocRow;
        const char* style = i % 2 ? "shaded" : "";
        auto cell = [&](TDocCell* c) {
            c->SetName(style);
            row->AddCell(c);
        };
        cell(new TDocCell("%s %d", materials[i % 12], i / 12 + 1));
        cell(new TDocCell("Silo %c%d", 'A' + i % 4, i % 7 + 1));
        cell(new TDocCell(1250.0 * (i % 9 + 1) + i * 3.5, "2"));
        cell(new TDocCell(310.25 * (i % 5 + 1), "2"));
        table->AddRow(row);
    }
    page->AddBody(table);

    page->AddBody(Styled(new TDocText("Receipts and usage by month"), "title"));
    TDocText* bars = ChartElement(700, 330);
    page->AddBody(bars);
    TDocChart* chart = bars->Chart();
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun"})
        chart->AddCategory(month);
    auto* received = new TDocChartSeries(DocChartBar);
    received->SetName("Received (t)");
    auto* used = new TDocChartSeries(DocChartBar);
    used->SetName("Used (t)");
    auto* stock = new TDocChartSeries(DocChartLine);
    stock->SetName("Stock (t)");
    // A value carries no month of its own, so both arrays must follow the order of the categories
    // and hold one entry for each.
    const double r[] = {120, 95, 140, 80, 110, 130}, u[] = {100, 105, 120, 95, 90, 125};
    double level = 60;
    for (int i = 0; i < 6; ++i) {
        received->AddValue(r[i]);
        used->AddValue(u[i]);
        // The line is a running balance that starts at 60: January gives 60 + 120 - 100 = 80,
        // February 70, and June ends at 100.
        level += r[i] - u[i];
        stock->AddValue(level);
    }
    chart->AddSeries(received);
    chart->AddSeries(used);
    chart->AddSeries(stock);

    TDocPage* shares = doc.AddPage(new TDocPage("Shares"));
    shares->breakBefore = 1;
    shares->AddBody(Styled(new TDocText("Stock value by material group"), "title"));
    TDocText* pieElement = ChartElement(700, 380);
    shares->AddBody(pieElement);
    TDocChart* pie = pieElement->Chart();
    auto* groups = new TDocChartSeries(DocChartPie);
    for (const char* group : {"Grains", "Protein meals", "Minerals", "Fats", "Additives"})
        pie->AddCategory(group);
    // These follow the order of the groups above and add up to 100, so each value reads as a
    // percentage.
    for (double v : {42, 27, 9, 12, 10})
        groups->AddValue(v);
    pie->AddSeries(groups);
    shares->AddBody(new TDocText("Grains hold the largest share of the stock value."));
}

TEST(DocSheetScreens, AStockReportRendersSheetBySheet) {
    // The footer prints the date, so a fixed clock keeps the saved sheets the same from run to
    // run.
    FixedClock clock(2026, 12, 14);
    TReportDocument doc("Raw Material Stock On Hand");
    SetUpLetterDocument(doc);
    BuildStockReport(doc);
    TBitmapCanvas probe(16, 16);
    const int sheets = SheetCount(doc, probe.dc());
    EXPECT_GE(sheets, 3);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        TBitmapCanvas canvas(816, 1056);
        RenderSheet(doc, canvas.dc(), sheet);
        // Skips the top and bottom 96 pixels, an inch each on this 816 by 1056 sheet, so that ink
        // near the edges cannot stand in for an empty body.
        EXPECT_GT(canvas.DarkPixels(RECT{0, 96, 816, 960}), 100) << sheet;
        EXPECT_TRUE(canvas.SavePng("viewer_sheet_" + std::to_string(sheet + 1) + ".png")) << sheet;
    }
}

} // namespace
