// Tables: cells and their sizes, the column layout, and painting with backgrounds, frames, alignment,
// scale and the right edge.
#include <gtest/gtest.h>

#include <string>

#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"

namespace {

// Checks table layout and painting by exact numbers on a letter document with one page. Tables are
// put on that page so that they can reach the document and its styles, then get their rows, and
// only then are laid out or rendered. The layout tests use cells of a known content width and read
// the column widths back; the paint tests draw into a metafile or bitmap and check text positions
// and pixels. Many expected values rest on the default padding and spacing, so changing those
// defaults breaks them.
class DocTableTest : public ::testing::Test {
protected:
    // The framework makes a new fixture object for each test, so styles and tables added by one
    // test do not reach the next.
    void SetUp() override {
        SetUpLetterDocument(doc);
        page = doc.AddPage(new TDocPage("Tables"));
    }

    // A cell whose content measures exactly `width` wide (an empty chart of that width).
    static TDocCell* Sized(int width) {
        auto* box = new TDocText("");
        box->Init(DocTextChart, "");
        box->SetSize(width, 10);
        return new TDocCell(box);
    }

    // The row belongs to no table until the caller passes it to AddRow or AddHeadingRow.
    static TDocRow* Row(std::initializer_list<TDocCell*> cells) {
        auto* row = new TDocRow;
        for (TDocCell* cell : cells)
            row->AddCell(cell);
        return row;
    }

    TDocTable* Table(int width = 0, int border = 1) {
        auto* table = new TDocTable(width, border);
        page->AddBody(table);
        return table;
    }

    HDC dc() const { return doc.printerDC; }

