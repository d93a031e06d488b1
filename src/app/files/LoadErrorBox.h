#pragma once

#include <string>

// The message box of the file loaders: error icon, no owner window, the title "Load Error". On standard
// error when no box can be shown. Tests put a double in its place (ZendalInstanceSeam). GUI thread only.
class LoadErrorBox {
public:
    static constexpr const char* kTitle = "Load Error";

    LoadErrorBox() = default;
    LoadErrorBox(const LoadErrorBox&) = delete;
    LoadErrorBox& operator=(const LoadErrorBox&) = delete;
    virtual ~LoadErrorBox();

    virtual void show(const std::wstring& text);

    static LoadErrorBox& instance();
};
