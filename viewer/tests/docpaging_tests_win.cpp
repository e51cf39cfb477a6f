// The paged layout: sheets, headers and footers with their fallback, breaks before pages and inside texts
// and tables, heading rows repeated on every sheet, rows taller than a sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "docchart.h"
#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"

namespace {

class DocPagingTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpLetterDocument(doc); }

    TDocPage* Page(const char* header, const char* footer, std::initializer_list<const char*> body,
                   int breakBefore = 0) {
        TDocPage* page = doc.AddPage(new TDocPage("page"));
        if (header)
            page->AddHeader(new TDocText("%s", header));
        if (footer)
            page->AddFooter(new TDocText("%s", footer));
        for (const char* text : body)
            page->AddBody(new TDocText("%s", text));
        page->breakBefore = breakBefore;
        return page;
    }

    // A text of `lines` lines "<prefix> n".
    static TDocText* Lines(const char* prefix, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += std::string(prefix) + " " + std::to_string(i) + "\n";
        return new TDocText("%s", text.c_str());
    }

    std::vector<TDrawnText> Sheet(int sheet) {
        TMetafileRecorder recorder;
        RenderSheet(doc, recorder.dc(), sheet);
        return recorder.Texts();
    }

    std::string SheetText(int sheet) {
        std::string all;
        for (const TDrawnText& text : Sheet(sheet))
            all += text.text + "|";
        return all;
    }

    int Sheets() { return SheetCount(doc, doc.printerDC); }

    int LineHeight() {
        TEXTMETRICA metrics{};
        HGDIOBJ old =
            SelectObject(doc.printerDC, doc.fontCache.GetFont(doc.printerDC, "Verdana", 8, 0, 0, 0));
        GetTextMetricsA(doc.printerDC, &metrics);
        SelectObject(doc.printerDC, old);
        return metrics.tmHeight;
    }

    TReportDocument doc{"Paging"};
};

TEST_F(DocPagingTest, OnePageHeaderBodyAndFooterInTheirPlaces) {
    Page("Header", "Footer", {"Body"});
    EXPECT_EQ(Sheets(), 1);
    const auto texts = Sheet(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Header");
    EXPECT_EQ(texts[0].x, 48);
    EXPECT_EQ(texts[0].y, 24); // a quarter inch from the top
    EXPECT_EQ(texts[1].text, "Body");
    EXPECT_EQ(texts[1].y, 96); // one inch
    EXPECT_EQ(texts[2].text, "Footer");
    EXPECT_EQ(texts[2].y, 984); // three quarters of an inch above the printable bottom
    EXPECT_EQ(Sheet(1).size(), 0u);
}

TEST_F(DocPagingTest, ABreakBeforeAPageStartsASheetWithoutOverlayingHeaders) {
    Page("H1", "F1", {"P1"});
    Page("H2", "F2", {"P2"}, 1);
    Page(nullptr, nullptr, {"P3"});
    EXPECT_EQ(Sheets(), 2);
    // The break ends the first sheet with the footer of the page being started; the last page has no
    // footer of its own and takes the nearest earlier one.
    EXPECT_EQ(SheetText(0), "H1|P1|F2|");
    EXPECT_EQ(SheetText(1), "H2|P2|P3|F2|");

    // Only the sheet asked for reaches the device.
    Page("H4", nullptr, {"P4"}, 1);
    EXPECT_EQ(Sheets(), 3);
    EXPECT_EQ(SheetText(2), "H4|P4|F2|");
}

TEST_F(DocPagingTest, APageWithoutAHeaderRepeatsTheEarlierOneOnEverySheet) {
    Page("H1", nullptr, {"first"});
    TDocPage* second = Page(nullptr, nullptr, {}, 1);
    second->AddBody(Lines("line", 200));
    const int sheets = Sheets();
    EXPECT_GE(sheets, 4);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        const auto texts = Sheet(sheet);
        ASSERT_FALSE(texts.empty()) << sheet << " of " << sheets;
        EXPECT_EQ(texts[0].text, "H1") << sheet;
        for (const TDrawnText& text : texts)
            EXPECT_LT(text.y + LineHeight(), 960 + 1) << text.text << " on sheet " << sheet;
    }
    // Every line once, in order, over the sheets.
    int next = 0;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        for (const TDrawnText& text : Sheet(sheet)) {
            if (text.text.rfind("line ", 0) == 0) {
                EXPECT_EQ(text.text, "line " + std::to_string(next++));
            }
        }
    }
    EXPECT_EQ(next, 200);
}

