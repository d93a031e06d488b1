/*
 * Lets a format test supply its own settings source through a scoped seam, override single items
 * with set() and read the outcome through formats().
 */
#pragma once

#include "DefaultDisplayFormatSource.h"
#include "MainLog.h"
#include "TempDataFolder.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <string>
#include <utility>
#include <vector>

using DisplaySettings = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// A fresh current notation with its defaults for every test, changed item by item.
class DisplayFormatTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        InstallMainLog();
    }

    void set(const wchar_t* key, const wchar_t* text) { m_settings.setItemText(ZendalDataGuid(key), text); }
    void set(const DisplaySettings& settings) {
        for (const auto& [key, text] : settings)
            set(key, text);
    }
    const ZendalDisplayFormatManager& formats() const { return ZendalDisplayFormatManager::instance(); }

    DefaultDisplayFormatSource m_settings;

private:
    // Declared after m_settings so that it is destroyed first: the installed pointer must not
    // outlive the object it points to.
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useSettings{&m_settings};
};

inline std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (const wchar_t c : text)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    return narrow;
}
