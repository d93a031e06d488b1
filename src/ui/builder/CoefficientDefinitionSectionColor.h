#pragma once

#include "CoefficientDefinitionSection.h"

class ColorSettings;

// Five colour swatches sharing one colour record that starts as the coefficient's colour; a pressed
// swatch writes its colour there (and frames itself while the record holds it), `applyEdits` takes it
// into the coefficient. A colour alone never asks for a recomputation: `applyEdits` answers false.
class CoefficientDefinitionSectionColor : public CoefficientDefinitionSection {
public:
    CoefficientDefinitionSectionColor(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                      const ZendalDataGuid& updateEvent);
    ~CoefficientDefinitionSectionColor() override;

    std::int32_t fullHeight() const override { return 52; }
    std::wstring titleText() const override { return L"CoefficientSectionColor"; }
    // The record always; the swatches whenever the coefficient has a colour section, also while the
    // section is collapsed. An empty coefficient throws "operator->() NULL PTR".
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    bool applyEdits() override;

    const SmartCountedPtr<ColorSettings>& colourRecord() const { return m_colourRecord; }

private:
    ZendalDataGuid m_colourKey;
    SmartCountedPtr<ColorSettings> m_colourRecord;
};
