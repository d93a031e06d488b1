/*
 * Shows the file catalogue as a two-column list. The page is both the parent window of the list
 * and the view the list is given, so build() creates the list and the view methods supply its rows
 * from QuorbitFileManager. Nothing is cached here, so row count and cell text follow the catalogue
 * as it stands at each call.
 */
#include "QuorbitFormFile.h"

#include "LayoutCodes.h"
#include "ManagerPrompt.h"
#include "OSMainAccess.h"
#include "QuorbitFileManager.h"
#include "QuorbitForm.h"
#include "RequestRedraw.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextManager.h"

#include <utility>

QuorbitFormFile::QuorbitFormFile(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

QuorbitFormFile::~QuorbitFormFile() = default;

void QuorbitFormFile::build() {
    Vantrel::SettingsPages::ApplyPageColours(*this);
    ManagerPrompt::instance()->setPrompt(L"FileLoc");
    // The last argument passes the page as the list's view; the list is inset by 10 on each side,
    // so a page 600 wide gives a list 580 wide.
    const ZendalLayoutWindow::Window list(
        new ZendalLayoutListWindow(10, 10, width() - 20, height() - 20, this));
    list->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0));
    list->setBorderColour(NimbralOSColor{0, 0, 0});
    list->setBackgroundColour(NimbralOSColor{255, 255, 255});
    addChild(list);
    RequestRedraw();
}

int QuorbitFormFile::handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    // Only the visibility query for this one key is answered here; the same key with another code
    // still goes to the base.
    if (code == LayoutCode::kVisibilityQuery && key.text() == L"FMBrowse")
        return LayoutCode::kQueryNo;
    return ZendalLayoutWindow::handleQuery(key, code, text1, text2, text3, text4, text5);
}

ZendalLayoutWindow::Window QuorbitFormFile::createInstance() {
    return ZendalLayoutWindow::Window(new QuorbitFormFile());
}

int QuorbitFormFile::rowCount() {
    return QuorbitFileManager::instance().size();
}

int QuorbitFormFile::columnWidth(int column) {
    // The folder takes the rest of the list.
    return column == 0 ? 300 : -1;
}

std::wstring QuorbitFormFile::cellText(int column, int row, int) {
    QuorbitFileManager& files = QuorbitFileManager::instance();
    // The catalogue is read anew for each cell, so a row index from an earlier, longer count
    // yields empty text instead of reaching at().
    if (row < 0 || row >= files.size())
        return {};
    const auto record = files.at(row);
    // Column 0 translates the record's "cId" as a phrase key; any other column shows the folder
    // name untranslated.
    if (column == 0)
        return ZendiTextManager::instance().phraseText(
            ZendalDataGuid(record->fieldText(ZendalDataGuid(L"cId"))));
    return record->fieldText(ZendalDataGuid(L"FMFolderName"));
}
