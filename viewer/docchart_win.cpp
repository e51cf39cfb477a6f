/*
 * Lays out and paints a bar, line or pie chart with GDI. TDocChart keeps the series list, the
 * colours and the category text, and Draw hands them to a temporary TChartPainter that works out a
 * scale and paints with it. A measuring Draw paints nothing but stores the heights of the category
 * labels and the legend in the chart. The painting Draw takes those heights off the rectangle, so
 * a measuring pass with the same rectangle and resolution has to come first. Inside the painter,
 * Scale must succeed before grid, bars, lines or labels run, because they share its pixel factors.
 */
#include "docchart.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "doctext.h"
#include "document.h"
#include "gdiscope_win.h"

namespace {

// GetColour repeats the size 18 as a literal, so both have to change together.
const COLORREF Palette[18] = {
    RGB(0xC0, 0, 0),    RGB(0, 0xC0, 0),    RGB(0, 0, 0xC0),    RGB(0xC0, 0xC0, 0), RGB(0xC0, 0, 0xC0),
    RGB(0, 0xC0, 0xC0), RGB(0x40, 0, 0),    RGB(0, 0x40, 0),    RGB(0, 0, 0x40),    RGB(0x40, 0x40, 0),
    RGB(0x40, 0, 0x40), RGB(0, 0x40, 0x40), RGB(0x80, 0, 0),    RGB(0, 0x80, 0),    RGB(0, 0, 0x80),
    RGB(0x80, 0x80, 0), RGB(0x80, 0, 0x80), RGB(0, 0x80, 0x80),
};

// Grid and label loops stop here even if the arithmetic would go on (a step too small to see).
constexpr int MaxSteps = 1000;

} // namespace

void TDocChartSeries::SetName(const char* format, ...) {
    va_list args;
    va_start(args, format);
    name = FormatDocText(format, args);
    va_end(args);
}

// The chart owns its series, so they must come from new. The next pointer is read before the node
// that holds it is deleted.
TDocChart::~TDocChart() {
    while (series_) {
        TDocChartSeries* next = series_->next;
        delete series_;
        series_ = next;
    }
}

// Resets settings and measured heights only; series and custom colours already added stay.
void TDocChart::Init(TDocItem* document) {
    document_ = document;
    divisions = 0;
    fixedMaximum = fixedMinimum = 0;
    fixedScale = 0;
    legend = 1;
    caption.clear();
    fontFace = "MS Sans Serif";
    fontSize = 6;
    verticalGrid = 1;
    categories.clear();
    gridHeight = plotHeight = labelBand = legendBand = 0;
}

// Appends at the end and takes ownership. List order matters later: it picks the colour, the
// legend place and the bar offset. Adding a series twice would close the list into a ring, and the
// loops over it would not end.
void TDocChart::AddSeries(TDocChartSeries* series) {
    if (!series)
        return;
    TDocChartSeries** end = &series_;
    while (*end)
        end = &(*end)->next;
    *end = series;
}

void TDocChart::AddColour(int red, int green, int blue) {
    customColours_.push_back(RGB(red & 0xFF, green & 0xFF, blue & 0xFF));
}

// Custom colours replace the palette from the front without shifting it: with three custom
// colours, index 3 gives Palette[3], not Palette[0]. Negative indexes and those past both tables
// give 0, which is black.
COLORREF TDocChart::GetColour(int index) const {
    if (index < 0)
        return 0;
    if (index < static_cast<int>(customColours_.size()))
        return customColours_[index];
    return index < 18 ? Palette[index] : 0;
}

// Each label ends with a newline, which is what GetCategoryLabel counts, so a newline inside the
// text would make two categories. A null text still adds an empty label and so keeps later labels
// at their index.
void TDocChart::AddCategory(const char* text) {
    categories += text ? text : "";
    categories += '\n';
}

