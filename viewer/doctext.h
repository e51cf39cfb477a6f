// The element that carries what a report shows: rich text (the common case), a straight line or a chart.
// One operation both measures it and draws it: callers measure first (the measure flag set: sizes and
// line starts are computed, nothing is drawn) and draw second.
//
// Rich text is a small tag language: <b> <i> <u> and their closing forms, <br>, and field references
// "<@name>" that the document expands when the text is laid out (page number, date, report texts).  Tags
// are matched without regard to case; other tags are ignored.  Words break at a blank, "-", "/" or "\"; a
// word wider than the room is broken at the last character that fits.  The text has no length limit.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

#include "docitem.h"

class TDocChart;
class TReportDocument;

enum : int { DocTextRich = 1, DocTextLine = 3, DocTextChart = 6 };

class TDocText : public TDocItem {
public:
    // Rich text formatted printf-style.
    explicit TDocText(const char* format, ...);
    // As above, sharing styleFrom's name (and so its style) when styleFrom is not null.
    TDocText(TDocItem* styleFrom, const char* format, ...);
    // A number printed by a number picture ("2": two decimals with separators, "": a whole number) as the
    // report pages print it: a zero of "0" or "0.00" is one blank unless the report options show zeros.
    TDocText(int value, const char* format);
    TDocText(TDocItem* styleFrom, int value, const char* format);
    TDocText(double value, const char* format);
    TDocText(TDocItem* styleFrom, double value, const char* format);
    ~TDocText() override;

    // Sets the element up anew as the given type (a chart element gets a new, owned chart).
    void Init(int type, const char* text);
    // Also tells the chart which document supplies its font.
    void SetParent(TDocItem* parent) override;

    void SetText(const char* text) { text_ = text ? text : ""; }
    const std::string& Text() const { return text_; }
    // Line: horizontal and vertical extent.  Chart: width and height, 0 = automatic.  Document units.
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // The laid-out height of the last Render (the paged layout reads it to see whether the element fits).
    void SetHeight(int value) { laidOutHeight_ = value; }
    int GetHeight() const { return laidOutHeight_; }
    // Rich text: the lines with something on them that the last Render laid out (0 for lines and charts).
    int LaidOutLines() const { return laidOutLines_; }
    int ElementType() const { return type_; }
    TDocChart* Chart() const { return chart_; }
    // Width stored for a laid-out line (lines from 31 on share the last entry): the widest line so far.
    int LineWidth(int line) const { return lineWidths_[line < 31 ? line : 31]; }

    // The text; with plain set, every token that begins with "<" (tags and field references) is left out
    // and line feeds are kept.  Returns out's characters.
    const char* GetText(std::string& out, bool plain) const;

    // Lays the element out in rect (document units, in and out: on return rect.right is the width of the
    // widest line and rect.bottom where the element ends, after the style's space after) and, unless
    // measureOnly, draws it on dc at scale percent, clipped to clip (device units) when given.  Breaks
    // to a new sheet (the document's PageBreak) when a line runs below the body while the document is
    // laying out a body, and draws only what falls on the document's sheet to draw.  Does nothing when the
    // element is not under a document.
    virtual int Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* rect, int scale);

private:
    friend class TRichTextLayout;
    void Construct();
    int type_ = DocTextRich;
    int width_ = 0;
    int height_ = 0;
    int lineWidths_[32] = {};
    TDocChart* chart_ = nullptr;
    std::string text_;
    int laidOutHeight_ = 0;
    int laidOutLines_ = 0;
};

// The rich text as HTML for a page: its bold, italic and underline tags and line breaks (<br> and line
// feeds) as HTML tags, every other text escaped, field references and unknown tags left out.
std::string DocTextToHtml(const std::string& text);

// printf-style formatting of any length.
std::string FormatDocText(const char* format, va_list args);
