// The text element: rich-text tags and fields, word wrap, alignment, scale, lines and charts, measured on
// a memory DC and drawn into metafiles whose text records are read back.
#include <gtest/gtest.h>

#include <string>

#include "docfixture_win.h"
#include "doctext.h"

namespace {

// The page and the recorder are shared by one test's helpers, and googletest builds a new fixture
// for each test, so neither styles added to the document nor recorded runs carry over to the next.
class DocTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpLetterDocument(doc);
        page = doc.AddPage(new TDocPage("One"));
    }

    // Hangs the element in the page body, which puts it under the document. Render finds its style
    // through that link; an element that was never added is left as it is, as the last check of
    // LinesChartsAndOtherTypes shows.
    TDocText* Add(TDocText* text) {
        page->AddBody(text);
        return text;
    }

    // Measures and then draws the element in rect at scale; returns what was drawn.
    std::vector<TDrawnText> MeasureAndDraw(TDocText* text, RECT rect, int scale = 100, RECT* out = nullptr) {
        // Each pass works on its own copy of rect because Render writes its result back: bottom
        // becomes the end of the element and right the width of the widest line, no longer a
        // coordinate.
        RECT measured = rect;
        text->Render(recorder.dc(), nullptr, TRUE, &measured, scale);
        RECT drawn = rect;
        text->Render(recorder.dc(), nullptr, FALSE, &drawn, scale);
        if (out)
            *out = drawn;
        return recorder.Texts();
    }

    // Gives the width a run should have, in the font the default style uses. It measures on the
    // printer DC while the runs are drawn on the recorder's, so the comparisons hold only while
    // both have the same resolution.
    int Width(const std::string& text, int bold = 0) {
        HDC dc = doc.printerDC;
        HGDIOBJ old = SelectObject(dc, doc.fontCache.GetFont(dc, "Verdana", 8, bold, 0, 0));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // The font stays with the cache, so it is only selected out again here and not deleted.
        SelectObject(dc, old);
        return size.cx;
    }

    TReportDocument doc{"Report"};
    TDocPage* page = nullptr;
    TMetafileRecorder recorder;
};

TEST_F(DocTextTest, TagsSwitchTheRunFontsWithoutRegardToCase) {
    // The constructor fills in %d first, so the bold run is 42. The unknown tag <blink> yields no
    // run and changes no font, which leaves w plain.
    TDocText* text = Add(new TDocText("Total <b>%d</b> tons <B>x</B><I>y</i><U>z</u><blink>w", 42));
    const auto drawn = MeasureAndDraw(text, RECT{10, 20, 700, 20});
    // Fatal on purpose: the loop indexes expected by the number of drawn runs and would read past
    // its seven entries if there were more.
    ASSERT_EQ(drawn.size(), 7u);
    const struct {
        const char* text;
        int weight;
        bool italic, underline;
    } expected[] = {{"Total ", 400, false, false}, {"42", 700, false, false}, {" tons ", 400, false, false},
                    {"x", 700, false, false},      {"y", 400, true, false},   {"z", 400, false, true},
                    {"w", 400, false, false}};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].weight, expected[i].weight) << drawn[i].text;
        EXPECT_EQ(drawn[i].italic, expected[i].italic) << drawn[i].text;
        EXPECT_EQ(drawn[i].underline, expected[i].underline) << drawn[i].text;
        EXPECT_EQ(drawn[i].y, drawn[0].y);
        if (i > 0) {
            EXPECT_GT(drawn[i].x, drawn[i - 1].x);
        }
    }
    EXPECT_EQ(drawn[0].x, 10);
    // Runs follow each other without a gap, each starting where the widths before it end. The 42
    // has to be measured in bold, as its width may differ from the regular one.
    EXPECT_EQ(drawn[1].x, 10 + Width("Total "));
    EXPECT_EQ(drawn[2].x, 10 + Width("Total ") + Width("42", 1));
}