// Skips `index` newlines and returns the text up to the next one. In "Jan\nFeb\nMar\n", index 2
// moves start from 0 to 4 to 8 and gives "Mar"; index 3 reaches 12, the size, and gives an empty
// string. Series may therefore hold more values than there are labels.
std::string TDocChart::GetCategoryLabel(int index) const {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t end = categories.find('\n', start);
        if (end == std::string::npos)
            return std::string();
        start = end + 1;
    }
    if (index < 0 || start >= categories.size())
        return std::string();
    const size_t end = categories.find('\n', start);
    return categories.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int TDocChart::CountBarSeries() const {
    int count = 0;
    for (const TDocChartSeries* s = series_; s; s = s->next)
        count += s->type == DocChartBar;
    return count;
}

// One drawing of a chart: the scale worked out from the data and the steps that paint with it.
class TChartPainter {
public:
    // The resolution is read from the DC, so distances given in points keep their physical size on
    // screen and printer.
    TChartPainter(TDocChart& chart, HDC dc, const RECT& rect, BOOL measureOnly)
        : chart_(chart), dc_(dc), rect_(rect), measure_(measureOnly), dpiX_(GetDeviceCaps(dc, LOGPIXELSX)),
          dpiY_(GetDeviceCaps(dc, LOGPIXELSY)) {}