    TReportDocument doc{"Tables"};
    TDocPage* page = nullptr;
};

TEST_F(DocTableTest, TargetWidthFromTheTablesWidth) {
    const struct {
        // Widths up to 100 are a percentage of the 1000 available, so 50 gives 500. Larger ones
        // are taken as they are, so 150 stays 150, but are capped at the space available, so 1500
        // gives 1000. Zero asks for the whole width.
        int width, target;
    } cases[] = {{50, 500}, {100, 1000}, {150, 150}, {1500, 1000}, {0, 1000}};
    for (const auto& c : cases) {
        TDocTable* table = Table(c.width);
        table->AddRow(Row({Sized(10)}));
        table->Layout(dc(), 100, 1000);
        EXPECT_EQ(table->TotalWidth(), c.target) << c.width;
        EXPECT_EQ(table->LayoutDC(), dc());
        EXPECT_EQ(table->LayoutScale(), 100);
    }
}

TEST_F(DocTableTest, ColumnsWidenInStepsOfFiveAndNarrowToTheTarget) {
    TDocTable* wide = Table(500);
    wide->AddRow(Row({Sized(101), Sized(100)}));
    wide->Layout(dc(), 100, 1000);
    // The total counts 20 for each column on top of its width: 230 + 230 + 2 * 20 = 500.
    EXPECT_EQ(wide->ColumnWidth(0), 230);
    EXPECT_EQ(wide->ColumnWidth(1), 230);
    EXPECT_EQ(wide->TotalWidth(), 500);

    // Narrowing reaches its target: each free column gives up its share of what is still too much.
    TDocTable* narrow = Table(400);
    narrow->AddRow(Row({Sized(300), Sized(300)}));
    narrow->Layout(dc(), 100, 1000);
    // Measured, the table is 300 + 300 + 40 = 640 wide, 240 too much for its target of 400, so
    // each column gives up 120.
    EXPECT_EQ(narrow->ColumnWidth(0), 180);
    EXPECT_EQ(narrow->ColumnWidth(1), 180);
    EXPECT_EQ(narrow->TotalWidth(), 400);

    // ... or stops where the free columns have nothing left to give.
    TDocTable* fixedWide = Table(200);
    TDocCell* fixedCell = Sized(10);
    fixedCell->SetFixedWidth(225); // 300 pixels at 96 per inch
    fixedWide->AddRow(Row({fixedCell, Sized(300), Sized(50)}));
    fixedWide->Layout(dc(), 100, 1000);
    EXPECT_EQ(fixedWide->FixedColumnCount(), 1);
    // The fixed column alone is wider than the target of 200, so the two free ones shrink to zero
    // and stop there, never going negative.
    EXPECT_EQ(fixedWide->ColumnWidth(0), 300);
    EXPECT_EQ(fixedWide->ColumnWidth(1), 0);
    EXPECT_EQ(fixedWide->ColumnWidth(2), 0);

    // Every column fixed: the widths stay as measured.
    TDocTable* allFixed = Table(1000);
    TDocCell* a = Sized(10);
    a->SetFixedWidth(75);
    allFixed->AddRow(Row({a}));
    allFixed->Layout(dc(), 100, 1000);
    // 75 points are 100 pixels, plus 20 for the column. The target of 1000 is not reached because
    // no free column can take up the rest.
    EXPECT_EQ(allFixed->TotalWidth(), 120);
}

TEST_F(DocTableTest, HeadingRowsDecideTheColumnsAndSpansClaimTheirColumns) {
    TDocTable* table = Table(0);
    table->AddHeadingRow(Row({Sized(50), Sized(50), Sized(50)}));
    TDocCell* fourth = Sized(80);
    table->AddRow(Row({Sized(10), Sized(10), Sized(10), fourth}));
    EXPECT_EQ(table->ColumnCount(), 3);
    table->Layout(dc(), 100, 600);
    // The heading has three cells, so a fourth cell in a body row has no column and ends up with
    // no width.
    EXPECT_EQ(table->ColumnWidth(3), 0);
    EXPECT_EQ(fourth->Width(), 0);
    EXPECT_EQ(table->TotalWidth(), 600);

    TDocTable* spanning = Table(0);
    TDocCell* wide = Sized(300);
    wide->SetSpan(2);
    spanning->AddRow(Row({wide}));
    spanning->AddRow(Row({Sized(100), Sized(100)}));
    EXPECT_EQ(spanning->ColumnCount(), 2);
    spanning->Layout(dc(), 100, 460);
    // The spanning cell's 300 counts towards its first column, which makes 300 + 100 + 40 = 440.
    // The 20 left up to 460 are shared, 10 to each column, and the cell then covers 310 + 110 =
    // 420.
    EXPECT_EQ(spanning->ColumnWidth(0), 310);
    EXPECT_EQ(spanning->ColumnWidth(1), 110);
    EXPECT_EQ(wide->Width(), 420);

    TDocTable* sparse = Table(0);
    sparse->SetColumnWidth(0, 40, 1);
    // Setting column 3 first fills the gap with columns 1 and 2 at zero width. They still count
    // towards the total, hence four times 20 below, while an index past the end just reads as
    // zero.
    sparse->SetColumnWidth(3, 50, 0);
    EXPECT_EQ(sparse->ColumnWidth(0), 40);
    EXPECT_EQ(sparse->ColumnWidth(1), 0);
    EXPECT_EQ(sparse->ColumnWidth(2), 0);
    EXPECT_EQ(sparse->ColumnWidth(3), 50);
    EXPECT_EQ(sparse->ColumnWidth(4), 0);
    EXPECT_EQ(sparse->TotalWidth(), 40 + 50 + 4 * 20);
    EXPECT_EQ(sparse->FixedColumnCount(), 1);
    EXPECT_EQ(Table(0)->ColumnCount(), 0);
}

TEST_F(DocTableTest, CellSizesTextsAndContents) {
    TDocTable* table = Table(0);
    auto* row = table->AddRow(new TDocRow);
    TDocCell* fixed = row->AddCell(new TDocCell("x"), 17);
    EXPECT_EQ(row->RequestedHeight(), 17);
    fixed->SetFixedWidth(36);
    EXPECT_EQ(fixed->GetWidth(dc(), 100, TRUE), 48); // 36 points at 96 per inch

    TDocCell* text = row->AddCell(new TDocCell("%s wide", "a little"));
    const int natural = text->GetWidth(dc(), 100, TRUE);
    EXPECT_GT(natural, 0);
    {
        // Measuring the width remembers the text's height without the table's padding.
        RECT line{0, 0, GetDeviceCaps(dc(), HORZRES), 0};
        static_cast<TDocText*>(text->Contents().Head()->Value())->Render(dc(), nullptr, TRUE, &line, 100);
        // With no padding the next check could not tell a height that includes it from one that
        // does not.
        ASSERT_GT(table->cellPadding, 0);
        EXPECT_EQ(text->GetHeight(dc(), 100, FALSE), line.bottom);
    }
    text->SetWidth(500);
    EXPECT_EQ(text->GetWidth(dc(), 100, TRUE), 500); // a width only grows
    EXPECT_EQ(text->GetWidth(dc(), 100, FALSE), 500);
    // TRUE measures again, now at the width of 500 and with the padding added; the row's FALSE
    // call below returns this height without measuring.
    const int height = text->GetHeight(dc(), 100, TRUE);
    RECT measured{0, 0, 500, 0};
    static_cast<TDocText*>(text->Contents().Head()->Value())->Render(dc(), nullptr, TRUE, &measured, 100);
    EXPECT_EQ(height, measured.bottom + table->cellPadding);
    EXPECT_EQ(row->GetHeight(dc(), 100, FALSE), height);
    // A negative index gives the first cell, while one past the end gives null, or zero when a
    // width is asked for.
    EXPECT_EQ(row->GetCell(-5), fixed);
    EXPECT_EQ(row->GetCell(2), nullptr);
    EXPECT_EQ(row->GetCellWidth(dc(), 1, 100, FALSE), 500);
    EXPECT_EQ(row->GetCellWidth(dc(), 7, 100, FALSE), 0);

    TDocCell* both = row->AddCell(new TDocCell("A"));
    both->AddContent(new TDocText("<b>B</b>"));
    std::string out;
    // Content added later comes first, and the pieces are joined by a line break. Passing true
    // strips the tags. The string is replaced on each call, not appended to.
    EXPECT_STREQ(both->GetText(out, false), "<b>B</b>\nA");
    EXPECT_STREQ(both->GetText(out, true), "B\nA");

    TDocCell* percent = row->AddCell(new TDocCell("%s", "50% of 100%d"));
    // The argument's own percent signs must come through untouched, so the finished text must not
    // be used as a format again.
    EXPECT_STREQ(percent->GetText(out, false), "50% of 100%d");

    // Content that is not a text element measures zero and gives no text.
    TDocCell* other = row->AddCell(new TDocCell(new TDocItem));
    EXPECT_EQ(other->GetWidth(dc(), 100, TRUE), 0);
    EXPECT_EQ(other->GetHeight(dc(), 100, TRUE), 0);
    EXPECT_STREQ(other->GetText(out, true), "");

    TDocItem styled;
    styled.SetName("figures");
    TDocCell number(&styled, 1234.5, "2");
    EXPECT_EQ(number.GetName(), "figures");
    EXPECT_STREQ(number.GetText(out, false), "1,234.50");
}

class DocTablePaintTest : public DocTableTest {
protected:
    // A table of fixed-width cells holding one-letter texts.
    TDocTable* LetterTable(int cellPoints, std::initializer_list<const char*> letters, int border = 1) {
        TDocTable* table = Table(0, border);
        auto* row = new TDocRow;
        for (const char* letter : letters)
            row->AddCell(new TDocCell(letter))->SetFixedWidth(cellPoints);
        table->AddRow(row);
        return table;
    }
};

TEST_F(DocTablePaintTest, AnEmptyTableTakesOnlyItsStyleSpaces) {
    TDocTable* table = Table(0);
    RECT box{0, 100, 600, 100};
    table->Render(dc(), nullptr, TRUE, &box, 100);
    // The default style's space after is 3 points, which is 4 pixels at 96 per inch, so the bottom
    // moves from 100 to 104.
    EXPECT_EQ(box.bottom, 100 + 3 * 96 / 72);
}

TEST_F(DocTablePaintTest, AlignmentMovesTheRows) {
    TDocStyle centred("centred");
    centred.alignment = DocAlignCentre;
    doc.styleTable.Add(centred);
    TDocStyle right("right");
    right.alignment = DocAlignRight;
    doc.styleTable.Add(right);
    const struct {
        const char* style;
        // The rows take 600 of the 1000 available, leaving 400: centring moves them by half of it,
        // right alignment by all of it. The extra 20 is the first cell's padding.
        int firstX;
    } cases[] = {{"", 20}, {"centred", 200 + 20}, {"right", 400 + 20}};
    for (const auto& c : cases) {
        TDocTable* table = LetterTable(180, {"a", "b"}); // 240, twice the padding and the spacing, twice: 600
        table->SetName(c.style);
        TMetafileRecorder recorder;
        RECT box{0, 0, 1000, 0};
        table->Render(recorder.dc(), nullptr, FALSE, &box, 100);
        ASSERT_EQ(recorder.Texts().size(), 2u) << c.style;
        EXPECT_EQ(recorder.Texts()[0].x, c.firstX) << c.style;
        // A cell takes its column's width, its padding on both sides and the spacing after it.
        EXPECT_EQ(recorder.Texts()[1].x, c.firstX + 240 + 2 * 20 + 20) << c.style;
    }
}

TEST_F(DocTablePaintTest, CellsStartingBeyondTheRightEdgeAreLeftOut) {
    TDocTable* table = LetterTable(150, {"a", "b", "c"}); // each 200 wide: texts at 20, 280, 540
    TMetafileRecorder recorder;
    // The third cell would start at 2 * 260 = 520, exactly on the right edge, and that already
    // counts as beyond it.
    RECT box{0, 0, 520, 0};
    table->Render(recorder.dc(), nullptr, FALSE, &box, 100);
    EXPECT_EQ(recorder.AllText(), "a|b|");
}

TEST_F(DocTablePaintTest, BackgroundsIncludingBlackAndFramesOfTheBorderWidth) {
    const struct {
        COLORREF fill;
        int border;
    } cases[] = {{RGB(0, 0, 0), 0}, {RGB(0xEE, 0xEE, 0xEE), 1}, {RGB(0xC0, 0, 0), 3}};
    for (const auto& c : cases) {
        TDocStyle filled("filled");
        filled.SetBackground(c.fill);
        // Each pass adds another style called "filled"; the latest one shadows the earlier ones,
        // so the cell gets this pass's colour.
        doc.styleTable.Add(filled);
        TDocTable* table = Table(0, c.border);
        TDocCell* cell = new TDocCell(new TDocText(""), 120, 60); // 160 x 80 pixels
        cell->SetName("filled");
        table->AddRow(Row({cell}));
        TBitmapCanvas canvas(400, 300);
        RECT box{100, 100, 400, 100};
        table->Render(canvas.dc(), nullptr, FALSE, &box, 50);
        // The cell (100, 100)-(300, 200) in document units is (50, 50)-(150, 100) on the device.
        const RECT inside{52, 52, 148, 98};
        EXPECT_EQ(canvas.PixelsOf(c.fill, inside), 96 * 46) << c.border;
        EXPECT_EQ(canvas.Pixel(45, 75), RGB(255, 255, 255)) << c.border;
        EXPECT_EQ(canvas.Pixel(155, 75), RGB(255, 255, 255)) << c.border;
        // Frames: none at border 0; else black lines whose width, in device pixels, ignores the scale.
        const RECT leftEdge{44, 60, 50, 90};
        if (c.border == 0) {
            EXPECT_EQ(canvas.DarkPixels(leftEdge), 0);
        } else {
            EXPECT_EQ(canvas.PixelsOf(RGB(0, 0, 0), RECT{50, 60, 51, 90}), 30) << c.border;
            // A line of width 1 stays on column 50, while one of width 3 also spreads to the left
            // of it.
            EXPECT_EQ(canvas.DarkPixels(leftEdge) > 0, c.border > 1) << c.border;
        }
    }
}

TEST_F(DocTablePaintTest, AHeadingThatWrapsInItsColumnGetsItsWholeHeight) {
    TDocTable* table = Table(101, 1); // one column of 81: the heading takes several lines
    auto* heading = new TDocRow;
    heading->AddCell(new TDocCell("Raw material quantity on hand at the end of the month"));
    table->AddHeadingRow(heading);
    table->AddRow(Row({new TDocCell("Barley")}));
    TMetafileRecorder recorder;
    RECT box{0, 0, 800, 0};
    table->Render(recorder.dc(), nullptr, FALSE, &box, 100);
    const auto& texts = recorder.Texts();
    // Stops here if there are too few texts, as the lines below index the third and the last but
    // one.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back().text, "Barley");
    EXPECT_GT(texts[texts.size() - 2].y, texts[0].y) << "the heading wraps";
    EXPECT_GE(texts.size(), 8u);
    // Below the heading's last line come its padding, the cell's padding and the spacing, then the body
    // row's own padding.
    const int lineHeight = texts[2].y - texts[0].y;
    EXPECT_GE(texts.back().y,
              texts[texts.size() - 2].y + lineHeight + 2 * table->cellPadding + table->cellSpacing)
        << "the body row starts below the heading";
}

TEST_F(DocTablePaintTest, MeasuringDrawsNothingButStillBreaksSheets) {
    TDocTable* table = Table(0);
    table->AddHeadingRow(Row({new TDocCell("Item")}));
    for (int i = 0; i < 80; ++i)
        table->AddRow(Row({new TDocCell("row %d", i)}));
    TMetafileRecorder recorder;
    // Set before rendering so that the table is laid out as body content, whose rows may carry on
    // to further sheets.
    doc.inBody = 1;
    RECT box = doc.body;
    table->Render(recorder.dc(), nullptr, TRUE, &box, 100);
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_GE(doc.laidOutPage, 1);
    EXPECT_EQ(box.top, doc.body.top); // the table ends on a later sheet
}

} // namespace