TEST_F(DocPagingTest, ATextThatWillNotFitBelowStartsTheNextSheet) {
    TDocPage* page = Page(nullptr, nullptr, {});
    const int perSheet = (960 - 96) / LineHeight();
    page->AddBody(Lines("a", perSheet - 10));
    page->AddBody(Lines("b", 20));           // too tall for what is left: moved whole
    page->AddBody(Lines("c", perSheet * 2)); // taller than a sheet: from the top of the next, broken inside
    const auto first = Sheet(0);
    const auto second = Sheet(1);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.back().text.substr(0, 1), "a");
    EXPECT_EQ(second.front().text, "b 0");
    EXPECT_EQ(second.front().y, 96);
    const auto third = Sheet(2);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third.front().text.substr(0, 1), "c");
    EXPECT_EQ(third.front().y, 96);
}

TEST_F(DocPagingTest, ElementsAfterATextThatBrokeSheetsStillBreak) {
    TDocPage* page = Page(nullptr, "Footer", {});
    page->AddBody(Lines("text", 150));
    auto* table = new TDocTable(0, 1);
    for (int i = 0; i < 80; ++i) {
        auto* row = new TDocRow;
        row->AddCell(new TDocCell("row %d", i));
        table->AddRow(row);
    }
    page->AddBody(table);
    page->AddBody(new TDocText("the end"));
    const int sheets = Sheets();
    EXPECT_GE(sheets, 4);
    bool sawEnd = false;
    for (int sheet = 0; sheet < sheets; ++sheet)
        for (const TDrawnText& text : Sheet(sheet)) {
            if (text.text == "Footer")
                continue;
            EXPECT_LE(text.y + LineHeight(), 960)
                << text.text << " on sheet " << sheet << " runs into the footer";
            sawEnd = sawEnd || text.text == "the end";
        }
    EXPECT_TRUE(sawEnd);
}

class DocTablePagingTest : public DocPagingTest {
protected:
    TDocTable* TableWithHeading(TDocPage* page) {
        auto* table = new TDocTable(0, 1);
        auto* heading = new TDocRow;
        heading->AddCell(new TDocCell("Item"));
        heading->AddCell(new TDocCell("Qty"));
        table->AddHeadingRow(heading);
        page->AddBody(table);
        return table;
    }

    static TDocRow* Row(const std::string& item, int qty) {
        auto* row = new TDocRow;
        row->AddCell(new TDocCell("%s", item.c_str()));
        row->AddCell(new TDocCell(qty, ""));
        return row;
    }
};

TEST_F(DocTablePagingTest, HeadingRowsRepeatAtTheTopOfEverySheet) {
    TDocPage* page = Page("Report", nullptr, {"Before the table"});
    TDocTable* table = TableWithHeading(page);
    for (int i = 0; i < 70; ++i)
        table->AddRow(Row("row " + std::to_string(i), i * 10));
    const int sheets = Sheets();
    EXPECT_GE(sheets, 2);
    int next = 0;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        const auto texts = Sheet(sheet);
        size_t first = sheet == 0 ? 2 : 1; // after the header (and the text before the table)
        ASSERT_GT(texts.size(), first + 1);
        EXPECT_EQ(texts[first].text, "Item") << sheet;
        EXPECT_EQ(texts[first + 1].text, "Qty") << sheet;
        if (sheet > 0) {
            EXPECT_EQ(texts[first].y, 96 + table->cellPadding) << sheet;
        }
        for (const TDrawnText& text : texts) {
            if (text.text.rfind("row ", 0) == 0) {
                EXPECT_EQ(text.text, "row " + std::to_string(next++));
            }
            EXPECT_LT(text.y, 960);
        }
    }
    EXPECT_EQ(next, 70);
}

