#pragma once

#include "KvCoefficient.h"
#include "NimbralOSColor.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

class NimbralOSDeviceContext;
class ZendalLayoutEvent;
class ZendalLayoutWindow;

// One section of the coefficient definition view's stack: its place as last drawn, its title bar (title,
// an expand mark and a rule), whether it is expanded, and the title-bar click that toggles that state.
// The expanded state lives in the current TestsSettings record under the section's key, not here, so
// it outlives the page (sections of one key share it). Concrete sections add their controls (child
// windows of the view), height and edits. Owned by the view through a counted pointer; GUI thread only.
class CoefficientDefinitionSection {
public:
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;

    CoefficientDefinitionSection(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                 const ZendalDataGuid& updateEvent);
    CoefficientDefinitionSection(const CoefficientDefinitionSection&) = delete;
    CoefficientDefinitionSection& operator=(const CoefficientDefinitionSection&) = delete;

    // ---- The operations in slot order ----
    virtual ~CoefficientDefinitionSection();
    virtual bool showsHeaderRule() const { return true; }
    virtual bool showsTitle() const { return true; }
    virtual bool isCollapsible() const { return true; }
    virtual bool hasHeader() const { return showsHeaderRule() || showsTitle() || isCollapsible(); }
    // The record's field under the key holds exactly 1; a missing record or field is collapsed.
    virtual bool isExpanded() const;
    virtual bool isShown() const { return true; }
    virtual std::int32_t headerHeight() const { return 16; }
    virtual std::int32_t fullHeight() const { return 50; }
    // Grey while the coefficient is locked from editing, else black.
    virtual NimbralOSColor fieldColour() const;
    // A phrase key; empty for a section without a title.
    virtual std::wstring titleText() const { return {}; }
    // A left press or release inside the title bar as last drawn (bounds included), for a collapsible
    // section only. The offset is not used.
    virtual bool hitTitleBar(const ZendalLayoutEvent& event, std::int32_t offset) const;
    // A press answers true; a release toggles the stored state (0 unless it was 0) and posts the update
    // event; anything else answers false.
    virtual bool handleClick(const ZendalLayoutEvent& event, std::int32_t offset);
    virtual void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width);
    virtual bool applyEdits() { return false; }
    virtual bool refreshEdits() { return false; }
    virtual void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width);
    virtual std::int32_t handleNamedEvent(const ZendalDataGuid& id, std::int32_t code,
                                          const std::wstring& text1, const std::wstring& text2,
                                          const std::wstring& text3, const std::wstring& text4,
                                          const std::wstring& text5);

    // ---- Accessors ----
    // The height the section takes in the stack: full when expanded, else the header's.
    std::int32_t stackHeight() const { return isExpanded() ? fullHeight() : headerHeight(); }
    const ZendalDataGuid& expandedKey() const { return m_expandedKey; }
    const ZendalDataGuid& updateEvent() const { return m_updateEvent; }
    const KvCoefficientPtr& coefficient() const { return m_coefficient; }
    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }
    std::int32_t width() const { return m_width; }

protected:
    // Records the place, then the title, the mark and the rule as the section asks for them.
    void drawHeader(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width);
    // A left press or release inside (x, y) .. (x + |width|, y + height), bounds included; a negative
    // width reaches left from x + width.
    bool hitsRecordedRect(const ZendalLayoutEvent& event, std::int32_t height) const;
    // The update event with code 300 and the texts given (the third is the only one a section fills).
    void postUpdate(const std::wstring& text3 = {}) const;

private:
    ZendalDataGuid m_expandedKey;
    ZendalDataGuid m_updateEvent;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    KvCoefficientPtr m_coefficient;
};

using CoefficientDefinitionSectionPtr = SmartCountedPtr<CoefficientDefinitionSection>;

// The grey of the title bar and of locked fields.
inline constexpr NimbralOSColor kSectionGrey{128, 128, 128, 0, false};
inline constexpr NimbralOSColor kSectionBlack{0, 0, 0, 0, false};
