// The table, its rows and the column layout.
#include "doctable.h"

#include <algorithm>

// The table owns its rows and column records: rows must come from new, and a row added twice would
// be deleted twice.
TDocTable::~TDocTable() {
    ClearColumns();
    headingRows_.Each([](TDocRow*& row) { delete row; });
    bodyRows_.Each([](TDocRow*& row) { delete row; });
}

void TDocTable::Init(int tableWidth, int border) {
    kind_ = DocKindTable;
    cellPadding = 20;
    cellSpacing = 20;
    layoutDC_ = nullptr;
    layoutScale_ = 0;
    width = tableWidth;
    borderWidth = border;
}

TDocRow* TDocTable::AddHeadingRow(TDocRow* row) {
    if (row)
        row->SetParent(this);
    // A null row is stored as well, which is why the walks over the rows test for null.
    headingRows_.PushBack(row);
    return headingRows_.Tail()->Value();
}

TDocRow* TDocTable::AddRow(TDocRow* row) {
    if (row)
        row->SetParent(this);
    bodyRows_.PushBack(row);
    return bodyRows_.Tail()->Value();
}

// Clears the list after deleting, because Layout fills it again.
void TDocTable::ClearColumns() {
    columns_.Each([](TDocColumn*& column) { delete column; });
    columns_.Clear();
}

// Layout begins by clearing the column records, so a width set here lasts only until the next
// Layout. On an empty table, index 2 first makes two records of width 0 and then the one asked
// for.
void TDocTable::SetColumnWidth(int index, int columnWidth, int fixed) {
    if (index < 0)
        return;
    int position = 0;
    for (auto* node = columns_.Head(); node; node = node->GetNext(), ++position)
        if (position == index) {
            node->Value()->SetWidth(columnWidth);
            node->Value()->SetFixed(fixed);
            return;
        }
    while (columns_.Count() < index)
        columns_.PushBack(new TDocColumn(0));
    TDocColumn* column = new TDocColumn(columnWidth);
    column->SetFixed(fixed);
    columns_.PushBack(column);
}

int TDocTable::ColumnCount() const {
    const TDocList<TDocRow*>& rows = headingRows_.IsEmpty() ? bodyRows_ : headingRows_;
    int most = 0;
    rows.Each([&](TDocRow* row) {
        if (row)
            most = std::max(most, row->Cells().Count());
    });
    return most;
}

int TDocTable::FixedColumnCount() const {
    int fixed = 0;
    columns_.Each([&](TDocColumn* column) { fixed += column->IsFixed() ? 1 : 0; });
    return fixed;
}

int TDocTable::ColumnWidth(int index) const {
    if (index < 0)
        return 0;
    auto* node = columns_.Head();
    for (; node && index > 0; --index)
        node = node->GetNext();
    return node ? node->Value()->GetWidth() : 0;
}

// Spacing is counted after the last column too: three columns of 100 with spacing 20 make 360.
int TDocTable::TotalWidth() const {
    int total = 0;
    columns_.Each([&](TDocColumn* column) { total += column->GetWidth() + cellSpacing; });
    return total;
}

// Rebuilds the column records from natural widths, picks a target width, stretches or shrinks the
// columns that are not fixed, then hands the result to the cells. When there are heading rows only
// they are measured, so a wide body cell does not widen its column.
void TDocTable::Layout(HDC dc, int scale, int availableWidth) {
    ClearColumns();
    // Natural widths: a spanning cell claims its whole width for its first column.
    const TDocList<TDocRow*>& sourceRows = headingRows_.IsEmpty() ? bodyRows_ : headingRows_;
    sourceRows.Each([&](TDocRow* row) {
        if (!row)
            return;
        int col = 0;
        row->Cells().Each([&](TDocCell* cell) {
            if (!cell)
                return;
            // TRUE makes the cell measure again; its remembered width may be the column width that
            // an earlier Layout stored.
            const int natural = cell->GetWidth(dc, scale, TRUE);
            // The widest cell decides both width and fixed flag: a fixed cell of 80 under a free
            // one of 120 leaves the column free at 120.
            if (natural > ColumnWidth(col))
                SetColumnWidth(col, natural, cell->HasFixedWidth() ? 1 : 0);
            col += cell->Span();
        });
    });

    int target;
    // A width of 50 with 900 available gives a target of 450.
    if (width >= 1 && width <= 100)
        target = width * availableWidth / 100;
    else if (width == 0 || width > availableWidth)
        target = availableWidth;
    else
        target = width;

    const int n = ColumnCount();
    const int f = FixedColumnCount();
    // Taken before any column grows, so that each free column is offered the same increase.
    const int t0 = TotalWidth();
    // Requiring f < n also keeps the divisor n - f above zero.
    if (TotalWidth() < target && f < n) {
        // Widening in steps of 5; the last column (or one that overshoots) takes up the difference.
        for (auto* node = columns_.Head(); node; node = node->GetNext()) {
            TDocColumn* column = node->Value();
            if (column->IsFixed() || TotalWidth() + 4 >= target)
                continue;
            // Columns of 100 and 50 with spacing 20 total 190. For a target of 404 each is offered
            // 107: the first becomes 207, rounded down to 205, the second 157, rounded to 155. The
            // total is then 400, and the last column takes the missing 4 to end at 159.
            column->SetWidth(((column->GetWidth() + (target - t0) / (n - f)) / 5) * 5);
            if (TotalWidth() > target || !node->GetNext())
                column->SetWidth(column->GetWidth() - (TotalWidth() - target));
        }
    } else if (f < n) {
        // Narrowing: the free columns share what is too much; a column that reaches 0 drops out and the
        // others share the rest in the next pass.  Each pass reaches the target or empties a column, so
        // the narrowing ends at the target or when the free columns have nothing left to give.
        for (int pass = 0; pass <= columns_.Count(); ++pass) {
            int giving = 0;
            columns_.Each(
                [&](TDocColumn* column) { giving += !column->IsFixed() && column->GetWidth() > 0; });
            const int excess = TotalWidth() - target;
            if (giving == 0 || excess <= 0)
                break;
            // Rounded up so that a small excess still cuts at least 1. Widths 30, 100 and 100 with
            // spacing 20 total 290; for a target of 170 the share is 40, giving 0, 60 and 60. The
            // next pass has 10 left over two columns and ends at 55 each.
            const int share = (excess + giving - 1) / giving;
            columns_.Each([&](TDocColumn* column) {
                if (column->IsFixed() || column->GetWidth() <= 0)
                    return;
                // The last limit is worked out afresh for each column, so the rounded-up share
                // cannot take the total below the target.
                const int cut = std::min({column->GetWidth(), share, TotalWidth() - target});
                if (cut > 0)
                    column->SetWidth(column->GetWidth() - cut);
            });
        }
    }

    // Heading and body cells both get their widths from the same records, which keeps the columns
    // aligned. A column without a record adds 0.
    for (const TDocList<TDocRow*>* rows : {&headingRows_, &bodyRows_})
        rows->Each([&](TDocRow* row) {
            if (!row)
                return;
            int col = 0;
            row->Cells().Each([&](TDocCell* cell) {
                if (!cell)
                    return;
                int covered = 0;
                for (int k = 0; k < cell->Span(); ++k)
                    covered += ColumnWidth(col + k);
                cell->SetWidth(covered);
                col += cell->Span();
            });
        });
    layoutDC_ = dc;
    layoutScale_ = scale;
}