    void Draw() {
        RECT plot = rect_;
        plot.bottom -= chart_.legendBand + chart_.labelBand;
        // Of the 60 points left out of the grid height, 30 lie above the grid and 30 below. At 96
        // dpi a plot 500 pixels high gives a plotHeight of 460 and a gridHeight of 420.
        chart_.plotHeight = plot.bottom - plot.top - Y(30);
        chart_.gridHeight = plot.bottom - plot.top - Y(60);
        if (!measure_)
            FillRect(dc_, &rect_, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // Selected before anything is measured, since the text heights and widths depend on it.
        TSelectScope font(dc_, ChartFont());
        // The first series alone decides between a pie and a chart with axes. The pie total is
        // checked first because Pie divides by it.
        TDocChartSeries* first = chart_.series_;
        if (first && first->type == DocChartPie) {
            if (!measure_ && PieTotal(*first) > 0) {
                Pie(*first);
                PieLegend(rect_.left + X(40), rect_.top + Y(30), *first);
            }
        } else if (Scale(plot)) {
            if (!measure_) {
                GridAndAxes(plot);
                // The index counts every series, whatever its type, so that a series gets the same
                // colour here as its swatch in Legend. Bars go first so that lines stay visible on
                // top of them.
                int index = 0;
                for (TDocChartSeries* s = first; s; s = s->next, ++index)
                    if (s->type == DocChartBar)
                        Bars(plot, *s, index);
                index = 0;
                for (TDocChartSeries* s = first; s; s = s->next, ++index)
                    if (s->type == DocChartLine)
                        Line(*s, index);
                ValueLabels(plot);
            }
            CategoryLabels();
            if (chart_.legend)
                Legend(rect_.left + X(40), rect_.bottom - chart_.legendBand, rect_.right - X(40));
        } else {
            // With nothing to scale, no space is reserved; the frame below is still drawn.
            chart_.labelBand = chart_.legendBand = 0;
        }
        if (!measure_) {
            // The hollow brush keeps Rectangle from painting over the finished chart.
            TSelectScope brush(dc_, GetStockObject(HOLLOW_BRUSH));
            Rectangle(dc_, rect_.left, rect_.top, rect_.right, rect_.bottom);
        }
    }

private:
    // Points to device pixels, multiplied before dividing to keep precision: at 96 dpi, 30 points
    // are 40 pixels.
    int X(int points) const { return dpiX_ * points / 72; }
    int Y(int points) const { return dpiY_ * points / 72; }

    // The kind check is what makes the cast valid. The handle belongs to the document's font
    // cache, so it is selected without the `true` that is passed for pens and brushes created on
    // the spot.
    HFONT ChartFont() const {
        TReportDocument* doc = chart_.document_ && chart_.document_->Kind() == DocKindDocument
                                   ? static_cast<TReportDocument*>(chart_.document_)
                                   : nullptr;
        return doc ? doc->fontCache.GetFont(dc_, chart_.fontFace.c_str(), chart_.fontSize, 0, 0, 0) : nullptr;
    }

    int TextHeight() const {
        TEXTMETRICA metrics;
        return GetTextMetricsA(dc_, &metrics) ? metrics.tmHeight : Y(8);
    }

    // What x and y mean depends on the text alignment the caller has set on the DC.
    void Text(int x, int y, const std::string& text) const {
        TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
    }

    // False when there is nothing to scale: no categories, a range of 0 or no room for the grid.
    bool Scale(const RECT& plot) {
        count_ = 0;
        bool any = false;
        for (const TDocChartSeries* s = chart_.series_; s; s = s->next) {
            count_ = std::max(count_, s->ValueCount());
            for (double v : s->values) {
                dataLargest_ = any ? std::max(dataLargest_, v) : v;
                dataSmallest_ = any ? std::min(dataSmallest_, v) : v;
                any = true;
            }
        }
        // A fixed scale replaces the axis limits only; the data extremes are still collected, as
        // the legend prints them for an automatic scale.
        if (chart_.fixedScale) {
            upper_ = chart_.fixedMaximum;
            lower_ = chart_.fixedMinimum;
        } else {
            // Zero is always part of an automatic scale, so bars have a line to stand on: data
            // from 20 to 80 scales 0 to 80, data from -50 to -10 scales -50 to 0.
            upper_ = std::max(0.0, dataLargest_);
            lower_ = std::min(0.0, dataSmallest_);
        }
        range_ = upper_ - lower_;
        barSeries_ = chart_.CountBarSeries();
        countdown_ = barSeries_;
        const int w = (plot.right - plot.left) - X(60);
        // Written as a negated comparison so that a range that is not a number is refused too.
        if (!any || count_ == 0 || !(range_ > 0) || w <= 0 || chart_.gridHeight <= 0)
            return false;
        // The width is shared out by category. With w = 420 and 6 categories, each share is 70:
        // slotGap_ is 7, barWidth_ is 14 and xStep_ is 427 / 6 = 71. Despite its name, barWidth_
        // is the sideways shift between the bars of neighbouring series, not the width of a bar.
        slotGap_ = std::max(2, w / count_ / 10);
        barWidth_ = (w / count_) * 2 / 10;
        xStep_ = (w + slotGap_) / count_;
        valueScale_ = ((plot.bottom - plot.top) - Y(60)) / range_;
        // The base is the y of the lower limit, and the zero line is placed relative to it. For
        // -50 to 150 on 400 pixels the factor is 2, so zero lies 100 pixels above the base; a
        // lower limit above 0 puts it below the base.
        const int base = plot.top + chart_.plotHeight;
        if (lower_ == 0)
            zeroY_ = base;
        else if (lower_ < 0)
            zeroY_ = base - static_cast<int>(std::fabs(lower_ * valueScale_));
        else
            zeroY_ = base + static_cast<int>(std::fabs(lower_ * valueScale_));
        // Without a set number of divisions, grid lines are about 20 points apart: at 96 dpi a
        // height of 400 gives 400 / 26 = 15 steps.
        int steps = chart_.divisions ? chart_.divisions : chart_.gridHeight / X(20);
        valueStep_ = range_ / std::max(1, steps);
        // With more categories than pixels the step becomes 0, and CategoryLabels divides by it.
        return xStep_ > 0;
    }

    // Worked out from i each time rather than added up, so truncation does not accumulate: steps
    // of 26.6 pixels land at 26, 53 and 79, where adding 26 would reach 78.
    int StepY(int i, int direction) const {
        return zeroY_ + direction * static_cast<int>(i * valueStep_ * valueScale_);
    }
    // The middle of category slot i: where its vertical grid line and its line-series point are.
    int GridX(int i) const { return rect_.left + X(30) + (i + 1) * xStep_ - (xStep_ - slotGap_) / 2; }

    // The ys of the grid from the zero line outward: step after step, as long as the y before it
    // (at first `startPrevious`) lies below top + 30 points (upward) or above bottom - 30 points
    // (downward); the first y past that limit is the last one visited.
    template <class F>
    void EachStep(const RECT& plot, int direction, int firstStep, int startPrevious, F fn) const {
        int previous = startPrevious;
        for (int i = firstStep; i < MaxSteps; ++i) {
            // The zero line itself is always visited, also when it lies on the limit (all values below 0).
            const bool inside = direction < 0 ? previous > plot.top + Y(30) : previous < plot.bottom - Y(30);
            if (!inside && i > 0)
                break;
            previous = StepY(i, direction);
            fn(i, previous);
        }
    }

    void GridAndAxes(const RECT& plot) {
        int upperEnd = zeroY_, lowerEnd = zeroY_;
        // A dry run that only records the last y in each direction. The vertical lines and the
        // value axis need these ends, which can lie a step past the limit.
        EachStep(plot, -1, 0, zeroY_, [&](int, int y) { upperEnd = y; });
        EachStep(plot, +1, 0, zeroY_, [&](int, int y) { lowerEnd = y; });
        {
            // At 96 dpi the width comes out as 0, which GDI draws one pixel wide. The inner block
            // ends this pen's scope before the black axis pen is selected, and the axes then cover
            // the grid.
            TSelectScope pen(dc_, CreatePen(PS_SOLID, dpiX_ / 144, RGB(0xE0, 0xE0, 0xE0)), true);
            // One vertical line through the middle of each category and horizontal lines as long as the
            // zero axis, so that no grid line reaches past the last category out of the frame.
            if (chart_.verticalGrid)
                for (int i = 0; i < count_; ++i) {
                    MoveToEx(dc_, GridX(i), lowerEnd, nullptr);
                    LineTo(dc_, GridX(i), upperEnd);
                }
            auto horizontal = [&](int, int y) {
                MoveToEx(dc_, plot.left + X(30), y, nullptr);
                LineTo(dc_, plot.right - X(15), y);
            };
            EachStep(plot, -1, 0, zeroY_, horizontal);
            EachStep(plot, +1, 0, zeroY_, horizontal);
        }
        TSelectScope pen(dc_, CreatePen(PS_SOLID, X(1), RGB(0, 0, 0)), true);
        MoveToEx(dc_, plot.left + X(30), upperEnd, nullptr);
        LineTo(dc_, plot.left + X(30), lowerEnd);
        MoveToEx(dc_, plot.left + X(30), zeroY_, nullptr);
        LineTo(dc_, plot.right - X(15), zeroY_);
    }

    // Truncates toward zero just as StepY does, so data and grid round alike above and below the
    // zero line.
    int ValueY(double value) const { return zeroY_ - static_cast<int>(value * valueScale_); }

    // Bars of one category overlap, and later series are painted over earlier ones, each shifted
    // left by barWidth_. With two series and the numbers 71, 7 and 14, the first bar covers 14 to
    // 64 of its slot and the second 0 to 50.
    void Bars(const RECT& plot, const TDocChartSeries& series, int colour) {
        HBRUSH brush = CreateSolidBrush(chart_.GetColour(colour));
        const int x0 = plot.left + X(30) + slotGap_;
        for (int i = 0; i < series.ValueCount(); ++i) {
            RECT bar;
            bar.left = x0 + i * xStep_ + (countdown_ - 1) * barWidth_;
            bar.right = x0 + (i + 1) * xStep_ - slotGap_ - (barSeries_ - countdown_) * barWidth_;
            // The smaller y becomes the top, so a negative value gives a bar hanging below the
            // zero line.
            bar.top = std::min(zeroY_, ValueY(series.values[i]));
            bar.bottom = std::max(zeroY_, ValueY(series.values[i]));
            FillRect(dc_, &bar, brush);
        }
        DeleteObject(brush);
        // The next bar series relies on this for its offset, so Bars must run exactly once per bar
        // series after Scale has set the counter.
        --countdown_;
    }

    void Line(const TDocChartSeries& series, int colour) {
        if (series.values.empty())
            return;
        TSelectScope pen(dc_, CreatePen(PS_SOLID, X(1), chart_.GetColour(colour)), true);
        HBRUSH brush = CreateSolidBrush(chart_.GetColour(colour));
        // Every point, the first one included, sits in the middle of its category.
        MoveToEx(dc_, GridX(0), ValueY(series.values[0]), nullptr);
        for (int i = 1; i < series.ValueCount(); ++i) {
            const int x = GridX(i), y = ValueY(series.values[i]);
            LineTo(dc_, x, y);
            const RECT mark{x - X(2), y - Y(2), x + X(2), y + Y(2)};
            FillRect(dc_, &mark, brush);
            MoveToEx(dc_, x, y, nullptr);
        }
        DeleteObject(brush);
    }

    void ValueLabels(const RECT& plot) {
        const int oldMode = SetBkMode(dc_, TRANSPARENT);
        // Right-aligned on the baseline: a label ends 2 pixels left of the axis and stands on its
        // grid line.
        const UINT oldAlign = SetTextAlign(dc_, TA_RIGHT | TA_BASELINE);
        const bool decimals = range_ < 10;
        const int x = plot.left + X(30) - 2;
        char label[64];
        // Whole-number labels print the grid value itself, truncated; truncating the step first would
        // label a step of 2.5 as 2, 4, 6.
        EachStep(plot, -1, 0, zeroY_, [&](int i, int y) {
            if (decimals)
                std::snprintf(label, sizeof label, "%.1f", i * valueStep_);
            else
                std::snprintf(label, sizeof label, "%d", static_cast<int>(i * valueStep_));
            Text(x, y, label);
        });
        // Starts at 1 because the upward run has already labelled zero. The first test uses the y
        // of step 1 itself, so a first step beyond the limit gets a grid line but no label. Values
        // below zero appear in parentheses: -20 reads "(20)".
        EachStep(plot, +1, 1, StepY(1, +1), [&](int i, int y) {
            if (decimals)
                std::snprintf(label, sizeof label, "(%.1f)", i * valueStep_);
            else
                std::snprintf(label, sizeof label, "(%d)", static_cast<int>(i * valueStep_));
            Text(x, y, label);
        });
        SetTextAlign(dc_, oldAlign);
        SetBkMode(dc_, oldMode);
    }

    void CategoryLabels() {
        const int oldMode = SetBkMode(dc_, OPAQUE);
        const COLORREF oldColour = SetTextColor(dc_, RGB(0, 0, 0));
        // DrawText expects left and top alignment; the centring comes from DT_CENTER.
        const UINT oldAlign = SetTextAlign(dc_, TA_LEFT | TA_TOP);
        const int x0 = rect_.left + X(30) + 2 * slotGap_;
        // Keeps labels about half an inch apart by skipping some: at 96 dpi with an xStep_ of 20,
        // 48 / 20 = 2 prints every second one.
        const int every = std::max(1, (dpiX_ / 2) / xStep_);
        const int height = TextHeight();
        // The loop only ever raises the band, so a larger value from an earlier measurement has to
        // be cleared first.
        if (measure_)
            chart_.labelBand = 0;
        const int top = rect_.bottom - chart_.legendBand - chart_.labelBand;
        for (int i = 0; i < count_; i += every) {
            const std::string label = chart_.GetCategoryLabel(i);
            RECT cell{x0 + i * xStep_, 0, x0 + (i + 1) * xStep_, height};
            if (measure_) {
                // DT_CALCRECT draws nothing and sets the cell to the size of the wrapped text. The
                // tallest label decides the band, so the width here must match the one used for
                // painting.
                DrawTextA(dc_, label.c_str(), -1, &cell, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
                chart_.labelBand = std::max(chart_.labelBand, static_cast<int>(cell.bottom - cell.top));
            } else {
                cell.top = top;
                cell.bottom = rect_.bottom - chart_.legendBand;
                DrawTextA(dc_, label.c_str(), -1, &cell, DT_WORDBREAK | DT_CENTER | DT_NOCLIP);
            }
        }
        SetTextAlign(dc_, oldAlign);
        SetTextColor(dc_, oldColour);
        SetBkMode(dc_, oldMode);
    }

    SIZE Extent(const std::string& text) const {
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
        return size;
    }

    void Swatch(int x, int rowTop, int height, int colour) const {
        HBRUSH brush = CreateSolidBrush(chart_.GetColour(colour));
        const RECT box{x, rowTop + Y(2), x + X(12), rowTop + height - Y(2)};
        FillRect(dc_, &box, brush);
        DeleteObject(brush);
    }

    void Box(int left, int top, int right, int bottom) const {
        TSelectScope pen(dc_, CreatePen(PS_SOLID, X(1), RGB(0, 0, 0)), true);
        TSelectScope brush(dc_, GetStockObject(WHITE_BRUSH));
        Rectangle(dc_, left, top, right, bottom);
    }

    // Places the items first, which both passes need, then stops if only measuring. All items
    // share the width of the longest name plus 24 points for swatch and spacing.
    void Legend(int left, int topReference, int right) {
        const int height = TextHeight();
        int itemWidth = 0;
        for (const TDocChartSeries* s = chart_.series_; s; s = s->next)
            itemWidth = std::max(itemWidth, static_cast<int>(Extent(s->name).cx));
        itemWidth += X(24);
        // Rows: an item that would end beyond the right edge starts a new row.
        std::vector<POINT> places;
        // Rows count from 1 because row 0 holds the heading. With 600 pixels of room and items of
        // 250, three items get (0, 1), (250, 1) and (0, 2), so the band is three text lines plus
        // 11 points.
        int rows = 1, x = left, rowEnd = left;
        for (const TDocChartSeries* s = chart_.series_; s; s = s->next) {
            if (x + itemWidth > right) {
                ++rows;
                x = left;
            }
            places.push_back(POINT{x - left, rows});
            x += itemWidth;
            rowEnd = std::max(rowEnd, x);
        }
        chart_.legendBand = (rows + 1) * height + Y(11);
        if (measure_)
            return;
        const int top = topReference;
        const int boxRight = (rows > 1 ? right : rowEnd) + X(6);
        Box(left, top, boxRight, top + (rows + 1) * height + Y(11) - 1);
        const int oldMode = SetBkMode(dc_, TRANSPARENT);
        const UINT oldAlign = SetTextAlign(dc_, TA_LEFT | TA_TOP);
        char heading[128];
        // Shows the real data extremes, not the axis limits: data from 20 to 80 reads "20.0 to
        // 80.0" although the axis starts at 0.
        const double smallest = chart_.fixedScale ? chart_.fixedMinimum : dataSmallest_;
        const double largest = chart_.fixedScale ? chart_.fixedMaximum : dataLargest_;
        std::snprintf(heading, sizeof heading, "LEGEND   (Range is %-.1f to %-.1f)", smallest, largest);
        const int innerX = left + X(5), innerY = top + Y(5);
        Text(innerX, innerY, heading);
        int index = 0;
        for (const TDocChartSeries* s = chart_.series_; s; s = s->next, ++index) {
            const int itemX = innerX + places[index].x;
            const int rowTop = innerY + places[index].y * height;
            Swatch(itemX, rowTop, height, index);
            Text(itemX + X(20), rowTop, s->name);
        }
        SetTextAlign(dc_, oldAlign);
        SetBkMode(dc_, oldMode);
    }

    // Adds absolute values cut to whole numbers, so a series whose values all lie between -1 and 1
    // totals 0 and no pie is drawn.
    static long PieTotal(const TDocChartSeries& series) {
        long total = 0;
        for (double v : series.values)
            total += std::labs(static_cast<long>(v));
        return total;
    }

    // The sine is subtracted because y grows downward in the DC; angles thus run
    // counter-clockwise.
    POINT OnCircle(int cx, int cy, int radius, int degrees) const {
        const double angle = degrees * 3.14159265358979323846 / 180.0;
        return POINT{cx + static_cast<int>(std::lround(radius * std::cos(angle))),
                     cy - static_cast<int>(std::lround(radius * std::sin(angle)))};
    }

    // Slices in value order, counter-clockwise from 3 o'clock; the last one closes the circle.
    void Pie(const TDocChartSeries& series) {
        const long total = PieTotal(series);
        const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
        const int w = width - X(60), h = height - Y(60);
        const int d = std::min(w, h), radius = d / 2;
        if (radius <= 0)
            return;
        // Spare room goes to the left of or above the circle, which keeps it clear of the legend
        // in the top left corner.
        const int cx = rect_.left + width / 2 + (w - d) / 2, cy = rect_.top + height / 2 + (h - d) / 2;
        const int oldMode = SetBkMode(dc_, TRANSPARENT);
        const UINT oldAlign = SetTextAlign(dc_, TA_CENTER | TA_TOP);
        int start = 0;
        for (int i = 0; i < series.ValueCount(); ++i) {
            // Shares are cut to whole degrees. Values 1, 2 and 4 give 51, 102 and 205, together
            // 358, so the last slice runs from 153 to 360. Its label still uses its own share: 205
            // / 3.6 prints "56.9%".
            const int share = static_cast<int>(std::fabs(360.0 * series.values[i] / total));
            const int end = i == series.ValueCount() - 1 ? 360 : std::min(360, start + share);
            // GDI draws the full ellipse when both end points coincide. That suits a single slice
            // of 360 degrees, but an empty slice would cover the whole pie.
            if (end > start) {
                TSelectScope brush(dc_, CreateSolidBrush(chart_.GetColour(i)), true);
                const POINT from = OnCircle(cx, cy, radius, start), to = OnCircle(cx, cy, radius, end);
                ::Pie(dc_, cx - radius, cy - radius, cx + radius, cy + radius, from.x, from.y, to.x, to.y);
            }
            const int middle = start + (end - start) / 2;
            // The distance beyond the rim depends on the quadrant, as the text hangs below its
            // point. Slices with middles at 25, 102 and 256 degrees get 18, 20 and 10 points.
            const int reach = middle < 90 ? 18 : middle < 180 ? 20 : middle < 270 ? 10 : 20;
            const POINT at = OnCircle(cx, cy, radius + X(reach), middle);
            char label[32];
            std::snprintf(label, sizeof label, "%-.1f%%", share / 3.6);
            Text(at.x, at.y, label);
            start = end;
        }
        SetTextAlign(dc_, oldAlign);
        SetBkMode(dc_, oldMode);
    }

    // A pie has one series, so the rows are its values, named by category label and coloured by
    // the same index as the slices.
    void PieLegend(int x, int y, const TDocChartSeries& series) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc_, &metrics);
        size_t longest = 0;
        for (int i = 0; i < series.ValueCount(); ++i)
            longest = std::max(longest, chart_.GetCategoryLabel(i).size());
        const int height = TextHeight();
        const int width = static_cast<int>(longest + 2) * metrics.tmAveCharWidth + X(31);
        Box(x, y, x + width, y + (series.ValueCount() + 1) * height + Y(9));
        const int oldMode = SetBkMode(dc_, TRANSPARENT);
        const UINT oldAlign = SetTextAlign(dc_, TA_LEFT | TA_TOP);
        Text(x + X(5), y + Y(5), "LEGEND");
        for (int i = 0; i < series.ValueCount(); ++i) {
            const int rowTop = y + Y(5) + (i + 1) * height;
            Swatch(x + X(5), rowTop, height, i);
            Text(x + X(20), rowTop, chart_.GetCategoryLabel(i));
        }
        SetTextAlign(dc_, oldAlign);
        SetBkMode(dc_, oldMode);
    }

    // Not a copy: the measured heights are written back through it and outlive the painter.
    TDocChart& chart_;
    HDC dc_;
    RECT rect_;
    BOOL measure_;
    int dpiX_, dpiY_;
    double dataLargest_ = 0, dataSmallest_ = 0;
    double upper_ = 0, lower_ = 0, range_ = 0;
    // countdown_ starts at barSeries_ and falls by one with each bar series painted.
    int count_ = 0, barSeries_ = 0, countdown_ = 0;
    int slotGap_ = 0, barWidth_ = 0, xStep_ = 0, zeroY_ = 0;
    double valueScale_ = 0, valueStep_ = 0;
};

int TDocChart::Draw(HDC dc, const RECT* rect, BOOL measureOnly) {
    if (!rect)
        return 0;
    TChartPainter(*this, dc, *rect, measureOnly).Draw();
    return 0;
}