// A heading (a text of one or two lines) whose next element begins the next sheet goes there with it,
// when the two fit on a sheet together; a longer text, or a heading before something taller than a
// sheet, keeps to the rule that only moves a text that does not fit.
TEST_F(DocTablePagingTest, AHeadingGoesToTheNextSheetWithWhatFollowsIt) {
    const int perSheet = (960 - 96) / LineHeight();
    const auto table = [this](TDocPage* page) {
        TDocTable* t = TableWithHeading(page);
        t->AddRow(Row("first row", 1));
    };
    const auto chart = [](TDocPage* page) {
        auto* element = new TDocText("");
        element->Init(DocTextChart, "");
        element->SetSize(600, 300);
        page->AddBody(element);
        element->Chart()->AddCategory("Jan");
        auto* series = new TDocChartSeries(DocChartBar);
        series->AddValue(5);
        element->Chart()->AddSeries(series);
    };
    const struct {
        const char* what;
        int linesLeft;                 // room left under the filler, in lines
        std::vector<std::string> lead; // the texts before the follower (the first one is looked for)
        std::function<void(TDocPage*)> follower;
        const char* followerText;
        int leadSheet, followerSheet;
    } cases[] = {
        {"a heading before a text",
         3,
         {"Heading"},
         [](TDocPage* p) { p->AddBody(Lines("body", 5)); },
         "body 0",
         1,
         1},
        {"a heading before a table", 3, {"Heading"}, table, "Item", 1, 1},
        {"a heading before a chart", 3, {"Heading"}, chart, "Jan", 1, 1},
        {"a heading and a subheading before a table", 4, {"Heading", "Subheading"}, table, "Item", 1, 1},
        {"a heading before a text that fits",
         8,
         {"Heading"},
         [](TDocPage* p) { p->AddBody(Lines("body", 5)); },
         "body 0",
         0,
         0},
        {"three lines are no heading",
         5,
         {"Heading<br>more<br>more"},
         [](TDocPage* p) { p->AddBody(Lines("body", 5)); },
         "body 0",
         0,
         1},
        {"a heading before a text taller than a sheet",
         3,
         {"Heading"},
         [perSheet](TDocPage* p) { p->AddBody(Lines("body", perSheet + 5)); },
         "body 0",
         0,
         1},
    };
    for (const auto& c : cases) {
        TReportDocument d("Headings");
        SetUpLetterDocument(d);
        TDocPage* page = d.AddPage(new TDocPage("page"));
        page->AddBody(Lines("filler", perSheet - c.linesLeft));
        for (const std::string& text : c.lead)
            page->AddBody(new TDocText("%s", text.c_str()));
        c.follower(page);
        const int sheets = SheetCount(d, d.printerDC);
        int leadSheet = -1, followerSheet = -1;
        for (int sheet = 0; sheet < sheets; ++sheet) {
            TMetafileRecorder recorder;
            RenderSheet(d, recorder.dc(), sheet);
            for (const TDrawnText& text : recorder.Texts()) {
                if (leadSheet < 0 && text.text == c.lead.back().substr(0, c.lead.back().find('<')))
                    leadSheet = sheet;
                if (followerSheet < 0 && text.text == c.followerText)
                    followerSheet = sheet;
            }
        }
        EXPECT_EQ(leadSheet, c.leadSheet) << c.what;
        EXPECT_EQ(followerSheet, c.followerSheet) << c.what;
        if (c.lead.size() > 1) {
            TMetafileRecorder recorder;
            RenderSheet(d, recorder.dc(), c.leadSheet);
            EXPECT_NE(recorder.AllText().find(c.lead.front() + "|"), std::string::npos)
                << c.what << ": the first heading goes along";
        }
    }
}

