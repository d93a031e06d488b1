#pragma once

#include "LayoutModeButtonRounded.h"

#include <string>

// A choice button framed by four corner brackets that steps through the scope units; "ScopeCycles" is
// offered only for tests with cycles.
class LayoutScopeUnitsDisplay : public LayoutModeButtonRounded {
public:
    static constexpr const wchar_t* kScopeCycles = L"ScopeCycles";

    LayoutScopeUnitsDisplay(const ZendalDataGuid& id, int x, int y, int width, int height,
                            ZendalDataGuid* currentKey, std::wstring scope);
    ~LayoutScopeUnitsDisplay() override;

    void paintBackground(DeviceContext) override {}
    void paintBorder(DeviceContext dc) override;
    void activate(const ZendalLayoutEvent& event, int* closeFlag) override;

    // The bracket border, shared with the simple choice button.
    static void paintBrackets(ZendalLayoutButton& button, DeviceContext dc);

    const std::wstring& scope() const { return m_scope; }

private:
    std::wstring m_scope;
};
