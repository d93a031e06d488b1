/*
 * Builds a row of two large buttons through ToolbarRow, from a short list of ids and placements.
 */
#include "FormBottomToolbarDoneQuit.h"

#include "ToolbarRow.h"

#include <utility>

FormBottomToolbarDoneQuit::FormBottomToolbarDoneQuit(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormBottomToolbarDoneQuit::~FormBottomToolbarDoneQuit() = default;

void FormBottomToolbarDoneQuit::build() {
    ToolbarRow row(*this);
    // The order matters: Done takes the right edge first, and Quit is then placed to the left of
    // the button before it.
    for (const auto& [id, mode] : {std::pair{L"Done", kPlaceTopRight}, std::pair{L"Quit", kPlaceLeft}}) {
        const ToolbarRow::Button button = ToolbarRow::iconButton(id, 200, 70, 0);
        ToolbarRow::setCommonLook(*button, 48);
        row.add(button, mode, 10, 0);
    }
}

ZendalLayoutWindow::Window FormBottomToolbarDoneQuit::createInstance() {
    return Window(new FormBottomToolbarDoneQuit());
}
