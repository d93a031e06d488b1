#pragma once

#include "CoefficientDefinitionSection.h"

#include <cstdint>
#include <string>

// Where the coefficient's result shows: up to five two-state switches (results, data view, graph, a
// pinned info box, slope), each holding its state as the event id it shows. Applying writes the four
// display modes every time and keeps the data-view column in step; only a pin change answers true, so
// only it makes the view recompute. A multi-run or temporary coefficient has no results or data-view
// switch; a formula or variable tool no pin or slope switch. GUI thread only.
class CoefficientDefinitionSectionWhere : public CoefficientDefinitionSection {
public:
    using State = SmartCountedPtr<ZendalDataGuid>;

    CoefficientDefinitionSectionWhere(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                      const ZendalDataGuid& updateEvent);
    ~CoefficientDefinitionSectionWhere() override;

    // ---- The operations in slot order ----
    std::int32_t fullHeight() const override { return 67; }
    std::wstring titleText() const override { return L"CoefficientSectionWhere"; }
    // The states are read from the coefficient always; the switches are made only while expanded.
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    bool applyEdits() override;
    // Re-reads the pin state (not for a formula or variable tool); answers false.
    bool refreshEdits() override;

    // ---- Accessors ----
    // The states in switch order: results, data view, graph, pin, slope. Each is shared with its switch.
    const State& resultsState() const { return m_resultsState; }
    const State& dataViewState() const { return m_dataViewState; }
    const State& graphState() const { return m_graphState; }
    const State& pinState() const { return m_pinState; }
    const State& slopeState() const { return m_slopeState; }

private:
    // Neither a formula tool nor a variable tool: the coefficient has a pin and a slope.
    bool hasPinAndSlope() const;

    State m_resultsState{new ZendalDataGuid};
    State m_dataViewState{new ZendalDataGuid};
    State m_graphState{new ZendalDataGuid};
    State m_pinState{new ZendalDataGuid};
    State m_slopeState{new ZendalDataGuid};
};

// A multi-run coefficient or tool, or one made while its test was closed to changes; a tool object
// answers for its current tool coefficient too.
bool IsRemovableWhenLocked(const KvCoefficient& coefficient);
