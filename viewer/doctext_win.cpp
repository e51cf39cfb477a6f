#include "doctext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "docchart.h"
#include "document.h"
#include "gdiscope_win.h"
#include "rptutil.h"
#include "webtext.h"

std::string FormatDocText(const char* format, va_list args) {
    if (!format)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, length);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(length);
    return text;
}

void TDocText::Construct() {
    Init(DocTextRich, "");
}

TDocText::TDocText(const char* format, ...) {
    Construct();
    va_list args;
    va_start(args, format);
    text_ = FormatDocText(format, args);
    va_end(args);
}

TDocText::TDocText(TDocItem* styleFrom, const char* format, ...) {
    Construct();
    if (styleFrom)
        SetName(styleFrom->GetName());
    va_list args;
    va_start(args, format);
    text_ = FormatDocText(format, args);
    va_end(args);
}

TDocText::TDocText(int value, const char* format) : TDocText(static_cast<double>(value), format) {}

TDocText::TDocText(TDocItem* styleFrom, int value, const char* format)
    : TDocText(styleFrom, static_cast<double>(value), format) {}

TDocText::TDocText(double value, const char* format) {
    Construct();
    text_ = report::FormatNumber(value, format ? format : "");
}

TDocText::TDocText(TDocItem* styleFrom, double value, const char* format) {
    Construct();
    if (styleFrom)
        SetName(styleFrom->GetName());
    text_ = report::FormatNumber(value, format ? format : "");
}

TDocText::~TDocText() {
    delete chart_;
}

void TDocText::Init(int type, const char* text) {
    laidOutHeight_ = laidOutLines_ = width_ = height_ = 0;
    std::fill(std::begin(lineWidths_), std::end(lineWidths_), 0);
    kind_ = DocKindText;
    type_ = type;
    text_ = text ? text : "";
    delete chart_;
    chart_ = type == DocTextChart ? new TDocChart() : nullptr;
    if (chart_)
        chart_->SetDocument(GetRoot());
}

void TDocText::SetParent(TDocItem* parent) {
    TDocItem::SetParent(parent);
    if (chart_)
        chart_->SetDocument(GetRoot());
}

namespace {

// One token from `pos`: a tag or field reference ("<" up to and including the first ">", or to the end),
// or a run of text up to the next "<", line feed or end.  A line feed is never consumed.
size_t NextToken(std::string& out, const std::string& text, size_t pos) {
    size_t stop;
    if (pos < text.size() && text[pos] == '<') {
        const size_t close = text.find('>', pos);
        stop = close == std::string::npos ? text.size() : close + 1;
    } else {
        stop = text.find_first_of("<\n", pos);
        if (stop == std::string::npos)
            stop = text.size();
    }
    out.assign(text, pos, stop - pos);
    return stop;
}

bool IsFieldReference(const std::string& token) {
    return token.size() >= 2 && token[0] == '<' && token[1] == '@';
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

const char* TDocText::GetText(std::string& out, bool plain) const {
    if (!plain) {
        out = text_;
        return out.c_str();
    }
    out.clear();
    std::string token;
    size_t pos = 0;
    while (pos < text_.size()) {
        if (text_[pos] == '\n') {
            out += '\n';
            ++pos;
            continue;
        }
        pos = NextToken(token, text_, pos);
        if (token[0] != '<')
            out += token;
    }
    return out.c_str();
}

std::string DocTextToHtml(const std::string& text) {
    std::string html, token;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\n') {
            html += "<br>\n";
            ++pos;
            continue;
        }
        pos = NextToken(token, text, pos);
        if (token[0] != '<') {
            AppendHtmlEscaped(html, token.c_str());
            continue;
        }
        const std::string tag = Lowered(token);
        for (const char* known : {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "<br>"})
            if (tag == known)
                html += known;
    }
    return html;
}

// The state of one rich-text Render: the pen position in device units, the line being filled and the
// open tags.
class TRichTextLayout {
public:
    TRichTextLayout(TDocText& element, HDC dc, TReportDocument& doc, const TDocStyle& style, const RECT* clip,
                    BOOL measureOnly, RECT* rect, int scale, int y)
        : element_(element), dc_(dc), doc_(doc), style_(style), clip_(clip), measure_(measureOnly),
          rect_(rect), scale_(scale), y_(y) {}

    // Device units the text was moved up by its page breaks: added to the height on the last sheet, it
    // gives the height of the whole text.
    int MovedUp() const { return movedUp_; }