TEST_F(DocTextTest, FieldReferencesExpandAndUnknownOnesDrawNothing) {
    // The page index counts from zero, so 1 is printed as 2 by <@page>.
    doc.laidOutPage = doc.pageToDraw = 1; // drawn on the second sheet
    doc.name = "TOTSTOCK";
    TDocText* text = Add(new TDocText("Page <@page> of <@title><@Name> (<@name>)<b unclosed"));
    const auto drawn = MeasureAndDraw(text, RECT{0, 0, 700, 0});
    // AllText puts a bar after each run. Field names are matched with their case here: <@name>
    // gives TOTSTOCK while <@Name> draws nothing. A tag that is never closed swallows the rest of
    // the text.
    EXPECT_EQ(recorder.AllText(), "Page |2| of |Report| (|TOTSTOCK|)|");
    std::string plain;
    // With true, GetText drops tags and fields without expanding them, hence the two spaces where
    // the page number stood; with false it returns the source text untouched.
    EXPECT_STREQ(text->GetText(plain, true), "Page  of  ()");
    EXPECT_STREQ(text->GetText(plain, false), "Page <@page> of <@title><@Name> (<@name>)<b unclosed");
    // This element is under no document, which GetText doesn't need. Line feeds are part of the
    // text and survive the stripping.
    TDocText feeds("a<b>b</b>\n<@page>c\n");
    EXPECT_STREQ(feeds.GetText(plain, true), "ab\nc\n");
}

TEST_F(DocTextTest, WordsWrapInsideTheRectangle) {
    TDocText* text = Add(new TDocText("alpha beta-gamma delta/epsilon zeta\\eta theta iota kappa lambda"));
    RECT out;
    const auto drawn = MeasureAndDraw(text, RECT{30, 0, 150, 0}, 100, &out);
    std::string joined;
    int lines = 1;
    for (size_t i = 0; i < drawn.size(); ++i) {
        joined += drawn[i].text;
        EXPECT_LE(drawn[i].x + Width(drawn[i].text), 150) << drawn[i].text;
        // A change of y marks a new line, which must lie lower and start again at the left edge,
        // 30.
        if (i > 0 && drawn[i].y != drawn[i - 1].y) {
            EXPECT_GT(drawn[i].y, drawn[i - 1].y);
            EXPECT_EQ(drawn[i].x, 30);
            ++lines;
        }
    }
    // Nothing is lost at a break: the space at which a line ends is still drawn, so the runs
    // joined give the source again.
    EXPECT_EQ(joined, "alpha beta-gamma delta/epsilon zeta\\eta theta iota kappa lambda");
    EXPECT_GE(lines, 3);
    EXPECT_LE(out.right, 120); // the widest line, as a width
    EXPECT_GT(out.bottom, drawn.back().y);
}

TEST_F(DocTextTest, AWordWiderThanTheRectangleBreaksAtTheLastCharacterThatFits) {
    const std::string word(40, 'W');
    // The text is a printf format, so a ready-made string goes in through %s.
    TDocText* text = Add(new TDocText("%s", word.c_str()));
    const auto drawn = MeasureAndDraw(text, RECT{0, 0, 60, 0});
    ASSERT_GT(drawn.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < drawn.size(); ++i) {
        joined += drawn[i].text;
        EXPECT_LE(Width(drawn[i].text), 60);
        if (i + 1 < drawn.size()) {
            // Breaking must be greedy: a piece with one more W would pass 60. The last piece is
            // left out, since it ends only because the word does.
            EXPECT_GT(Width(drawn[i].text + "W"), 60) << "one more character would have fitted";
        }
        EXPECT_EQ(drawn[i].x, 0);
    }
    EXPECT_EQ(joined, word);
}

