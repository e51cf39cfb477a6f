// Charts: colours and categories, value and pie labels, the legend's rows, scaling from any data, and the
// charts that have nothing to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docchart.h"
#include "docfixture_win.h"
#include "doctext.h"

namespace {

// Each test starts with one page whose body holds a single text element turned into a chart; the
// helpers fill that chart and draw it directly, without laying out the document.
class DocChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpLetterDocument(doc);
        TDocPage* page = doc.AddPage(new TDocPage("Charts"));
        element = new TDocText("");
        // Init comes before Chart(): it gives the element its chart, and calling it again makes a
        // new one, after which the pointer must be fetched again.
        element->Init(DocTextChart, "");
        page->AddBody(element);
        chart = element->Chart();
    }

    TDocChartSeries* Series(int type, std::vector<double> values, const char* name = "series") {
        auto* series = new TDocChartSeries(type);
        series->SetName("%s", name);
        for (double v : values)
            series->AddValue(v);
        chart->AddSeries(series);
        return series;
    }

    void Categories(int count) {
        for (int i = 0; i < count; ++i)
            chart->AddCategory(("C" + std::to_string(i)).c_str());
    }

    // Measures, then draws into a metafile; returns the texts drawn.
    std::vector<std::string> DrawTexts(RECT rect = RECT{0, 0, 600, 400}) {
        TMetafileRecorder recorder;
        chart->Draw(recorder.dc(), &rect, TRUE);
        chart->Draw(recorder.dc(), &rect, FALSE);
        std::vector<std::string> texts;
        for (const TDrawnText& text : recorder.Texts())
            texts.push_back(text.text);
        lines = recorder.Lines();
        return texts;
    }

    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    TReportDocument doc{"Charts"};
    TDocText* element = nullptr;
    TDocChart* chart = nullptr;
    int lines = 0;
};

// Added colours replace the built-in ones position by position from index 0, and an index outside
// the palette gives black.
TEST_F(DocChartTest, ColoursAndCategoryLabels) {
    EXPECT_EQ(chart->GetColour(0), RGB(0xC0, 0, 0));
    EXPECT_EQ(chart->GetColour(17), RGB(0, 0x80, 0x80));
    EXPECT_EQ(chart->GetColour(18), RGB(0, 0, 0));
    EXPECT_EQ(chart->GetColour(-1), RGB(0, 0, 0));
    chart->AddColour(1, 2, 3);
    chart->AddColour(4, 5, 6);
    chart->AddColour(0x107, 8, 9); // only the low 8 bits of each component count
    EXPECT_EQ(chart->GetColour(2), RGB(7, 8, 9));
    EXPECT_EQ(chart->GetColour(3), RGB(0xC0, 0xC0, 0));

    chart->AddCategory("Barley");
    // An empty label keeps its place, so Wheat stays at index 2; an index past either end reads as
    // the same empty string.
    chart->AddCategory("");
    chart->AddCategory("Wheat");
    EXPECT_EQ(chart->GetCategoryLabel(0), "Barley");
    EXPECT_EQ(chart->GetCategoryLabel(1), "");
    EXPECT_EQ(chart->GetCategoryLabel(2), "Wheat");
    EXPECT_EQ(chart->GetCategoryLabel(3), "");
    EXPECT_EQ(chart->GetCategoryLabel(-1), "");
    Series(DocChartLine, {1});
    Series(DocChartBar, {1});
    Series(DocChartBar, {1});
    EXPECT_EQ(chart->CountBarSeries(), 2);
}

TEST_F(DocChartTest, ValueLabelsShowDecimalsOnlyForSmallRanges) {
    Categories(3);
    Series(DocChartBar, {5, 10, 15});
    // The scale starts at zero, not at the smallest value: 15 over 3 divisions gives steps of 5
    // and the labels 0, 5, 10 and 15.
    chart->divisions = 3;
    auto texts = DrawTexts();
    for (const char* label : {"0", "5", "10", "15"})
        EXPECT_TRUE(Has(texts, label)) << label;
    EXPECT_TRUE(Has(texts, "C0"));
    EXPECT_TRUE(Has(texts, "LEGEND   (Range is 5.0 to 15.0)"));
    for (const std::string& text : texts) {
        // The legend's heading gives the data's own range, 5.0 to 15.0, with decimals, so it is
        // exempt from the check.
        if (text.find("Range") == std::string::npos) {
            EXPECT_EQ(text.find('.'), std::string::npos) << text;
        }
    }

    // Changing the values in place keeps the categories and divisions; steps of 3 / 3 = 1 are
    // small enough to need a decimal.
    chart->FirstSeries()->values = {1, 2, 3};
    texts = DrawTexts();
    for (const char* label : {"0.0", "1.0", "2.0", "3.0"})
        EXPECT_TRUE(Has(texts, label)) << label;
}

