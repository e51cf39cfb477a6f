// Tables of a report document: cells holding elements (as a rule one text element), rows of cells,
// column records, and the table that fits its columns to the room it is given, paints its rows and
// breaks to a new sheet when a body row does not fit, repeating its heading rows there.
//
// Sizes are document units unless said; fixed sizes are points, turned into document units through the
// resolution of the document's drawing DC.
#pragma once

#include <windows.h>

#include <string>

#include "docitem.h"
#include "doclist.h"

class TDocCell : public TDocItem {
public:
    // Content: a new text element holding the printf-style formatting (cut at 8191 characters).
    explicit TDocCell(const char* format, ...);
    // As above; the cell and its text take styleFrom's name when styleFrom is not null.
    TDocCell(TDocItem* styleFrom, const char* format, ...);
    TDocCell(int value, const char* format);
    TDocCell(TDocItem* styleFrom, int value, const char* format);
    TDocCell(double value, const char* format);
    TDocCell(TDocItem* styleFrom, double value, const char* format);
    // Content: the item itself (not null); the cell takes its name and so its style.
    explicit TDocCell(TDocItem* item, int fixedWidth = 0, int fixedHeight = 0);
    // Deletes the contents.
    ~TDocCell() override;

    void Init(TDocItem* content, int fixedWidth, int fixedHeight);
    // Makes the cell the item's parent, replaces the fixed sizes and puts the item in front of the
    // contents (later contents are drawn and measured first).  Returns the item.
    virtual TDocItem* AddContent(TDocItem* item, int fixedWidth = 0, int fixedHeight = 0);
    // The text contents joined by line feeds, in list order; plain leaves the markup out.
    virtual const char* GetText(std::string& out, bool plain) const;
    // The fixed width, else the remembered width unless remeasure, else the widest of that and the
    // natural width of the text contents.
    virtual int GetWidth(HDC dc, int scale, BOOL remeasure);
    virtual TDocCell* SetFixedWidth(int points) {
        fixedWidth_ = points;
        return this;
    }
    virtual TDocCell* SetWidth(int width) {
        width_ = width;
        return this;
    }
    // The fixed height, else the remembered height unless remeasure, else the text's height in the
    // cell's width plus the table's cell padding.
    virtual int GetHeight(HDC dc, int scale, BOOL remeasure);
    virtual bool HasFixedWidth() const { return fixedWidth_ > 0; }
    virtual bool HasFixedHeight() const { return fixedHeight_ > 0; }

    int Span() const { return span_; }
    // Columns the cell covers; 1 unless set here.
    void SetSpan(int span) { span_ = span > 0 ? span : 1; }
    int Width() const { return width_; }
    const TDocList<TDocItem*>& Contents() const { return contents_; }

private:
    void InitWithText(TDocItem* styleFrom, const std::string& text);
    // The cell padding of the table that holds the cell's row (0 outside a table).
    int TablePadding() const;
    int span_ = 1;
    TDocList<TDocItem*> contents_;
    int width_ = 0;
    int fixedWidth_ = 0;
    int height_ = 0;
    int fixedHeight_ = 0;
};

class TDocColumn : public TDocItem {
public:
    explicit TDocColumn(int width = 0) { Init(width); }
    void Init(int width) {
        width_ = width;
        fixed_ = 0;
    }
    int GetWidth() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    void SetFixed(int flag) { fixed_ = flag; }
    bool IsFixed() const { return fixed_ != 0; }

private:
    int width_ = 0;
    int fixed_ = 0;
};

class TDocRow : public TDocItem {
public:
    TDocRow() { Init(); }
    // Deletes the cells.
    ~TDocRow() override;
    void Init();
    // Makes the row the cell's parent, appends it and returns it.
    virtual TDocCell* AddCell(TDocCell* cell, int height = 0);
    // The cell at a 0-based index (a negative index gives the first), null past the last.
    virtual TDocCell* GetCell(int index) const;
    virtual int GetCellWidth(HDC dc, int index, int scale, BOOL remeasure);
    // The tallest of the row's cells; 0 without cells.
    virtual int GetHeight(HDC dc, int scale, BOOL remeasure);

    const TDocList<TDocCell*>& Cells() const { return cells_; }
    int RequestedHeight() const { return requestedHeight_; }

private:
    TDocList<TDocCell*> cells_;
    int requestedHeight_ = 0;
};

class TDocTable : public TDocItem {
public:
    // width: 0 the whole room, 1 to 100 a percentage of it, above 100 that many document units (at most
    // the room).  border: frame width in device pixels, 0 or less for none.
    explicit TDocTable(int width = 0, int border = 1) { Init(width, border); }
    // Deletes the rows (with their cells) and the column records.
    ~TDocTable() override;
    void Init(int width, int border);

    TDocRow* AddHeadingRow(TDocRow* row);
    TDocRow* AddRow(TDocRow* row);
    // Column index gets the width and flag, columns before it being made (width 0) when missing.
    void SetColumnWidth(int index, int width, int fixed);
    // The most cells of one row (spans not added), over the heading rows when there are any.
    int ColumnCount() const;
    int FixedColumnCount() const;
    int ColumnWidth(int index) const;
    // Sum over the column records of width + cell spacing.
    int TotalWidth() const;
    // Measures the cells and fits the columns to availableWidth (see the table width); gives every cell
    // the width of the columns it covers.  Widths here leave out the cells' padding.
    void Layout(HDC dc, int scale, int availableWidth);

    // Lays the table out in box (document units: left, top and right in; bottom out, and top moved to the
    // sheet's top when a page break happened) and draws it unless measureOnly or the document is not on
    // the sheet it draws.  The drawn rows, padding of every cell included, fit the room the box gives.  A
    // body row that does not fit starts a new sheet, which repeats the heading rows; a row taller than a
    // whole sheet is cut at the bottom of the body.
    virtual int Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale);
    // How far below its top the table reaches before its first body row has ended, from the heights the
    // last Render remembered (nothing is measured): the room a sheet must have left for the table to begin
    // on it rather than on the next one.
    int LeadHeight(HDC dc, int scale);

    int cellPadding = 20;
    int cellSpacing = 20;
    int borderWidth = 1;
    int width = 0;
    const TDocList<TDocRow*>& HeadingRows() const { return headingRows_; }
    const TDocList<TDocRow*>& BodyRows() const { return bodyRows_; }
    HDC LayoutDC() const { return layoutDC_; }
    int LayoutScale() const { return layoutScale_; }

private:
    friend class TTablePainter;
    void ClearColumns();
    // Lays out and draws the heading rows from box->top, each measured in its columns; box->top ends below
    // the last one, after its padding and spacing.
    void PaintHeadingRows(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale);
    TDocList<TDocRow*> headingRows_;
    TDocList<TDocRow*> bodyRows_;
    TDocList<TDocColumn*> columns_;
    HDC layoutDC_ = nullptr;
    int layoutScale_ = 0;
};