TEST_F(DocTextTest, TokensLongerThanAnyWorkBufferAreLaidOutWhole) {
    const std::string longRun(9000, 'a');
    const std::string longTag = "<" + std::string(9000, 't') + ">";
    const std::string longField = "<@" + std::string(9000, 'f') + ">";
    TDocText* text = Add(new TDocText("%s%s%s end", longRun.c_str(), longTag.c_str(), longField.c_str()));
    // Text keeps tags and fields in their source form: 9000 + 9002 + 9003 characters, and 4 for
    // the word at the end.
    EXPECT_EQ(text->Text().size(), longRun.size() + longTag.size() + longField.size() + 4);
    MeasureAndDraw(text, RECT{0, 0, 700, 0});
    std::string joined;
    for (const TDrawnText& piece : recorder.Texts())
        joined += piece.text;
    // The long run is wider than the rectangle and is drawn in pieces, so only the joined text can
    // be compared. The unknown tag and field add nothing to it.
    EXPECT_EQ(joined, longRun + " end");
}

TEST_F(DocTextTest, LineBreaksAndEmptyLines) {
    TDocText* once = Add(new TDocText("first<br>second"));
    TDocText* twice = Add(new TDocText("first<br><BR>second\nthird"));
    MeasureAndDraw(once, RECT{0, 0, 700, 0});
    const auto a = recorder.Texts();
    TMetafileRecorder second;
    RECT rect{0, 0, 700, 0};
    // Drawn without a measuring pass before it, and into a recorder of its own, so that the runs
    // of the two elements can be told apart.
    twice->Render(second.dc(), nullptr, FALSE, &rect, 100);
    const auto b = second.Texts();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 3u);
    // An empty line has no height: two <br> put the second word directly below the first.
    EXPECT_EQ(b[1].y - b[0].y, a[1].y - a[0].y);
    EXPECT_GT(b[1].y, b[0].y);
    // A line feed in the text moves down exactly as far as a <br> does.
    EXPECT_EQ(b[2].y - b[1].y, a[1].y - a[0].y);
    EXPECT_EQ(b[2].x, 0);
}

TEST_F(DocTextTest, EmptyTextTakesOnlyTheStyleSpaces) {
    TDocText* text = Add(new TDocText(""));
    RECT rect{5, 10, 300, 10};
    text->Render(doc.printerDC, nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.bottom, 10 + 3); // default style: 3 points after, 1 pixel per point
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(text->GetHeight(), 3);

    TDocStyle spaced("spaced");
    spaced.spaceBefore = 4;
    spaced.spaceAfter = 6;
    doc.styleTable.Add(spaced);
    text->SetName("spaced");
    // The rectangle is set again because the first call left its results in it. With the named
    // style the bottom is 10 + 4 + 6 = 20.
    rect = RECT{5, 10, 300, 10};
    text->Render(doc.printerDC, nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.bottom, 10 + 4 + 6);
}

TEST_F(DocTextTest, AlignmentAppliesWhenDrawingAfterAMeasuringPass) {
    for (int alignment : {0, static_cast<int>(DocAlignCentre), static_cast<int>(DocAlignRight)}) {
        TDocStyle style(("aligned" + std::to_string(alignment)).c_str());
        style.alignment = alignment;
        style.face = "Verdana";
        style.size = 8;
        doc.styleTable.Add(style);
        TDocText* text = Add(new TDocText("Hi there"));
        text->SetName(style.name);
        TMetafileRecorder drawn;
        RECT rect{100, 0, 500, 0};
        // Measuring comes first: it leaves the width in rect.right, and the element keeps it for
        // LineWidth as well.
        text->Render(drawn.dc(), nullptr, TRUE, &rect, 100);
        const int width = rect.right;
        EXPECT_EQ(width, Width("Hi there"));
        EXPECT_EQ(text->LineWidth(0), width);
        rect = RECT{100, 0, 500, 0};
        text->Render(drawn.dc(), nullptr, FALSE, &rect, 100);
        ASSERT_EQ(drawn.Texts().size(), 1u);
        // The rectangle is 400 wide. A line of 50 would start at 100 + 350 / 2 = 275 when centred
        // and at 450 when set to the right.
        const int expected = alignment == DocAlignCentre  ? 100 + (400 - width) / 2
                             : alignment == DocAlignRight ? 100 + 400 - width
                                                          : 100;
        EXPECT_EQ(drawn.Texts()[0].x, expected) << alignment;
    }
}