TEST_F(DocChartTest, PieSharesAndLabels) {
    chart->AddCategory("Barley");
    chart->AddCategory("Wheat");
    chart->AddCategory("Oats");
    Series(DocChartPie, {1, 1, 2});
    const auto texts = DrawTexts();
    std::vector<std::string> percentages;
    for (const std::string& text : texts)
        if (text.find('%') != std::string::npos)
            percentages.push_back(text);
    // The values add up to 4, so the shares are 1/4, 1/4 and 2/4. Comparing the whole list also
    // checks their order and that the measuring pass writes none of them.
    EXPECT_EQ(percentages, (std::vector<std::string>{"25.0%", "25.0%", "50.0%"}));
    EXPECT_TRUE(Has(texts, "LEGEND"));
    EXPECT_TRUE(Has(texts, "Oats"));
}

// The legend's box fills the band kept for it under the category labels; a box raised by its rows'
// height would paint its white over the labels.
TEST_F(DocChartTest, TheLegendSitsInItsBandBelowTheCategoryLabels) {
    Categories(3);
    Series(DocChartBar, {5, 10, 15}, "Barley");
    const RECT rect{0, 0, 600, 400};
    TMetafileRecorder recorder;
    // Draw takes a pointer to its rectangle, so it gets a copy and the expected positions are
    // worked out from the untouched one.
    RECT again = rect;
    chart->Draw(recorder.dc(), &again, TRUE);
    chart->Draw(recorder.dc(), &again, FALSE);
    int labelY = -1, headingY = -1;
    for (const TDrawnText& text : recorder.Texts()) {
        if (text.text == "C0")
            labelY = text.y;
        if (text.text.rfind("LEGEND", 0) == 0)
            headingY = text.y;
    }
    ASSERT_GE(labelY, 0);
    ASSERT_GE(headingY, 0);
    // The bands are stacked from the bottom up: the legend takes the last legendBand pixels and
    // the labels the labelBand pixels above it. Both are read after the measuring pass, which sets
    // them.
    const int boxTop = rect.bottom - chart->legendBand;
    // Five points at 96 pixels per inch are 480 / 72 = 6 pixels, the fraction dropped.
    EXPECT_EQ(headingY, boxTop + 96 * 5 / 72) << "the heading 5 points inside the box's top";
    EXPECT_EQ(labelY, boxTop - chart->labelBand) << "the labels' band ends where the legend's begins";
}

TEST_F(DocChartTest, LegendWrapsIntoRowsAndGrowsByATextHeightEach) {
    Categories(2);
    Series(DocChartBar, {1, 2}, "First series of grain");
    RECT rect{0, 0, 500, 300};
    chart->Draw(doc.printerDC, &rect, TRUE);
    const int oneRow = chart->legendBand;
    TEXTMETRICA metrics{};
    HGDIOBJ old =
        SelectObject(doc.printerDC, doc.fontCache.GetFont(doc.printerDC, "MS Sans Serif", 6, 0, 0, 0));
    GetTextMetricsA(doc.printerDC, &metrics);
    SelectObject(doc.printerDC, old);
    // With one series the band is two text heights plus 1056 / 72 = 14 pixels of fixed space.
    EXPECT_EQ(oneRow, 2 * metrics.tmHeight + 96 * 11 / 72);
    for (int i = 0; i < 7; ++i)
        Series(DocChartLine, {1, 2}, "Another series of grain");
    chart->Draw(doc.printerDC, &rect, TRUE);
    EXPECT_GT(chart->legendBand, oneRow);
    // The fixed space does not grow with the rows, so the difference is a whole number of text
    // heights.
    EXPECT_EQ((chart->legendBand - oneRow) % metrics.tmHeight, 0);
    EXPECT_GT(chart->labelBand, 0);
}

