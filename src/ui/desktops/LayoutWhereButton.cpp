/*
 * Chooses one of two faces at each paint. The substitute icon is loaded only once test mode,
 * coefficient and graph kind have all called for it; otherwise, or when the load fails, the plain
 * face is drawn.
 */
#include "LayoutWhereButton.h"

#include "Coordinator.h"
#include "CurrentGraphKind.h"
#include "EditedCoefficient.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

namespace {

constexpr int kSubstituteIconId = 616;
constexpr int kSubstituteIconSize = 48;

} // namespace

LayoutWhereButton::LayoutWhereButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                                     Value currentValue, int style)
    : LayoutModeButton(id, x, y, width, height, std::move(icon), std::move(currentValue), style) {}

LayoutWhereButton::~LayoutWhereButton() = default;

bool LayoutWhereButton::showsSubstitute() {
    if (Coordinator::instance().inTestsStepsMode())
        return false;
    const KvCoefficientPtr coefficient = EditedCoefficient();
    // No coefficient under edit counts like one that has the tool: the plain face stays.
    if (!coefficient || coefficient->hasToolForGraphKind(CurrentGraphKind()))
        return false;
    // After a failed load the member stays empty, so the next paint that gets here tries again.
    if (!m_substituteIcon) {
        Icon made =
            OSMainAccess::current()->newIcon(kSubstituteIconId, kSubstituteIconSize, kSubstituteIconSize);
        // An icon that could not be loaded is not kept: the plain face shows instead.
        if (made && made->handle())
            m_substituteIcon = std::move(made);
    }
    return static_cast<bool>(m_substituteIcon);
}

void LayoutWhereButton::paintContent(DeviceContext dc) {
    if (!showsSubstitute()) {
        // The qualified call goes straight to the plain button's painting, past any override in
        // LayoutModeButton.
        ZendalLayoutButton::paintContent(dc);
        return;
    }
    const int iconWidth = m_substituteIcon->width();
    const int iconHeight = m_substituteIcon->height();
    dc->drawIcon(m_substituteIcon, (width() - iconWidth) / 2, (height() - iconHeight) / 2, iconWidth,
                 iconHeight);
}
