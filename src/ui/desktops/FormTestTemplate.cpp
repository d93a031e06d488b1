/*
 * Fills the form with a single list that draws its rows from the template manager. The scroll
 * position is a static that outlives each form, so a newly built list can start where the previous
 * one stood.
 */
#include "FormTestTemplate.h"

#include "OSMainAccess.h"
#include "TestTemplateManager.h"
#include "ZendalLayoutListWindow.h"

namespace {

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;

} // namespace

FormTestTemplate::FormTestTemplate(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {
    // Inside the constructor this runs this class's build(), not an override of a derived class.
    build();
}

FormTestTemplate::~FormTestTemplate() = default;

int& FormTestTemplate::savedScrollPosition() {
    static int position = 0;
    return position;
}

void FormTestTemplate::build() {
    // The Coordinator builds the part again once placed: one list, not two.
    removeAllChildren();
    TestTemplateManager& templates = TestTemplateManager::instance();
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(0, 0, width(), height(), &templates));
    // The list is given the address of the position, which must outlive it; the function's static
    // does.
    list->setOffsetSink(&savedScrollPosition());
    list->setScrollPosition(savedScrollPosition());
    list->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 32, 0));
    list->setTextColour(kWhite);
    list->setBackgroundColour(kBlack);
    addChild(list);
}

ZendalLayoutWindow::Window FormTestTemplate::createInstance() {
    return Window(new FormTestTemplate());
}