TEST_F(DocTextTest, ScaleConvertsDocumentUnitsToDeviceUnits) {
    TDocText* text = Add(new TDocText("abc"));
    RECT out;
    const auto drawn = MeasureAndDraw(text, RECT{200, 100, 800, 100}, 50, &out);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 100);
    EXPECT_EQ(drawn[0].y, 50);
    // Back in document units: the line's device height doubled, then the space after.
    TEXTMETRICA metrics{};
    HGDIOBJ old = SelectObject(doc.printerDC, doc.fontCache.GetFont(doc.printerDC, "Verdana", 8, 0, 0, 0));
    GetTextMetricsA(doc.printerDC, &metrics);
    SelectObject(doc.printerDC, old);
    // The font's height is not reduced by the scale, and the 3 is added after converting back.
    // With a height of 13 that is (50 + 13) * 2 + 3 = 129.
    EXPECT_EQ(out.bottom, (50 + metrics.tmHeight) * 100 / 50 + 3);
}

TEST_F(DocTextTest, LinesChartsAndOtherTypes) {
    TDocText* line = Add(new TDocText(""));
    line->Init(DocTextLine, "");
    line->SetSize(200, 0);
    RECT rect{10, 40, 10, 40};
    line->Render(recorder.dc(), nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.bottom, 43); // left as it was, then the space after
    rect = RECT{10, 40, 10, 40};
    line->Render(recorder.dc(), nullptr, FALSE, &rect, 100);
    EXPECT_EQ(recorder.Lines(), 1);

    // A chart without a height, in a rectangle whose bottom is above it, is half as tall as wide.
    TDocText* chart = Add(new TDocText(""));
    chart->Init(DocTextChart, "");
    ASSERT_NE(chart->Chart(), nullptr);
    chart->SetSize(300, 0);
    rect = RECT{0, 100, 0, 50};
    chart->Render(doc.printerDC, nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.right, 300);
    // Width 300 gives height 150; from the top at 100, and with the space after, the bottom is
    // 253. The 50 passed in as bottom has no effect.
    EXPECT_EQ(rect.bottom, 100 + 150 + 3);

    TDocText* other = Add(new TDocText("ignored"));
    // An unknown type draws no text and makes no chart; the bottom passed in is kept and only the
    // space after is added, 40 + 3.
    other->Init(9, "ignored");
    rect = RECT{0, 10, 100, 40};
    other->Render(doc.printerDC, nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.bottom, 43);
    EXPECT_EQ(other->Chart(), nullptr);

    // Not under a document: nothing to take a style from, nothing happens.
    TDocText detached("x");
    rect = RECT{0, 0, 100, 0};
    detached.Render(doc.printerDC, nullptr, TRUE, &rect, 100);
    EXPECT_EQ(rect.bottom, 0);
}

TEST_F(DocTextTest, NumberConstructorsAndSharedStyles) {
    TDocText* named = Add(new TDocText("x"));
    named->SetName("figures");
    // Given another element, the constructor takes over its style name, and "2" asks for two
    // decimals.
    TDocText number(named, 1234.5, "2");
    EXPECT_EQ(number.Text(), "1,234.50");
    EXPECT_EQ(number.GetName(), "figures");
    TDocText negative(-7, "");
    EXPECT_EQ(negative.Text(), "(7)");
    // The percent sign arrives as an argument and not in the format, so it is kept as text.
    TDocText percent(named, "%s", "50%");
    EXPECT_EQ(percent.Text(), "50%");
}

} // namespace
