// The result graph's element from in-memory points: its lines, their order and
// formats, the fill-up of a short series, the four values of QC item points and
// the numbering from 1000 on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quality/resultgraph.h"

namespace {

using report::TGraphReport;
using report::TResultGraph;

// The element's lines from the APPLET line to its closing line (the script
// after it left out).
std::vector<std::string> ElementLines(const std::string& text) {
    // Stays empty when the text holds no APPLET line, so a missing element shows up as a failed
    // comparison.
    std::vector<std::string> lines;
    size_t at = text.find("<APPLET");
    // The size check ends the walk when the last newline is also the last character of the text.
    while (at != std::string::npos && at < text.size()) {
        size_t end = text.find('\n', at);
        // On a last line without a newline, end is npos; the count is then huge and substr cuts it
        // to what is left.
        std::string line = text.substr(at, end - at);
        lines.push_back(line);
        // A match at position 0 is a prefix test, so both "</APPLET>" and "</APPLET></p>" end the
        // walk. The line is already stored by then, which lets the tests read the closing line
        // with back().
        if (line.rfind("</APPLET>", 0) == 0 || end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

// Keeps the label and value lines in the order they were written. The leading apostrophe ties the
// match to the start of a quoted name, so 'DataSet_a' and the other setting lines drop out.
std::vector<std::string> PointLines(const std::string& text) {
    std::vector<std::string> points;
    for (const std::string& line : ElementLines(text))
        if (line.find("'Text_") != std::string::npos || line.find("'Value_") != std::string::npos)
            points.push_back(line);
    return points;
}

// The same row goes to SetLastRow and AddPoint, and the element still shows two points, the second
// repeating the first. The date 2007-03-05 becomes the label 05/03, day first, and 12.5 is written
// as 12.50.
TEST(ResultGraph, OneRowGivesTwoPointsWithItsLabelAndValue) {
    TResultGraph graph(TGraphReport::Lab, true, "PROTEIN", "", {"Result"});
    graph.SetLastRow("2007-03-05", 12.5);
    graph.AddPoint("2007-03-05", 12.5);
    const std::string& text = graph.Finish();
    // rfind from position 0 returns 0 only if the text starts with this heading, so nothing may
    // come before it and the APPLET tag must follow directly.
    EXPECT_EQ(text.rfind("<p align=center><font face=Verdana Size=1><b>Graph "
                         "Output for Constituent : </b>PROTEIN"
                         "</font></p><APPLET",
                         0),
              0u);
    EXPECT_EQ(PointLines(text), (std::vector<std::string>{"<PARAM NAME='Text_1' VALUE='05/03'>",
                                                          "<PARAM NAME='Value_a_1' VALUE='12.50'>",
                                                          "<PARAM NAME='Text_2' VALUE='05/03'>",
                                                          "<PARAM NAME='Value_a_2' VALUE='12.50'>"}));
    EXPECT_EQ(ElementLines(text).back(), "</APPLET>");
    // Searched in the whole text, because ElementLines stops before the script.
    EXPECT_NE(text.find("<script>"), std::string::npos);
}

// Neither SetLastRow nor AddPoint is called, so both points are fill-up: an empty label and the
// value 0.00.
TEST(ResultGraph, NoRowGivesTwoEmptyPoints) {
    TResultGraph graph(TGraphReport::Nir, false, "FAT", "FAT", {"FAT"});
    const std::string& text = graph.Finish();
    EXPECT_EQ(PointLines(text), (std::vector<std::string>{"<PARAM NAME='Text_1' VALUE=''>",
                                                          "<PARAM NAME='Value_a_1' VALUE='0.00'>",
                                                          "<PARAM NAME='Text_2' VALUE=''>",
                                                          "<PARAM NAME='Value_a_2' VALUE='0.00'>"}));
    EXPECT_EQ(ElementLines(text).back(), "</APPLET></p>");
}

// The lines of each report and chart type, in their order: a bar chart carries
// groupedBar and then MultiLine, the NIR report two LineMarks lines.
TEST(ResultGraph, SettingLinesOfEachReportAndChartType) {
    // Sets[0] also serves as the names passed to the graph. Expected holds just the leading lines,
    // up to the last DataSet line.
    struct TCase {
        TGraphReport Report;
        bool Line;
        std::vector<std::string> Sets;
        std::vector<std::string> Expected;
    };
    const std::string applet = "<APPLET CODE='HanengCharts.class' ARCHIVE='HanengCharts2.jar' WIDTH=880 "
                               "HEIGHT=400>";
    // The second case has four sets and expects Color_c and Color_d ahead of its DataSet lines;
    // the first has one set and expects neither.
    const TCase cases[] = {
        {TGraphReport::Lab,
         false,
         {"Result"},
         {applet, "<PARAM NAME='ChartType' VALUE='groupedBar'>", "<PARAM NAME='ChartType' VALUE='MultiLine'>",
          "<PARAM NAME='IgnoreMissingValues' VALUE='true'>", "<PARAM NAME='YAxisName' VALUE='Result'>",
          "<PARAM NAME='XAxisName' VALUE='Period Range'>", "<PARAM NAME='LineMarks' VALUE='True'>",
          "<PARAM NAME='Color_Background' VALUE='#D3D3D3'>", "<PARAM NAME='DataSet_a' VALUE='Result'>"}},
        {TGraphReport::Nir,
         true,
         {"MOULD", "Target Value", "Min Value", "Max Value"},
         {applet, "<PARAM NAME='ChartType' VALUE='MultiLine'>",
          "<PARAM NAME='IgnoreMissingValues' VALUE='true'>", "<PARAM NAME='LeftSideYAxis' VALUE='true'>",
          "<PARAM NAME='ChartType' VALUE='MultiLine'>", "<PARAM NAME='IgnoreMissingValues' VALUE='true'>",
          "<PARAM NAME='LineMarks' VALUE='false'>", "<PARAM NAME='YAxisName' VALUE='MOULD'>",
          "<PARAM NAME='XAxisName' VALUE='Period Range'>", "<PARAM NAME='LineMarks' VALUE='True'>",
          "<PARAM NAME='Color_Background' VALUE='#D3D3D3'>", "<PARAM NAME='Color_c' VALUE='#FFF2B0'>",
          "<PARAM NAME='Color_d' VALUE='#FFF2B0'>", "<PARAM NAME='DataSet_a' VALUE='MOULD'>",
          "<PARAM NAME='DataSet_b' VALUE='Target Value'>", "<PARAM NAME='DataSet_c' VALUE='Min Value'>",
          "<PARAM NAME='DataSet_d' VALUE='Max Value'>"}},
    };
    for (const TCase& c : cases) {
        TResultGraph graph(c.Report, c.Line, c.Sets[0].c_str(), c.Sets[0].c_str(), c.Sets);
        std::vector<std::string> lines = ElementLines(graph.Finish());
        // Cuts off the fill-up points and the closing line after the settings. If the element were
        // too short, this would pad with empty strings and the comparison would fail.
        lines.resize(c.Expected.size());
        EXPECT_EQ(lines, c.Expected);
    }
}

// Three points of one label and four values make 15 lines; a filled-up point would raise that
// number.
TEST(ResultGraph, QcItemPointsCarryFourValuesAndNeedNoFillUp) {
    TResultGraph graph(TGraphReport::Nir, true, "MOULD", "MOULD",
                       {"MOULD", "Target Value", "Min Value", "Max Value"});
    graph.SetLastRow("2024-11-30", 0);
    for (double value : {1.0, 2.25, 3.0})
        graph.AddPoint("2024-11-30", value, 2, 1, 4.5);
    std::vector<std::string> points = PointLines(graph.Finish());
    // Must stop the test on a wrong size, since the iterators below reach up to begin() + 10.
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(points.begin() + 5, points.begin() + 10),
              (std::vector<std::string>{
                  "<PARAM NAME='Text_2' VALUE='30/11'>", "<PARAM NAME='Value_a_2' VALUE='2.25'>",
                  "<PARAM NAME='Value_b_2' VALUE='2.00'>", "<PARAM NAME='Value_c_2' VALUE='1.00'>",
                  "<PARAM NAME='Value_d_2' VALUE='4.50'>"}));
}

TEST(ResultGraph, TheThousandthPointIsNumberedWithItsSeparator) {
    TResultGraph graph(TGraphReport::Lab, true, "FAT", "", {"Result"});
    // Values start at 0 while points are numbered from 1, so point 1000 carries 999.00.
    for (int i = 0; i < 1000; ++i)
        graph.AddPoint("2024-01-02", i);
    const std::string& text = graph.Finish();
    EXPECT_NE(text.find("<PARAM NAME='Text_999' VALUE='02/01'>\n"), std::string::npos);
    // The newline inside the searched text proves that the value line follows its label directly,
    // both with the separator in their number.
    EXPECT_NE(text.find("<PARAM NAME='Text_1,000' VALUE='02/01'>\n<PARAM "
                        "NAME='Value_a_1,000' VALUE='999.00'>\n"),
              std::string::npos);
    EXPECT_EQ(graph.Points(), 1000);
}

// Names from the database are escaped inside the element's attribute values and
// its heading.
TEST(ResultGraph, NamesAreEscaped) {
    // An unescaped apostrophe would end the single-quoted VALUE early, and < or > could be read as
    // a tag in the heading.
    TResultGraph graph(TGraphReport::Nir, true, "O'BRIEN <MIX>", "O'BRIEN <MIX>", {"O'BRIEN <MIX>"});
    const std::string& text = graph.Finish();
    EXPECT_NE(text.find("</b>O&#39;BRIEN &lt;MIX&gt;</font><BR>"), std::string::npos);
    EXPECT_NE(text.find("<PARAM NAME='DataSet_a' VALUE='O&#39;BRIEN &lt;MIX&gt;'>"), std::string::npos);
}

} // namespace
