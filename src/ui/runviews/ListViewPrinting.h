#pragma once

#include "ListViewDrawing.h"

#include <string>

class KvRun;

// The printing of every list view, page by page on a printing job: the scale search that fits the
// columns to the page width (1.0 down to 0.1), the pagination into row blocks and column pages, the
// header on the first page (logo, user, date and time, custom texts), column header rows, rows with grid
// lines, the statistics block after the last rows, page numbers and the footer. It works only through
// the view's own operations, so the data view and the tolerance view print through the same code.
// Cells are drawn as on the screen (ListViewDrawing). The print width scale is 1.0 again when printPages
// returns, also by an exception; pages are begun and ended in pairs, the caller beginning the document
// and its first page. GUI thread only.
class ListViewPrinting : public ListViewDrawing {
public:
    std::vector<Page> paginate(ZendalListView& view, Printing& job, ListPrintLayout& layout,
                               bool selectedOnly, bool graphFirst, bool withStatistics,
                               const std::wstring& batch) override;
    void printPages(ZendalListView& view, Printing& job, bool selectedOnly, bool withGraph, bool withData,
                    bool withStatistics, const std::wstring& batch) override;
    int printHeader(ZendalListView& view, Printing& job, ListPrintLayout& layout) override;
    void printFooter(ZendalListView& view, Printing& job, ListPrintLayout& layout, int base) override;
    int printColumnHeaders(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                           const Page& page, int cursor) override;
    int printRows(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                  const Page& page, int cursor) override;
    void printPageNumber(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                         const Page& page, int base) override;
    void printGraph(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                    int cursor) override;
    int printHeaderHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout) override;
    int printFooterHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout) override;
    int printColumnHeaderHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout) override;
    int printPageNumberHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout) override;

    // The run a printed row stands for: the view's run index of the row, -1 for the row-th shown run;
    // empty past the view's rows, out of range and without a current test.
    static SmartCountedPtr<KvRun> rowRun(ZendalListView& view, int row);

    static ListViewPrinting& instance();
};

// The printed form of a custom text: each "[name]" becomes the selected run's value of the coefficient
// of that name, formatted for its field kind with one blank and the unit label (a plain text as it
// stands, nothing for a value not set); without a selected run or such a coefficient the bare name. A
// "[" never closed prints the rest without it.
std::wstring ExpandPrintFieldText(const std::wstring& text);

// "LogosAndBitmaps/<name>" in the data folder.
std::wstring PrintLogoPath(const std::wstring& name);
