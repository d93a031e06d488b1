#pragma once

#include "CoefficientDefinitionSection.h"
#include "DefinitionEditField.h"

// The coefficient's label (and a markup text's text) at the top of the stack, without a title bar; over
// a run's results (the show-value flag) also its full name and value, in the colour of its tolerance
// check. A new label is renamed throughout the current test; an empty label, or one another result of
// the data step has, is refused and the box shows the old one again.
class CoefficientDefinitionSectionName : public CoefficientDefinitionSection {
public:
    CoefficientDefinitionSectionName(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                     const ZendalDataGuid& updateEvent, bool showValue);
    ~CoefficientDefinitionSectionName() override;

    bool showsHeaderRule() const override { return false; }
    bool showsTitle() const override { return false; }
    bool isCollapsible() const override { return false; }
    // 147 with a markup text, else 64; an empty coefficient throws "operator->() NULL PTR".
    std::int32_t fullHeight() const override;
    std::wstring titleText() const override { return L"CoefficientSectionName"; }
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    // True when the label or the markup text changed.
    bool applyEdits() override;
    // The label box shows the coefficient's label again; always false.
    bool refreshEdits() override;
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;

    // ---- Accessors ----
    const DefinitionEditField& labelField() const { return m_label; }
    const DefinitionEditField& markupField() const { return m_markup; }
    bool showsValue() const { return m_showValue; }

private:
    // Empty, or the label of another result of the current test's data step.
    bool isRefusedLabel(const std::wstring& label) const;

    std::int32_t m_valueColumnX = 0;
    DefinitionEditField m_label;
    DefinitionEditField m_markup;
    bool m_showValue = false;
};