TEST_F(DocChartTest, ScalesFromAnyDataAndStaysInItsRectangle) {
    // Negative values are labelled in parentheses. The steps are 20 / 4 = 5, 70000 / 2 = 35000
    // and, for data on both sides of zero, 100000 / 10 = 10000.
    const struct {
        std::vector<double> values;
        int divisions;
        std::vector<const char*> labels;
    } cases[] = {
        {{-5, -10, -20}, 4, {"0", "(5)", "(10)", "(20)"}},
        {{40000, 50000, 70000}, 2, {"0", "35000", "70000"}},
        {{-30000, 70000}, 10, {"0", "10000", "70000", "(10000)", "(30000)"}},
    };
    for (const auto& c : cases) {
        element->Init(DocTextChart, ""); // a fresh chart per case
        chart = element->Chart();
        Categories(static_cast<int>(c.values.size()));
        Series(DocChartBar, c.values);
        chart->divisions = c.divisions;
        const auto texts = DrawTexts();
        for (const char* label : c.labels)
            EXPECT_TRUE(Has(texts, label)) << label << " for " << c.values[0];

        // The canvas is 50 pixels larger than the chart on each side, so bars drawn outside the
        // rectangle land on pixels that can be counted.
        TBitmapCanvas canvas(700, 500);
        RECT rect{50, 50, 650, 450};
        chart->Draw(canvas.dc(), &rect, TRUE);
        chart->Draw(canvas.dc(), &rect, FALSE);
        const COLORREF bar = chart->GetColour(0);
        EXPECT_GT(canvas.PixelsOf(bar, rect), 500) << c.values[0];
        EXPECT_EQ(canvas.PixelsOf(bar, RECT{0, 0, 700, 50}) + canvas.PixelsOf(bar, RECT{0, 450, 700, 500}),
                  0);
    }
}

// The bars as drawn, read back from the metafile: the series of a slot share it, each one bar width
// further left than the series drawn before it and as much narrower on the right, so that the first drawn
// series stands rightmost and every one keeps a strip of its own; all stand on the zero line at their
// value's height.
TEST_F(DocChartTest, BarsTakeTheirPlacesInEachSlotByTheBarCountdown) {
    const struct {
        const char* what;
        std::vector<int> types;
        std::vector<std::vector<double>> values;
    } cases[] = {
        {"one bar series", {DocChartBar}, {{10, 20, 30}}},
        {"two bar series",
         {DocChartBar, DocChartBar},
         {{120, 95, 140, 80, 110, 130}, {100, 105, 120, 95, 90, 125}}},
        {"bars around a line", {DocChartBar, DocChartLine, DocChartBar}, {{4, 8}, {5, 6}, {8, 2}}},
        {"three bar series",
         {DocChartBar, DocChartBar, DocChartBar},
         {{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 2, 2}}},
    };
    const RECT rect{10, 20, 710, 420};
    // Points to pixels with the fraction dropped, so X(30) is 40 and X(60) is 80.
    const auto X = [](int points) { return 96 * points / 72; };
    for (const auto& c : cases) {
        element->Init(DocTextChart, "");
        chart = element->Chart();
        size_t count = 0;
        double largest = 0;
        for (size_t k = 0; k < c.types.size(); ++k) {
            Series(c.types[k], c.values[k], ("series " + std::to_string(k)).c_str());
            count = std::max(count, c.values[k].size());
            for (double v : c.values[k])
                largest = std::max(largest, v);
        }
        Categories(static_cast<int>(count));
        TMetafileRecorder recorder;
        RECT area = rect;
        chart->Draw(recorder.dc(), &area, TRUE);
        chart->Draw(recorder.dc(), &area, FALSE);

        // The geometry worked out afresh from the chart's rectangle and its measured bands.
        const int plotLeft = rect.left, plotTop = rect.top;
        const int plotBottom = rect.bottom - chart->legendBand - chart->labelBand;
        const int n = static_cast<int>(count);
        const int w = (rect.right - plotLeft) - X(60);
        // Six values in a plot 700 - 80 = 620 wide: 620 / 6 = 103 per slot, a gap of 10, a bar
        // width of 206 / 10 = 20, a step of 630 / 6 = 105 and a first slot at 10 + 40 + 10 = 60.
        // The integer divisions must stay in this order, as the result is compared to the pixel.
        const int slotGap = std::max(2, w / n / 10);
        const int barWidth = (w / n) * 2 / 10;
        const int xStep = (w + slotGap) / n;
        const int x0 = plotLeft + X(30) + slotGap;
        // The zero line lies 40 pixels above the plot's bottom; the scale leaves 80 of the height
        // unused, so the largest value ends 40 pixels below the top.
        const int zeroY = plotTop + (plotBottom - plotTop - X(30));
        const double valueScale = ((plotBottom - plotTop) - X(60)) / largest;
        const int bars = chart->CountBarSeries();
        std::vector<TDrawnFill> expected;
        // Counts down only over the bar series, so a line between two bars takes no place in the
        // slot.
        int countdown = bars;
        for (size_t k = 0; k < c.types.size(); ++k) {
            if (c.types[k] != DocChartBar)
                continue;
            for (int i = 0; i < static_cast<int>(c.values[k].size()); ++i) {
                // With two series and six values the first has countdown 2 and spans 60 + 20 = 80
                // to 60 + 105 - 10 = 155 in slot 0; the second has countdown 1 and spans 60 to 155
                // - 20 = 135.
                const RECT bar{x0 + i * xStep + (countdown - 1) * barWidth,
                               zeroY - static_cast<int>(c.values[k][i] * valueScale),
                               x0 + (i + 1) * xStep - slotGap - (bars - countdown) * barWidth, zeroY};
                // The colour goes by the series' index among all series: in the case with a line
                // the bars have colours 0 and 2.
                expected.push_back(TDrawnFill{bar, chart->GetColour(static_cast<int>(k))});
            }
            --countdown;
        }

        std::vector<TDrawnFill> drawn;
        for (const TDrawnFill& fill : recorder.Fills()) {
            bool barColour = false;
            for (size_t k = 0; k < c.types.size(); ++k)
                barColour = barColour || (c.types[k] == DocChartBar && fill.colour == chart->GetColour(k));
            // The legend's swatches lie below the plot; the line's point marks are no bar colour.
            if (barColour && fill.rect.bottom <= plotBottom)
                drawn.push_back(fill);
        }
        // Stops the test on a different count, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(drawn.size(), expected.size()) << c.what;
        for (size_t j = 0; j < drawn.size(); ++j) {
            const RECT& a = drawn[j].rect;
            const RECT& e = expected[j].rect;
            EXPECT_TRUE(a.left == e.left && a.top == e.top && a.right == e.right && a.bottom == e.bottom)
                << c.what << ", bar " << j << ": drawn (" << a.left << "," << a.top << ")-(" << a.right << ","
                << a.bottom << "), expected (" << e.left << "," << e.top << ")-(" << e.right << ","
                << e.bottom << ")";
            EXPECT_EQ(drawn[j].colour, expected[j].colour) << c.what << ", bar " << j;
        }
    }
}

