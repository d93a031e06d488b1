#pragma once

#include "CoefficientDefinitionSection.h"

#include <cstdint>
#include <string>

class LayoutFormulaBox;
class QuorbitFormula;

// The formula of a formula tool: a formula box over the formula object of the tool's formula coefficient
// (shared, so the box edits the coefficient in place) and the 29-key pad under it. A locked coefficient
// shows the box read-only and no pad. The keys post their ids; the box takes them as a child of the view
// and posts "FormulaChanged", which the view answers by computing the coefficient on the selected run.
// It shares the name section's expanded state. GUI thread only.
class CoefficientDefinitionSectionFormula : public CoefficientDefinitionSection {
public:
    // The start flag is taken and not used.
    CoefficientDefinitionSectionFormula(const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
                                        const ZendalDataGuid& updateEvent, bool startFlag);
    ~CoefficientDefinitionSectionFormula() override;

    // ---- The operations in slot order ----
    std::int32_t fullHeight() const override { return 222; }
    std::wstring titleText() const override { return L"CoefficientSectionAlgorithm"; }
    // Nothing while collapsed. The pad's keys come from the installed key maker, placed from the view's
    // left edge (45 per column, 4 units left of it), not from x.
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    // The box has already changed the formula object in place.
    bool applyEdits() override { return false; }
    // To the box while it has the focus, then the graph is told; otherwise not handled (6200).
    std::int32_t handleNamedEvent(const ZendalDataGuid& id, std::int32_t code, const std::wstring& text1,
                                  const std::wstring& text2, const std::wstring& text3,
                                  const std::wstring& text4, const std::wstring& text5) override;

    // ---- Own operations ----
    // With a selected run, every tool coefficient is reported changed so the graph redraws it.
    void refreshFromSelectedRun();

    // ---- Accessors ----
    // Empty until built; the box belongs to the view.
    LayoutFormulaBox* formulaBox() const { return m_formulaBox; }
    const SmartCountedPtr<QuorbitFormula>& formula() const { return m_formula; }

private:
    LayoutFormulaBox* m_formulaBox = nullptr;
    SmartCountedPtr<QuorbitFormula> m_formula;
};
