// The result graph that the laboratory and NIR result reports can end with: an
// APPLET element for the charting applet, its settings and data points as PARAM
// lines in a fixed order and format, and after it a small inline script that
// reads those PARAM lines and draws the chart as SVG, since no current browser
// runs applets.  The page needs no outside file.  Nothing of the graph goes to
// the CSV file.
#pragma once

#include <string>
#include <vector>

namespace report {

enum class TGraphReport { Lab, Nir };

class TResultGraph {
public:
    // `heading`: the constituent of the heading line; `yAxis`: the NIR report's Y
    // axis name (the lab report's is "Result"); `dataSets`: the names of data
    // sets a to d.  A line chart when `line`, else a grouped bar chart.
    TResultGraph(TGraphReport report, bool line, const char* heading, const char* yAxis,
                 const std::vector<std::string>& dataSets);
    // A point with the label of its sample date (ISO) and the value of data set
    // a, or of all four sets.
    void AddPoint(const char* isoDate, double a);
    void AddPoint(const char* isoDate, double a, double b, double c, double d);
    // The last row read, whose label and value the fill-up points take.
    void SetLastRow(const char* isoDate, double value);
    // Fills a series of fewer than two points up to two, closes the element and
    // adds the drawing script. The whole text for the page.
    const std::string& Finish();
    int Points() const { return next_ - 1; }

    // The label of a sample date: day and month as the display date shows them.
    static std::string Label(const char* isoDate);

private:
    void Line(const std::string& text);
    void Param(const std::string& name, const std::string& value);
    void WritePoint(const std::string& label, const double* values, int count);

    TGraphReport report_;
    std::string text_;
    int next_ = 1;
    std::string lastLabel_;
    double lastValue_ = 0;
};

} // namespace report
