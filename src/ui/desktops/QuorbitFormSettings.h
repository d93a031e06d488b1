#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <string>

class ZendalData;
class ZendalEditing;

// The setup menu: one button for each group of settings the logged-in user may open, in six lines by
// group, each button posting its key (code 300) for the settings dispatcher to open the page. It holds
// no settings; the buttons follow the user and the rights of its last build, and a typing notice (code
// 302) builds it again. "Print" and "PrintPart2" are refused here, so no button sees them. GUI thread
// only.
class QuorbitFormSettings : public ZendalLayoutWindow {
public:
    QuorbitFormSettings() = default;
    QuorbitFormSettings(int x, int y, int width, int height, std::wstring name)
        : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}
    ~QuorbitFormSettings() override;

    // The settings colours and the buttons. Without a logged-in user, or without the phrase definition
    // "Channels" that sizes the buttons, it throws BaseException.
    void build() override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new QuorbitFormSettings); }

    // The value record and the load editor the menu shares while setup is open, made at its build; the
    // return to the normal desktop releases them (through the Coordinator's host).
    static const SmartCountedPtr<ZendalData>& sharedValue();
    static const SmartCountedPtr<ZendalEditing>& sharedLoadEditor();
    static void releaseSharedObjects();
};
