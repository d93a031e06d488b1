#pragma once

#include "ZendalLayoutWindow.h"

class ZendalLayoutListWindow;

// The statistics table of the main screen: a list window over the statistics rows of the current
// test's runs, rebuilt before every paint while there are runs, so it shows figures over the current
// runs. "VerScrollSetLevel" scrolls it.
class FormSigmaDataView : public ZendalLayoutWindow {
public:
    FormSigmaDataView(int x = 0, int y = 0, int width = 0, int height = 0);
    ~FormSigmaDataView() override;

    void build() override;
    void paintContent(DeviceContext dc) override;
    // "VerScrollSetLevel" (code 300): the list scrolls to text 1 as a whole number (0 when it is none)
    // and the answer is 6202, with or without a list; the rest goes to the base.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;

    ZendalLayoutListWindow* listWindow() const { return m_listWindow; }

private:
    // Owned by the child list.
    ZendalLayoutListWindow* m_listWindow = nullptr;
};