// Charts without a usable scale must leave out texts, lines and legend and still draw their frame.
TEST_F(DocChartTest, NothingToScaleDrawsAnEmptyChart) {
    const struct {
        const char* what;
        int type;
        std::vector<double> values;
        int fixedScale;
    } cases[] = {
        {"no values", DocChartBar, {}, 0},
        {"all zero", DocChartBar, {0, 0, 0}, 0},
        {"fixed range of 0", DocChartLine, {3, 4}, 1},
        {"pie adding up to 0", DocChartPie, {0, 0}, 0},
        {"pie of fractions", DocChartPie, {0.2, 0.4}, 0},
        {"empty pie", DocChartPie, {}, 0},
    };
    {
        const auto texts = DrawTexts();
        EXPECT_TRUE(texts.empty()) << "no series";
    }
    for (const auto& c : cases) {
        element->Init(DocTextChart, "");
        chart = element->Chart();
        Series(c.type, c.values);
        chart->fixedScale = c.fixedScale;
        // Equal limits leave no range to divide by; they are set in every case, but only the line
        // case turns the fixed scale on.
        chart->fixedMaximum = chart->fixedMinimum = 5;
        const auto texts = DrawTexts();
        EXPECT_TRUE(texts.empty()) << c.what;
        EXPECT_EQ(lines, 0) << c.what;
        EXPECT_EQ(chart->legendBand, 0) << c.what;

        TBitmapCanvas canvas(300, 200);
        RECT rect{10, 10, 290, 190};
        chart->Draw(canvas.dc(), &rect, FALSE);
        EXPECT_EQ(canvas.Pixel(150, 100), RGB(255, 255, 255)) << c.what;
        // The frame runs along the rectangle's left edge at x = 10; as no line is counted above,
        // it is not drawn with line-to records.
        EXPECT_EQ(canvas.Pixel(10, 100), RGB(0, 0, 0)) << c.what << ": the frame";
    }
}

} // namespace
