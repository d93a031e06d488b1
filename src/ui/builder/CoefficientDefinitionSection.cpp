/*
 * Draws a section's title bar, remembers where it was drawn and turns a click on it into a change
 * of the expanded state. drawHeader records the rectangle that the hit test uses, so hits follow
 * the last drawing and need one to have taken place. handleClick flips a field in the settings and
 * posts the update event, while isExpanded reads that field afresh on each call, so there is no
 * copy to keep in step. buildControls, draw and handleNamedEvent give plain defaults for derived
 * sections.
 */
#include "CoefficientDefinitionSection.h"

#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "TarvishProduct.h"
#include "TestsSettingsManager.h"
#include "ZendalLayoutEvent.h"
#include "ZendiTextManager.h"

#include <cstdlib>

namespace {

// The current record's field under the key; empty when there is no record or no such field.
SettingsFieldPtr ExpandedField(const ZendalDataGuid& key) {
    TestsSettingsManager& settings = TestsSettingsManager::instance();
    // The tests run from the outside in: a record is asked for only when there are some, and the
    // field is fetched only when the record holds it.
    if (settings.size() == 0)
        return {};
    const auto record = settings.firstRecord("TestsSettings");
    if (!record || !record->holdsField(key))
        return {};
    return record->atKey(key);
}

bool IsLeftPressOrRelease(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kLeftDown || event.kind() == ZendalLayoutEvent::kLeftUp;
}

} // namespace

CoefficientDefinitionSection::CoefficientDefinitionSection(const KvCoefficientPtr& coefficient,
                                                           const ZendalDataGuid& expandedKey,
                                                           const ZendalDataGuid& updateEvent)
    : m_expandedKey(expandedKey), m_updateEvent(updateEvent), m_coefficient(coefficient) {}

CoefficientDefinitionSection::~CoefficientDefinitionSection() = default;

bool CoefficientDefinitionSection::isExpanded() const {
    const SettingsFieldPtr field = ExpandedField(m_expandedKey);
    return field && field->toInt() == 1;
}

NimbralOSColor CoefficientDefinitionSection::fieldColour() const {
    return m_coefficient->isLockedFromEditing() ? kSectionGrey : kSectionBlack;
}

bool CoefficientDefinitionSection::hitsRecordedRect(const ZendalLayoutEvent& event,
                                                    std::int32_t height) const {
    if (!IsLeftPressOrRelease(event))
        return false;
    // With x 200 and width -150 the bounds are 50 and 200; with width 150 they are 200 and 350.
    const std::int32_t left = m_width < 0 ? m_x + m_width : m_x;
    const std::int32_t right = left + std::abs(m_width);
    return event.x() >= left && event.x() <= right && event.y() >= m_y && event.y() <= m_y + height;
}

bool CoefficientDefinitionSection::hitTitleBar(const ZendalLayoutEvent& event, std::int32_t) const {
    return isCollapsible() && hitsRecordedRect(event, 16);
}

// Does not look at the event's position, so the caller has to ask hitTitleBar first. The press is
// claimed but changes nothing; the toggle waits for the release, so that one click toggles once.
bool CoefficientDefinitionSection::handleClick(const ZendalLayoutEvent& event, std::int32_t) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown)
        return true;
    if (event.kind() != ZendalLayoutEvent::kLeftUp)
        return false;
    // A record without the field has nothing to toggle; the page stays as it is.
    if (const SettingsFieldPtr field = ExpandedField(m_expandedKey))
        field->fromInt(field->toInt() != 0 ? 0 : 1);
    postUpdate();
    return true;
}

void CoefficientDefinitionSection::buildControls(ZendalLayoutWindow&, std::int32_t, std::int32_t,
                                                 std::int32_t) {}

void CoefficientDefinitionSection::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                        std::int32_t width) {
    drawHeader(dc, x, y, width);
}

std::int32_t CoefficientDefinitionSection::handleNamedEvent(const ZendalDataGuid&, std::int32_t,
                                                            const std::wstring&, const std::wstring&,
                                                            const std::wstring&, const std::wstring&,
                                                            const std::wstring&) {
    // Reports that the section did nothing with the event; a derived section that handles events
    // overrides this.
    return LayoutCode::kEventNotHandled;
}

void CoefficientDefinitionSection::drawHeader(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                              std::int32_t width) {
    m_x = x;
    m_y = y;
    m_width = width;
    std::int32_t mark = x;
    if (showsTitle()) {
        const auto style = OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 16, 0);
        const std::wstring title = ZendiTextManager::instance().phraseText(ZendalDataGuid(titleText()));
        dc->drawTextLeft(x, y, x + width, y + 20, kSectionGrey, title, style);
        // With x 10 and a title 80 wide the mark starts at 100 and the rule at 118. Without a
        // title the mark starts at x, and without a mark the rule takes its place.
        mark = x + dc->textWidth(style, title, static_cast<int>(title.size())) + 10;
    }
    if (isCollapsible()) {
        dc->drawLine(mark, y + 9, mark + 9, y + 9, kSectionGrey);
        // The horizontal stroke alone reads as a minus; the vertical one turns it into a plus
        // while the section is collapsed.
        if (!isExpanded())
            dc->drawLine(mark + 4, y + 5, mark + 4, y + 14, kSectionGrey);
        mark += 18;
    }
    if (showsHeaderRule())
        dc->drawLine(mark, y + 9, width, y + 9, kSectionGrey);
}

void CoefficientDefinitionSection::postUpdate(const std::wstring& text3) const {
    TarvishProduct::instance().postMessage(m_updateEvent, LayoutCode::kEvent, {}, {}, text3, {}, {});
}
