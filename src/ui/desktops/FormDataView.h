#pragma once

#include "ZendalLayoutWindow.h"

// The table pane of the big centre panel: a list window over the run table (the chosen coefficients of
// the current test's runs) or, in the tolerance format, over the tolerance table, with a vertical and a
// horizontal scroll bar. GUI thread only.
class FormDataView : public ZendalLayoutWindow {
public:
    // Named "Unknown".
    FormDataView(int x, int y, int width, int height);
    ~FormDataView() override;

    void build() override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
};