TEST_F(DocTablePagingTest, ARowTallerThanASheetIsCutAtTheBodysBottom) {
    TDocPage* page = Page(nullptr, nullptr, {});
    TDocTable* table = TableWithHeading(page);
    table->AddRow(Row("first", 1));
    std::string tall;
    for (int i = 0; i < 120; ++i)
        tall += "tall " + std::to_string(i) + "<br>";
    auto* huge = new TDocRow;
    huge->AddCell(new TDocCell("%s", tall.c_str()));
    table->AddRow(huge);
    table->AddRow(Row("after", 2));
    const int sheets = Sheets();
    EXPECT_EQ(sheets, 3);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        TBitmapCanvas canvas(816, 1056);
        RenderSheet(doc, canvas.dc(), sheet);
        EXPECT_GT(canvas.DarkPixels(RECT{0, 96, 816, 960}), 0) << sheet;
        EXPECT_EQ(canvas.DarkPixels(RECT{0, 961, 816, 1056}), 0)
            << "drawn over the footer area of sheet " << sheet;
    }
    // The tall row sits alone on the second sheet, under the repeated heading; the next row follows on
    // the third.
    const auto second = Sheet(1);
    ASSERT_GT(second.size(), 3u);
    EXPECT_EQ(second[0].text, "Item");
    EXPECT_EQ(second[2].text, "tall 0");
    const auto third = Sheet(2);
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(third[2].text, "after");
}

// The printer's two passes over the document (measure, then draw every sheet) onto one recorder; the
// sheets' page ends are refused by the recorder and change nothing of the layout.
std::vector<TDrawnText> PrintedTexts(TReportDocument& doc) {
    TMetafileRecorder recorder;
    doc.screen = 0;
    for (BOOL measure : {TRUE, FALSE}) {
        doc.pageToDraw = 0;
        RECT box = doc.body;
        doc.Render(recorder.dc(), nullptr, measure, &box, 100);
    }
    return recorder.Texts();
}

// The preview leaves its toolbar's height and its scrolling in the document; a print made afterwards, from
// the view window or from a scrolled preview, lays the sheets out as one made without a preview.
TEST_F(DocPagingTest, APrintAfterAScrolledPreviewLaysOutTheSheetsAsWithout) {
    TDocPage* page = Page("Header", "Footer", {});
    page->AddBody(Lines("text", 120));
    auto* table = new TDocTable(0, 1);
    for (int i = 0; i < 60; ++i) {
        auto* row = new TDocRow;
        row->AddCell(new TDocCell("row %d", i));
        table->AddRow(row);
    }
    page->AddBody(table);
    page->AddBody(new TDocText("the end"));
    const std::vector<TDrawnText> plain = PrintedTexts(doc);
    ASSERT_GT(doc.pageToDraw, 1) << "several sheets";
    for (const TDrawnText& text : plain)
        if (text.text != "Header" && text.text != "Footer") {
            EXPECT_GE(text.y, 96) << text.text;
            EXPECT_LE(text.y + LineHeight(), 960) << text.text;
        }

    const struct { int topOffset, verticalScroll; } previews[] = {{40, 0}, {0, -300}, {40, -300}};
    for (const auto& preview : previews) {
        doc.topOffset = preview.topOffset;
        doc.verticalScroll = preview.verticalScroll;
        const std::vector<TDrawnText> printed = PrintedTexts(doc);
        EXPECT_EQ(printed.size(), plain.size()) << preview.topOffset << ", " << preview.verticalScroll;
        for (size_t i = 0; i < plain.size() && i < printed.size(); ++i)
            if (printed[i].text != plain[i].text || printed[i].y != plain[i].y) {
                ADD_FAILURE() << "after a preview at " << preview.topOffset << ", " << preview.verticalScroll
                              << " the print has " << printed[i].text << " at " << printed[i].y << " where "
                              << plain[i].text << " stands at " << plain[i].y;
                break;
            }
    }
}

TEST_F(DocPagingTest, PrintingGivesUpThePrinterDCWhateverHappens) {
    Page("H", "F", {"Body"});
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    doc.SetPrinterDC(metafile);
    doc.PrintOnPrinter();
    EXPECT_EQ(doc.printerDC, nullptr);
    EXPECT_EQ(doc.drawingDC, nullptr);
    EXPECT_EQ(doc.fontCache.Count(), 0);
}

} // namespace
