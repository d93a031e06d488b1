#pragma once

#include "DesktopsTestSupport.h"

#include "FormBigCenterPanel.h"
#include "J4VerticalDesktop.h"
#include "KvTest.h"
#include "MainScreenTestServices.h"
#include "ZendalInstanceSeam.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

// The window's class as it is spelled in the code.
inline std::string ClassOf(const ZendalLayoutWindow& window) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : typeid(window).name();
}

// One line per window, two spaces deeper per level: class, name and rectangle (x, y, width, height).
inline std::string DumpTree(const ZendalLayoutWindow& window, int depth = 0) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += ClassOf(window) + " \"" + std::string(window.name().begin(), window.name().end()) + "\" " +
            std::to_string(window.x()) + "," + std::to_string(window.y()) + " " +
            std::to_string(window.width()) + "x" + std::to_string(window.height()) + "\n";
    for (const auto& child : window.children())
        if (!child->isMarkedForRemoval())
            line += DumpTree(*child, depth + 1);
    return line;
}

// The desktop fixture with the main screen's services installed (both pause flags clear), the centre
// panel's notices emptied, a current test, and a desktop of 1280 x 1024 to build.
class VerticalDesktopFixture : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        MainScreenTestServices::instance().reset();
        ResetCenterPanelState();
        SetKeypadOpen(false);
        gKvTestPtr = MakeCounted<KvTest>();
    }
    void TearDown() override {
        ResetCenterPanelState();
        MainScreenTestServices::instance().reset();
        DesktopFixture::TearDown();
    }
    SmartCountedPtr<J4VerticalDesktop> buildDesktop(const wchar_t* mode, int width = 1280,
                                                    int height = 1024) {
        m_coordinator.setMode(ZendalDataGuid(mode));
        const SmartCountedPtr<J4VerticalDesktop> desktop(
            new J4VerticalDesktop(0, 0, width, height, L"FormStandardDesktop"));
        desktop->build();
        return desktop;
    }

    ZendalInstanceSeam<TestDesktopServices>::Scoped m_useServices{&MainScreenTestServices::instance()};
};