    int Run() {
        left_ = rect_->left * scale_ / 100;
        x_ = LineStartX(0);
        const std::string& text = element_.text_;
        std::string token;
        size_t pos = 0;
        while (pos < text.size()) {
            pos = NextToken(token, text, pos);
            bool lineBreak = false;
            if (!token.empty()) {
                if (token[0] == '<' && !IsFieldReference(token))
                    lineBreak = Tag(Lowered(token));
                else if (IsFieldReference(token))
                    Field(token);
                else
                    Place(token);
            }
            const bool lineFeed = pos < text.size() && text[pos] == '\n';
            if (lineBreak || lineFeed) {
                EndLine();
                if (lineFeed)
                    ++pos;
            }
        }
        widest_ = std::max(widest_, x_ - left_);
        CountLine();
        y_ += lineHeight_;
        element_.laidOutLines_ = lines_;
        rect_->right = widest_ * 100 / scale_;
        rect_->bottom = y_ * 100 / scale_;
        StoreLineWidth();
        return y_;
    }

private:
    // Returns true for <br>.
    bool Tag(const std::string& tag) {
        if (tag == "<b>")
            bold_ = 1;
        else if (tag == "<i>")
            italic_ = 1;
        else if (tag == "<u>")
            underline_ = 1;
        else if (tag == "</b>")
            bold_ = 0;
        else if (tag == "</i>")
            italic_ = 0;
        else if (tag == "</u>")
            underline_ = 0;
        return tag == "<br>";
    }

    void Field(const std::string& token) {
        // "<@name>": the name without the first two characters and the last one.
        const std::string name = token.size() > 2 ? token.substr(2, token.size() - 3) : std::string();
        std::string value;
        doc_.ExpandField(name.c_str(), value);
        if (!value.empty())
            Place(value);
    }

    int LineStartX(int line) const {
        int x = rect_->left * scale_ / 100;
        if (measure_)
            return x;
        const int room = (rect_->right - rect_->left) - element_.LineWidth(line);
        if (style_.alignment == DocAlignCentre)
            x += room * scale_ / 200;
        else if (style_.alignment == DocAlignRight)
            x += room * scale_ / 100;
        return x;
    }

    bool Fits(int width) const { return (x_ + width) * 100 / scale_ <= rect_->right; }

    void CountLine() {
        if (lineHeight_ > 0)
            ++lines_;
    }

    void StoreLineWidth() { element_.lineWidths_[line_ < 31 ? line_ : 31] = widest_ * 100 / scale_; }

    // A run placed at the start of a line that reaches below the body goes to the next sheet.
    void BreakIfBelow(int height) {
        if (x_ != LineStartX(line_) || !doc_.inBody)
            return;
        const int bottom = doc_.body.bottom + doc_.SheetShift();
        if (y_ + height <= bottom * scale_ / 100)
            return;
        doc_.PageBreak(dc_, scale_, measure_);
        const int top = doc_.body.top + doc_.SheetShift();
        movedUp_ += y_ - top * scale_ / 100;
        y_ = top * scale_ / 100;
        rect_->top = top;
        x_ = LineStartX(line_);
    }

    // Runs are drawn only on the sheet being drawn: a text that breaks over sheets draws each of its lines
    // on its own sheet, on screen as on a printer.
    void Draw(const char* text, int length, SIZE extent) {
        if (measure_ || doc_.laidOutPage != doc_.pageToDraw)
            return;
        const RECT box{x_, y_, x_ + extent.cx, y_ + extent.cy};
        if (!MeetsClip(box, clip_))
            return;
        const int oldMode = SetBkMode(dc_, TRANSPARENT);
        TextOutA(dc_, x_, y_, text, length);
        SetBkMode(dc_, oldMode);
    }

