#pragma once

#include "WindowsTestSupport.h"

#include "LayoutHost.h"
#include "LayoutModeButton.h"
#include "NimbralOSIcon.h"
#include "TestLibraryServices.h"
#include "TestManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextConversion.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

// An icon that remembers the resource it was made from.
class ResourceIcon : public NimbralOSIcon {
public:
    ResourceIcon(int id, int width, int height) : m_id(id) {
        m_width = width;
        m_height = height;
    }
    const int m_id;
};

// Icons that remember their resource.
class IconOSMain : public KeysOSMain {
public:
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        return SmartCountedPtr<NimbralOSIcon>(new ResourceIcon(id, width, height));
    }
};

// Every test file of the folder loads as a blank test of its name.
class BlankTestLibrary : public TestLibraryServices {
public:
    KvTestPtr loadTest(const std::wstring& name) override {
        const KvTestPtr test = MakeCounted<KvTest>();
        test->setTestFilePath(L"Tests\\" + name + L".vnttestdef");
        return test;
    }
};

// The class name of a window.
inline std::string WindowClassName(const ZendalLayoutWindow& window) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 ? name.get() : typeid(window).name();
    const std::string anonymous = "(anonymous namespace)::";
    if (text.starts_with(anonymous))
        text.erase(0, anonymous.size());
    return text;
}

// One line per child of the window, in order: class, the button's id or the window's name, the
// rectangle, and for a button its icon (and its size when it is not 64 x 64), a selected style and its
// long press. Windows marked for removal are left out.
inline std::vector<std::string> DumpChildren(const ZendalLayoutWindow& window) {
    std::vector<std::string> lines;
    for (const auto& child : window.children()) {
        if (child->isMarkedForRemoval())
            continue;
        const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get());
        std::string line =
            WindowClassName(*child) + " " +
            Vantrel::Text::ToUtf8(button ? button->ZendalLayoutButton::eventId().text() : child->name()) +
            " " + std::to_string(child->x()) + "," + std::to_string(child->y()) + " " +
            std::to_string(child->width()) + "x" + std::to_string(child->height());
        if (button) {
            if (const auto* icon = dynamic_cast<const ResourceIcon*>(button->icon().get())) {
                line += " icon" + std::to_string(icon->m_id);
                if (icon->width() != 64 || icon->height() != 64)
                    line += "@" + std::to_string(icon->width()) + "x" + std::to_string(icon->height());
            }
            if (button->style() == ZendalLayoutButton::kStyleTile)
                line += " selected";
            if (!button->longPressKey().text().empty())
                line += " long:" + Vantrel::Text::ToUtf8(button->longPressKey().text());
            if (button->m_disabled)
                line += " disabled";
        }
        lines.push_back(line);
    }
    return lines;
}

// The application fixture with icons that remember their resource, the product as the framework's
// host, and a test library over blank tests: one a name of libraryNames() in the tests folder.
class LibraryFixture : public WindowsFixture {
protected:
    virtual std::vector<const char*> libraryNames() const { return {"Alpha", "Beta", "Gamma"}; }
    void SetUp() override {
        WindowsFixture::SetUp();
        for (const char* name : libraryNames())
            writeDataFile(std::string("Tests/") + name + ".vnttestdef", "");
        m_tests = std::make_unique<TestManager>();
        m_useTests.emplace(m_tests.get());
    }
    void TearDown() override {
        gKvTestPtr.reset();
        m_useTests.reset();
        m_tests.reset();
        WindowsFixture::TearDown();
    }

    SmartCountedPtr<IconOSMain> m_icons{new IconOSMain};
    OSMainAccess::Scoped m_useIcons{m_icons};
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
    BlankTestLibrary m_library;
    ZendalInstanceSeam<TestLibraryServices>::Scoped m_useLibrary{&m_library};
    std::unique_ptr<TestManager> m_tests;
    std::optional<ZendalInstanceSeam<TestManager>::Scoped> m_useTests;
};
