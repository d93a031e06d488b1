#pragma once

#include "CoefficientDefinitionSection.h"
#include "KvScope.h"
#include "ZendalDataUnicodeString.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class NimbralOSIcon;
class ZendalEditing;

// Where on a run's curve the coefficient is taken: a row per scope point (at most two) with the step
// field and, for bound 0 when the scope has an offset, the connect code, the offset and its units. The
// edits go to every tool coefficient of the edited object, so all coefficients of one graph tool share
// one scope. A units change switches every bound to the new units, rewrites the offsets from the
// selected run's readings at the result position and posts "RegenerateCoefDefinitionFields" once. A
// release on the start or end icon asks the graph to pick that point next. GUI thread only.
class CoefficientDefinitionSectionScope : public CoefficientDefinitionSection {
public:
    using Value = SmartCountedPtr<ZendalDataUnicodeString>;
    using Editor = SmartCountedPtr<ZendalEditing>;

    CoefficientDefinitionSectionScope(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                      const ZendalDataGuid& updateEvent);
    ~CoefficientDefinitionSectionScope() override;

    // ---- The operations in slot order ----
    std::int32_t fullHeight() const override { return 38 * coefficient()->scopeCount() + 15; }
    std::wstring titleText() const override { return L"CoefficientSectionScope"; }
    // The header, and while unlocked a left release on a shown point's icon.
    bool hitTitleBar(const ZendalLayoutEvent& event, std::int32_t offset) const override;
    // A release on an icon posts "AssignNextAnchor" with the point number; else the header's handling.
    bool handleClick(const ZendalLayoutEvent& event, std::int32_t offset) override;
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    bool applyEdits() override;
    // Puts the stored texts back into the fields; answers false.
    bool refreshEdits() override;
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;

    // ---- Accessors, by point i (0, 1) and by 2 * i + bound ----
    const Value& stepValue(std::int32_t point) const { return m_stepValues.at(static_cast<std::size_t>(point)); }
    const Value& offsetValue(std::int32_t index) const { return m_offsetValues.at(static_cast<std::size_t>(index)); }
    const Editor& stepEditor(std::int32_t point) const { return m_stepEditors.at(static_cast<std::size_t>(point)); }
    const Editor& offsetEditor(std::int32_t index) const {
        return m_offsetEditors.at(static_cast<std::size_t>(index));
    }
    ZendalDataGuid& unitsSelection(std::int32_t index) { return m_units.at(static_cast<std::size_t>(index)); }
    ZendalDataGuid& connectCodeSelection(std::int32_t index) {
        return m_connectCodes.at(static_cast<std::size_t>(index));
    }

private:
    // The connect code, offset and units controls of one bound, at (bx, by).
    void buildFields(ZendalLayoutWindow& view, std::int32_t point, std::int32_t bound, const KvScope& scope,
                     const CoefficientField& offset, std::int32_t bx, std::int32_t by);
    // The typed step texts (as stored) into every tool coefficient, or into none when one of them
    // refuses its point's text; true when a text differed.
    bool applyStepTexts(const std::vector<KvCoefficientPtr>& tools, const std::array<std::wstring, 2>& typed);
    // The connect codes and offsets into one tool coefficient, its step fields shown again; true when
    // an offset changed.
    bool applyToScopes(KvCoefficient& tool);
    // The first shown bound whose units selection differs from the scope's units; empty for none.
    std::wstring changedUnits(const KvCoefficient& tool) const;
    // Every bound of the tool coefficient to the units, its offset rewritten.
    void applyUnits(KvCoefficient& tool, const std::wstring& units);
    // 0 start icon, 1 end icon, -1 neither (or locked).
    std::int32_t iconUnder(const ZendalLayoutEvent& event) const;

    std::array<Editor, 2> m_stepEditors;
    std::array<Value, 2> m_stepValues;
    std::array<Editor, 4> m_offsetEditors;
    std::array<Value, 4> m_offsetValues;
    std::array<ZendalDataGuid, 4> m_units;
    std::array<ZendalDataGuid, 4> m_connectCodes;
    SmartCountedPtr<NimbralOSIcon> m_startIcon;
    SmartCountedPtr<NimbralOSIcon> m_endIcon;
};

// The stored step text as the step field shows it: a plain number at most 1 is the start phrase, one at
// least the current test's step count the finish phrase; an empty text, any other number and a label
// stay as they are.
std::wstring NormalizeScopeStepText(const std::wstring& text);
// The step field's text as stored: empty reads as the start (point 0) or finish (point 1) phrase; the
// start phrase is "1", the finish phrase the step count; any other text is kept.
std::wstring ParseScopeStepText(const std::wstring& text, bool endPoint);
