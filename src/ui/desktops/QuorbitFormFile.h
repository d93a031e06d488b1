#pragma once

#include "ZendalLayoutWindow.h"
#include "ZendalListView.h"

// The file-locations page of the settings menu ("FileLoc"): the folder categories of the data folder
// in a list, one row per category with its folder. The browse feature ("FMBrowse") is never shown.
// The page is the list's view and reads the catalogue afresh at every call. GUI thread only.
class QuorbitFormFile : public ZendalLayoutWindow, public ZendalListView {
public:
    QuorbitFormFile() = default;
    QuorbitFormFile(int x, int y, int width, int height, std::wstring name);
    ~QuorbitFormFile() override;

    // The settings colours, the prompt "FileLoc", the list window 10 pixels inside the page.
    void build() override;
    // 6402 for the feature query of "FMBrowse"; every other query as the window base answers.
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    ZendalLayoutWindow::Window createInstance() override;

    // ---- The list: the category's phrase and its folder ----
    int rowCount() override;
    int columnCount() override { return 2; }
    int columnWidth(int column) override;
    std::wstring cellText(int column, int row, int line) override;
    bool hasHeaderRow() override { return false; }
    // Black: the view's default text is white, as the rows are.
    ListViewColour cellTextColour(int, int) override { return ListViewRgb(0, 0, 0); }
};
