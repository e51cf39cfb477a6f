// Charts drawn inside a text element: one or more series as bars and lines with grid, value labels,
// category labels and legend, or, when the first series is a pie series, a pie with its legend.  All text
// uses one small plain font from the document's font cache.  Lengths in points become device units through
// the DC's pixels per inch (LOGPIXELSX horizontally, LOGPIXELSY vertically).
//
// The value scale runs from the data's smallest to its largest value, widened to take in 0 so that bars
// stand on a zero line inside the plot (any sign, any size); a fixed scale replaces it.  A chart with
// nothing to scale (no series, no values, every value equal to the lower bound of the scale, a pie whose
// values add up to 0, or too little room) draws only its white background and frame.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TDocItem;

enum : int { DocChartLine = 1, DocChartBar = 2, DocChartPie = 4 };

class TDocChartSeries {
public:
    explicit TDocChartSeries(int type = DocChartBar) : type(type) {}
    TDocChartSeries(const TDocChartSeries&) = delete;
    TDocChartSeries& operator=(const TDocChartSeries&) = delete;
    virtual ~TDocChartSeries() = default;

    // printf-style formatting becomes the series name.
    void SetName(const char* format, ...);
    void AddValue(double value) { values.push_back(value); }
    int ValueCount() const { return static_cast<int>(values.size()); }

    TDocChartSeries* next = nullptr;
    std::vector<double> values;
    std::string name;
    int type;
};

class TDocChart {
public:
    TDocChart() { Init(nullptr); }
    TDocChart(const TDocChart&) = delete;
    TDocChart& operator=(const TDocChart&) = delete;
    virtual ~TDocChart();

    void Init(TDocItem* document);
    // The root document, whose font cache supplies the chart font (set by the owning text element).
    void SetDocument(TDocItem* document) { document_ = document; }
    // Appends the series; the chart owns it.
    void AddSeries(TDocChartSeries* series);
    TDocChartSeries* FirstSeries() const { return series_; }
    void AddColour(int red, int green, int blue);
    // A custom colour of that index, else the palette's (18 colours), else black.
    COLORREF GetColour(int index) const;
    void AddCategory(const char* text);
    // The index-th category line; the empty text beyond the last one.
    std::string GetCategoryLabel(int index) const;
    int CountBarSeries() const;
    // Draws the chart in rect (device units).  Measuring paints nothing but computes the category-label
    // and legend bands that the drawing pass leaves room for.  Returns 0.
    int Draw(HDC dc, const RECT* rect, BOOL measureOnly);

    int divisions = 0; // value steps of the grid; 0 = automatic
    double fixedMaximum = 0;
    double fixedMinimum = 0;
    int fixedScale = 0;
    std::string categories; // one label per line
    int legend = 1;
    std::string caption;
    std::string fontFace;
    int fontSize = 6;
    int verticalGrid = 1;
    // Computed by Draw.
    int gridHeight = 0;
    int plotHeight = 0;
    int labelBand = 0;
    int legendBand = 0;

private:
    friend class TChartPainter;
    TDocChartSeries* series_ = nullptr;
    TDocItem* document_ = nullptr;
    std::vector<COLORREF> customColours_;
};
