/*
 * Builds a result chart as one growing string: heading, APPLET element, PARAM lines and the script
 * that draws them. The constructor writes the settings, AddPoint adds a numbered group of lines
 * through WritePoint, and Finish closes the element and hands back the string. The C++ half and
 * the script meet only in the PARAM names, so the names, the letters a to d and the numbering must
 * stay the same on both sides. Text is only ever appended, so the calls must come in page order:
 * constructor, points, then Finish once.
 */
#include "resultgraph.h"

#include <cstdio>
#include <cstring>

#include "dates.h"
#include "htmltext.h"
#include "rptutil.h"

namespace report {

namespace {

// Reads the PARAM lines of the APPLET element just before it and draws what
// they describe into an SVG element put in the applet's place: the first
// ChartType line decides between lines and grouped bars, the data sets are
// DataSet_a to DataSet_d, the points Text_n with Value_<set>_n (n written with
// thousands separators, as the lines have it).  Each point carries its label
// and value as a title.
const char* const DrawingScript = R"(<script>
(function () {
  var applets = document.getElementsByTagName('applet');
  var applet = applets[applets.length - 1];
  if (!applet) return;
  var p = {};
  var params = applet.getElementsByTagName('param');
  for (var i = 0; i < params.length; i++) {
    var name = params[i].getAttribute('name');
    if (!(name in p)) p[name] = params[i].getAttribute('value');
  }
  function number(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ','); }
  var sets = [], letters = ['a', 'b', 'c', 'd'], colours = ['#1F4E9A', '#2E8B57', p.Color_c || '#E0A800', p.Color_d || '#C05000'];
  for (var s = 0; s < 4; s++)
    if (p['DataSet_' + letters[s]] !== undefined) sets.push({ letter: letters[s], name: p['DataSet_' + letters[s]], colour: colours[s] });
  var points = [];
  for (var n = 1; p['Text_' + number(n)] !== undefined; n++) {
    var point = { label: p['Text_' + number(n)], values: [] };
    for (var s = 0; s < sets.length; s++) {
      var v = p['Value_' + sets[s].letter + '_' + number(n)];
      point.values.push(v === undefined ? null : parseFloat(v));
    }
    points.push(point);
  }
  var bars = p.ChartType !== 'MultiLine';
  var width = parseInt(applet.getAttribute('width'), 10) || 880, height = parseInt(applet.getAttribute('height'), 10) || 400;
  var left = 60, right = 20, top = 30, bottom = 60;
  var low = 0, high = 0;
  points.forEach(function (pt) { pt.values.forEach(function (v) { if (v !== null) { low = Math.min(low, v); high = Math.max(high, v); } }); });
  if (high === low) high = low + 1;
  high += (high - low) * 0.1;
  var ns = 'http://www.w3.org/2000/svg';
  function el(tag, attributes, text) {
    var e = document.createElementNS(ns, tag);
    for (var k in attributes) e.setAttribute(k, attributes[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }
  var svg = el('svg', { width: width, height: height, 'class': 'resultgraph', 'data-chart': bars ? 'groupedBar' : 'MultiLine' });
  svg.appendChild(el('rect', { x: 0, y: 0, width: width, height: height, fill: p.Color_Background || '#FFFFFF' }));
  var plotW = width - left - right, plotH = height - top - bottom;
  function y(v) { return top + plotH - (v - low) / (high - low) * plotH; }
  var slot = plotW / Math.max(points.length, 1);
  function x(i) { return left + slot * (i + 0.5); }
  for (var t = 0; t <= 5; t++) {
    var v = low + (high - low) * t / 5;
    svg.appendChild(el('line', { x1: left, x2: width - right, y1: y(v), y2: y(v), stroke: '#B0B0B0' }));
    svg.appendChild(el('text', { x: left - 6, y: y(v) + 4, 'text-anchor': 'end', 'font-size': 11, 'font-family': 'Verdana' }, v.toFixed(1)));
  }
  svg.appendChild(el('line', { x1: left, x2: left, y1: top, y2: top + plotH, stroke: '#000000' }));
  svg.appendChild(el('line', { x1: left, x2: width - right, y1: y(Math.max(low, 0)), y2: y(Math.max(low, 0)), stroke: '#000000' }));
  var every = Math.max(1, Math.ceil(points.length / 20));
  points.forEach(function (pt, i) {
    if (i % every === 0)
      svg.appendChild(el('text', { x: x(i), y: top + plotH + 16, 'text-anchor': 'middle', 'font-size': 10, 'font-family': 'Verdana' }, pt.label));
  });
  svg.appendChild(el('text', { x: left + plotW / 2, y: height - 8, 'text-anchor': 'middle', 'font-size': 12, 'font-family': 'Verdana' }, p.XAxisName || ''));
  svg.appendChild(el('text', { x: 14, y: top + plotH / 2, 'text-anchor': 'middle', 'font-size': 12, 'font-family': 'Verdana',
                               transform: 'rotate(-90 14 ' + (top + plotH / 2) + ')' }, p.YAxisName || ''));
  sets.forEach(function (set, s) {
    var group = el('g', { 'class': 'dataset', 'data-set': set.letter });
    var path = '';
    points.forEach(function (pt, i) {
      var v = pt.values[s];
      if (v === null) return;
      var title = el('title', {}, pt.label + ' ' + set.name + ': ' + v.toFixed(2));
      var mark;
      if (bars) {
        var barW = slot * 0.8 / sets.length, base = y(Math.max(low, 0));
        mark = el('rect', { x: left + slot * i + slot * 0.1 + barW * s, y: Math.min(y(v), base), width: barW,
                            height: Math.abs(base - y(v)), fill: set.colour, stroke: '#404040', 'stroke-width': 0.5 });
      } else {
        path += (path ? ' L ' : 'M ') + x(i) + ' ' + y(v);
        mark = el('circle', { cx: x(i), cy: y(v), r: 3, fill: set.colour });
      }
      mark.setAttribute('class', 'point');
      mark.appendChild(title);
      group.appendChild(mark);
    });
    if (!bars && path) group.insertBefore(el('path', { d: path, fill: 'none', stroke: set.colour, 'stroke-width': 2 }), group.firstChild);
    svg.appendChild(group);
    svg.appendChild(el('rect', { x: left + 10 + s * 170, y: 8, width: 12, height: 12, fill: set.colour }));
    svg.appendChild(el('text', { x: left + 26 + s * 170, y: 18, 'font-size': 11, 'font-family': 'Verdana' }, set.name));
  });
  applet.style.display = 'none';
  // Written between a table's last row and its end, the element (and its heading) is shown by the browser
  // above the table: the chart goes after the table, where the page put it.
  var script = document.currentScript, table = script && script.closest ? script.closest('table') : null;
  if (table) {
    var heading = applet.previousElementSibling, after = table.nextSibling;
    if (heading && heading.tagName === 'P') table.parentNode.insertBefore(heading, after);
    table.parentNode.insertBefore(svg, after);
  } else {
    applet.parentNode.insertBefore(svg, applet.nextSibling);
  }
})();
</script>
)";

} // namespace

// Keeps the first five characters of the display date. A null date counts as an empty string, and
// a display text shorter than five characters comes back whole, since substr from position 0
// cannot throw.
std::string TResultGraph::Label(const char* isoDate) {
    std::string display = IsoToDisplayDate(isoDate ? isoDate : "");
    return display.substr(0, 5);
}

// Writes all that stands before the points. The order of the PARAM lines matters: the script keeps
// the first value it meets for a name and ignores repeats, so moving one line above another of the
// same name can change the drawing.
TResultGraph::TResultGraph(TGraphReport report, bool line, const char* heading, const char* yAxis,
                           const std::vector<std::string>& dataSets)
    : report_(report) {
    text_ = "<p align=center><font face=Verdana Size=1><b>Graph Output for "
            "Constituent : </b>";
    text_ += HtmlEscaped(heading);
    // The lab heading closes its paragraph here, while the NIR heading only breaks the line and
    // leaves the paragraph open around the applet. Finish writes the matching end, so the two
    // choices have to change together.
    text_ += report == TGraphReport::Lab ? "</font></p>" : "</font><BR>";
    // The script takes the size of its SVG from these WIDTH and HEIGHT attributes, so a change
    // here resizes the drawing too.
    Line("<APPLET CODE='HanengCharts.class' ARCHIVE='HanengCharts2.jar' "
         "WIDTH=880 HEIGHT=400>");
    if (line) {
        Param("ChartType", "MultiLine");
        Param("IgnoreMissingValues", "true");
        Param("LeftSideYAxis", "true");
    } else {
        Param("ChartType", "groupedBar");
    }
    // Written for both kinds of chart. A bar chart stays a bar chart because its groupedBar line
    // came first; placed above the branch, this line would turn every chart into lines.
    Param("ChartType", "MultiLine");
    Param("IgnoreMissingValues", "true");
    // Stands before the general LineMarks line so that the NIR value is the first of that name.
    // The drawing script does not use LineMarks.
    if (report == TGraphReport::Nir)
        Param("LineMarks", "false");
    // The lab report does not touch yAxis. For the NIR report it must not be null, because it is
    // turned into a std::string.
    Param("YAxisName", report == TGraphReport::Lab ? "Result" : yAxis);
    Param("XAxisName", "Period Range");
    Param("LineMarks", "True");
    Param("Color_Background", "#D3D3D3");
    // Gives sets c and d one shared colour in the NIR chart. Without these lines the script falls
    // back to a different colour for each of the two.
    if (report == TGraphReport::Nir) {
        Param("Color_c", "#FFF2B0");
        Param("Color_d", "#FFF2B0");
    }
    const char* letters[] = {"a", "b", "c", "d"};
    // Names beyond the fourth are dropped, as there are only four letters. The script draws only
    // sets that have a name here, so values written for an unnamed set do not appear.
    for (size_t i = 0; i < dataSets.size() && i < 4; ++i)
        Param(std::string("DataSet_") + letters[i], dataSets[i]);
}

void TResultGraph::Line(const std::string& text) {
    text_ += text;
    text_ += "\n";
}

// The value is escaped because it lands inside a quoted attribute, and the browser decodes it
// again before the script reads it. The name is written as it stands, so it must be built from
// fixed text, letters and numbers only.
void TResultGraph::Param(const std::string& name, const std::string& value) {
    Line("<PARAM NAME='" + name + "' VALUE='" + HtmlEscaped(value.c_str()) + "'>");
}

// Writes one Text line and count Value lines under the current number, then moves the number on.
// The script reads from 1 upwards and stops at the first missing Text line, so a skipped number
// would hide all later points. The count must not exceed 4, the size of the letter table.
void TResultGraph::WritePoint(const std::string& label, const double* values, int count) {
    std::string n = FormatNumber(next_, "0");
    Param("Text_" + n, label);
    const char* letters[] = {"a", "b", "c", "d"};
    for (int i = 0; i < count; ++i) {
        // A value of 12.5 is written as 12.50. The script reads it with parseFloat, which stops at
        // a comma, so the decimal sign of the C locale has to be a point. A number too long for
        // the buffer is cut, not written past its end.
        char value[64];
        std::snprintf(value, sizeof value, "%.2f", values[i]);
        Param(std::string("Value_") + letters[i] + "_" + n, value);
    }
    ++next_;
}

// Passes the single value as an array of one. The point then has no values for sets b to d, and
// the script leaves gaps there.
void TResultGraph::AddPoint(const char* isoDate, double a) {
    WritePoint(Label(isoDate), &a, 1);
}

void TResultGraph::AddPoint(const char* isoDate, double a, double b, double c, double d) {
    const double values[] = {a, b, c, d};
    WritePoint(Label(isoDate), values, 4);
}

// Adds nothing to the text. Each call replaces the one before, and Finish uses the pair only when
// points are missing.
void TResultGraph::SetLastRow(const char* isoDate, double value) {
    lastLabel_ = Label(isoDate);
    lastValue_ = value;
}

const std::string& TResultGraph::Finish() {
    // With no points next_ is 1 and two are added; with one point it is 2 and one is added; from
    // two points on nothing happens. The fill-ups carry a value for set a only and count in
    // Points() afterwards. Without a SetLastRow call they have an empty label and the value 0.00.
    while (next_ <= 2)
        WritePoint(lastLabel_, &lastValue_, 1);
    text_ += report_ == TGraphReport::Lab ? "</APPLET>\n" : "</APPLET></p>\n";
    // The script has to follow the closing tag: it runs as soon as the browser reaches it and
    // takes the last applet on the page so far.
    text_ += DrawingScript;
    // The reference points into this object, so the text must be used or copied while the graph
    // still exists.
    return text_;
}

} // namespace report
