#pragma once

#include "CoefficientDefinitionSection.h"
#include "DefinitionEditField.h"

#include <array>
#include <cstddef>

// How a graph tool computes its results: the algorithm box, the input-axis box and the tool's numeric
// parameters (sensitivity, percentage drop, drop rate, leg length, index constraint, yield offset and the
// two slopes), each shown only when the coefficient's class asks for it. The boxes write into the two
// selections; `applyEdits` takes them and the fields into the coefficient (a tool's object passes them
// to every tool coefficient). A new algorithm asks for a new page, since it shows other fields.
class CoefficientDefinitionAlgorithm : public CoefficientDefinitionSection {
public:
    // The parameter fields, in the order they are built, laid out and drawn.
    enum Parameter : std::size_t {
        kSensitivity,
        kPercentDrop,
        kDropRate,
        kLegLength,
        kIndexConstraint,
        kOffsetYield,
        kSlope,
        kSlope2,
        kParameterCount
    };

    using CoefficientDefinitionSection::CoefficientDefinitionSection;
    ~CoefficientDefinitionAlgorithm() override;

    // 60 for the two boxes (built or not), 28 for each of sensitivity, drop and rate, 36 for each of the
    // leg length, index constraint, yield offset and slope; the second slope shares the slope's row.
    std::int32_t fullHeight() const override;
    std::wstring titleText() const override { return L"CoefficientSectionAlgorithm"; }
    // Nothing while collapsed or without an algorithm section. An empty algorithm becomes the first
    // offered id; an input axis the list does not offer becomes its first name, in the coefficient too.
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    // A new algorithm posts "UpdateWhateverCoefficientDefinition", a new input axis "UpdateVisibleFields";
    // parameters compare exactly, a sensitivity is kept to 0..100 and shown as kept.
    bool applyEdits() override;
    // Only the first shown and built of sensitivity, drop, rate, leg length and yield offset is refreshed.
    bool refreshEdits() override;
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;

    // ---- Accessors ----
    const ZendalDataGuid& algorithmSelection() const { return m_algorithmSelection; }
    const ZendalDataGuid& inputAxisSelection() const { return m_inputAxisSelection; }
    const DefinitionEditField& field(Parameter parameter) const { return m_fields[parameter]; }

private:
    ZendalDataGuid m_algorithmSelection;
    ZendalDataGuid m_inputAxisSelection;
    std::array<DefinitionEditField, kParameterCount> m_fields;
};