    SIZE Extent(const char* text, size_t length) const {
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(length), &extent);
        return extent;
    }

    // How many characters from the start of text fit between x and the right edge: the same count as
    // dropping one character at a time until the rest fits, found in one call; at least one.
    size_t FittingCharacters(const char* text, size_t length) const {
        const int room = rect_->right * scale_ / 100 - x_;
        INT fit = 0;
        SIZE whole{};
        if (room <= 0 ||
            !GetTextExtentExPointA(dc_, text, static_cast<int>(length), room, &fit, nullptr, &whole))
            fit = 0;
        // Device rounding can leave the count one off the document-unit test: settle it with Fits.
        size_t count = static_cast<size_t>(fit);
        while (count + 1 <= length && Fits(Extent(text, count + 1).cx))
            ++count;
        while (count > 1 && !Fits(Extent(text, count).cx))
            --count;
        return count < 1 ? 1 : count;
    }

    // Line end by word wrap: the word that did not fit still counts for the height of the line it ends.
    void Wrap(int wordHeight) {
        widest_ = std::max(widest_, x_ - left_);
        lineHeight_ = std::max(lineHeight_, wordHeight);
        CountLine();
        y_ += lineHeight_;
        if (measure_)
            StoreLineWidth();
        ++line_;
        x_ = LineStartX(line_);
        lineHeight_ = 0;
    }

    // Line end by a line feed or <br>.  An empty line advances by nothing.
    void EndLine() {
        widest_ = std::max(widest_, x_ - left_);
        StoreLineWidth();
        ++line_;
        x_ = LineStartX(line_);
        CountLine();
        y_ += lineHeight_;
        lineHeight_ = 0;
    }

    void Place(const std::string& run) {
        TDocStyle runStyle;
        runStyle.Merge(&style_);
        if (bold_)
            runStyle.bold = 1;
        if (italic_)
            runStyle.italic = 1;
        if (underline_)
            runStyle.underline = 1;
        TSelectScope font(dc_, doc_.fontCache.GetFont(dc_, &runStyle));
        const SIZE extent = Extent(run.data(), run.size());
        if (Fits(extent.cx)) {
            BreakIfBelow(extent.cy);
            Draw(run.data(), static_cast<int>(run.size()), extent);
            x_ += extent.cx;
            lineHeight_ = std::max(lineHeight_, static_cast<int>(extent.cy));
            return;
        }
        size_t pos = 0;
        while (pos < run.size()) {
            const size_t stop = run.find_first_of(" -/\\", pos);
            size_t next = stop == std::string::npos ? run.size() : stop + 1;
            SIZE word = Extent(run.data() + pos, next - pos);
            if (!Fits(word.cx) && x_ != LineStartX(line_))
                Wrap(word.cy);
            // A word too wide for a whole line loses characters from its end (read again as the next
            // word) until it fits or one is left.
            if (!Fits(word.cx) && next > 2 && next - pos > 1) {
                next = pos + FittingCharacters(run.data() + pos, next - pos);
                word = Extent(run.data() + pos, next - pos);
            }
            BreakIfBelow(word.cy);
            Draw(run.data() + pos, static_cast<int>(next - pos), word);
            x_ += word.cx;
            lineHeight_ = std::max(lineHeight_, static_cast<int>(word.cy));
            pos = next;
        }
    }

    TDocText& element_;
    HDC dc_;
    TReportDocument& doc_;
    const TDocStyle& style_;
    const RECT* clip_;
    BOOL measure_;
    RECT* rect_;
    int scale_;
    int x_ = 0;
    int y_;
    int left_ = 0;
    int widest_ = 0;
    int lineHeight_ = 0;
    int line_ = 0;
    int lines_ = 0;
    int bold_ = 0, italic_ = 0, underline_ = 0;
    int movedUp_ = 0;
};

int TDocText::Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* rect, int scale) {
    TReportDocument* doc = DocumentOf(this);
    TDocStyle* style = GetStyle();
    if (!doc || !style || !rect || scale <= 0)
        return 0;
    TClipScope clipping(dc, measureOnly ? nullptr : clip);
    const int pointPixels = doc->PixelsPerPoint(dc);
    int y = rect->top * scale / 100 + style->spaceBefore * pointPixels * scale / 100;
    int movedUp = 0;
    laidOutLines_ = 0;
    switch (type_) {
    case DocTextRich: {
        TRichTextLayout layout(*this, dc, *doc, *style, clip, measureOnly, rect, scale, y);
        layout.Run();
        movedUp = layout.MovedUp() * 100 / scale;
        break;
    }
    case DocTextLine:
        if (width_ && !measureOnly && doc->laidOutPage == doc->pageToDraw) {
            MoveToEx(dc, rect->left * scale / 100, y, nullptr);
            LineTo(dc, (rect->left + width_) * scale / 100, y + height_ * scale / 100);
        }
        break;
    case DocTextChart:
        if (chart_) {
            RECT area;
            area.left = rect->left * scale / 100;
            area.top = y;
            area.right = width_ ? area.left + width_ * scale / 100 : rect->right * scale / 100;
            if (height_) {
                area.bottom = y + height_ * scale / 100;
            } else {
                const int bottom = rect->bottom * scale / 100;
                area.bottom = bottom > y ? bottom : y + (area.right - area.left) / 2;
            }
            chart_->Draw(dc, &area, measureOnly || doc->laidOutPage != doc->pageToDraw);
            rect->right = area.right * 100 / scale;
            rect->bottom = area.bottom * 100 / scale;
        }
        break;
    default:
        break;
    }
    // The space after is in document units like the rectangle (points through the printer's resolution).
    rect->bottom += style->spaceAfter * pointPixels;
    // The height of the whole element, also when it was spread over sheets: the paged layout moves a text
    // that will not fit below what is already on a sheet to the next one.
    laidOutHeight_ = rect->bottom - rect->top + movedUp;
    return 0;
}
