/*
 * Turns the painted windows into tab-separated text and puts it in a file when it differs from the
 * text written last. A recursive walk gathers the lines from the top window and the popups, and
 * the result is compared with the stored copy before the disk is touched. That copy changes only
 * after the finished file has taken its final name, so a failed attempt is repeated on the next
 * call.
 */
#include "WindowListLog.h"

#include "PopupWindowList.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

void AddLine(std::string& text, const std::string& id, int x, int y, int width, int height) {
    text += id + '\t' + std::to_string(x) + '\t' + std::to_string(y) + '\t' + std::to_string(width) + '\t' +
            std::to_string(height) + '\n';
}

// Tabs and line ends in an id would break the line apart.
std::string IdText(const std::wstring& id) {
    std::string text = Vantrel::Text::ToUtf8(id);
    for (char& character : text)
        if (character == '\t' || character == '\n' || character == '\r')
            character = ' ';
    return text;
}

// The window and its children at the places they were last painted (their place on the drawing surface).
void AddTree(std::string& text, ZendalLayoutWindow& window, int screenX, int screenY) {
    // A window that is hidden or awaiting removal drops its whole subtree, because the walk
    // returns before it reaches the children.
    if (window.isMarkedForRemoval() || !window.isVisible())
        return;
    const int x = screenX + window.absoluteX();
    const int y = screenY + window.absoluteY();
    // An edit box goes by its key, as its editor knows it.
    const auto* const box = dynamic_cast<const ZendalLayoutEditBox*>(&window);
    const std::wstring id = box && window.id().text().empty() ? box->key().text() : window.id().text();
    if (!id.empty())
        AddLine(text, IdText(id), x, y, window.width(), window.height());
    if (auto* const list = dynamic_cast<ZendalLayoutListWindow*>(&window)) {
        const int rowHeight = list->rowHeight();
        const int rows = list->view()->rowCount();
        // The bound is inclusive, so up to one row more than a page is listed. With 10 rows a
        // page, first row 5 and 12 rows in all, places 0 to 6 give rows 5 to 11.
        for (int place = 0; place <= list->rowsPerPage() && list->firstRow() + place < rows; ++place) {
            const int row = list->firstRow() + place;
            // Header rows push the data rows down: with one header row and a row height of 20,
            // place 0 lies 20 below the list's top.
            AddLine(text, WindowListLog::kRowPrefix + IdText(list->view()->cellText(0, row, 0)), x,
                    y + (list->headerRows() + place) * rowHeight, list->width(), rowHeight);
        }
    }
    for (const ZendalLayoutWindow::Window& child : window.children())
        AddTree(text, *child, screenX, screenY);
}

} // namespace

WindowListLog::WindowListLog() : WindowListLog(std::getenv(kWindowListVariable)) {}

WindowListLog::WindowListLog(const char* path) {
    if (path && *path)
        m_path = path;
}

std::string WindowListLog::listText(const ZendalLayoutWindow::Window& top, PopupWindowList& popups, int screenX,
                                    int screenY, int width, int height) {
    std::string text;
    AddLine(text, kMainWindowId, screenX, screenY, width, height);
    if (top)
        AddTree(text, *top, screenX, screenY);
    for (std::size_t index = 0; index < popups.size(); ++index)
        AddTree(text, *popups.at(index), screenX, screenY);
    return text;
}

void WindowListLog::write(const ZendalLayoutWindow::Window& top, PopupWindowList& popups, int screenX, int screenY,
                          int width, int height) {
    if (!enabled())
        return;
    std::string text = listText(top, popups, screenX, screenY, width, height);
    if (text == m_written)
        return;
    const std::string temporary = m_path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Returning here leaves m_written as it was, so the next call tries again.
        if (!out.flush())
            return;
    }
    if (std::rename(temporary.c_str(), m_path.c_str()) == 0)
        m_written = std::move(text);
}
