/*
 * Small helpers shared by the curve tools, covering result spans, display modes, per-cent texts,
 * messages and compression signs. They keep no state of their own and work through the tool, the
 * coefficient or the application services.
 */
#include "CurveToolSupport.h"

#include "ApplicationMessagePoster.h"
#include "RunExportServices.h"
#include "ToolSetup.h"
#include "ZendalDisplayFormatManager.h"

#include <cmath>

// Needs a tool with at least one coefficient. Indexes 12.9 and 40.2 come back as 12 and 40.
bool FirstCoefficientResultSpan(const VisualTool& tool, std::int32_t& code, double& startIndex, double& endIndex) {
    const KvCoefficientPtr coefficient = tool.coefficientAt(0);
    code = 3;
    startIndex = std::trunc(coefficient->getStartResultIndex());
    endIndex = std::trunc(coefficient->getEndResultIndex());
    return true;
}

void ResetToolDisplayModes(const KvCoefficientPtr& coefficient) {
    coefficient->setDefaultModes();
    if (!CanEditCurrentTest())
        ShowOnGraphOnly(coefficient);
}

void ShowOnGraphOnly(const KvCoefficientPtr& coefficient) {
    coefficient->setDisplayModes(L"No", L"No", L"Yes", L"Yes");
}

std::wstring PercentValueText(double value) {
    constexpr std::int32_t kPercentKind = 14;
    return ZendalDisplayFormatManager::instance().formatByKind(value, kPercentKind) +
           RunExportServices::current().unitLabelForKind(kPercentKind);
}

void PostToolMessage(const wchar_t* id) {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage,
                                                     {}, {}, {}, {}, {});
}

// With direction -1, (3, 50) becomes (-3, -50) on kind 2 but (3, -50) on kind 1.
void ApplyCompressionSigns(std::int32_t graphKind, std::int32_t direction, double& x, double& y) {
    if (direction != -1)
        return;
    y = -y;
    if (graphKind == 2 || graphKind == 3)
        x = -x;
}
