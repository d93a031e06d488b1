/*
 * Puts a formula box and a keypad on the page and lets the box edit the formula object in place.
 * Building finds the formula to edit, gives it to the box and lays out the keys, so no separate
 * apply step is needed. Named events go to the box only while it is focused, and after each one
 * the tool coefficients are reported as changed if a run is selected.
 */
#include "CoefficientDefinitionSectionFormula.h"

#include "FormulaKeyButtons.h"
#include "FormulaKeypadKeys.h"
#include "FormulaSuperCoefficient.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutFormulaBox.h"
#include "QuorbitFormula.h"
#include "RunViewsAccess.h"
#include "VisualToolMakers.h"

#include <string_view>

namespace {

constexpr std::int32_t kKeysPerRow = 6;
constexpr std::int32_t kKeyPitch = 45;
constexpr std::int32_t kKeyHeight = 48;
// The keys that draw their caption over a blank picture.
constexpr std::int32_t kCaptionedPicture = 152;

// The tool's formula coefficient, when its first tool coefficient is one.
FormulaSuperCoefficient* FormulaCoefficientOf(const KvCoefficient& coefficient) {
    // Keeps index 0 valid for a coefficient that has no tool coefficients.
    if (coefficient.toolCoefficientCount() <= 0)
        return nullptr;
    // The cast gives null for another kind of coefficient and for an empty pointer alike, so the
    // caller needs one test. The pointer is borrowed, not owned.
    return dynamic_cast<FormulaSuperCoefficient*>(coefficient.toolCoefficientAt(0).get());
}

} // namespace

CoefficientDefinitionSectionFormula::CoefficientDefinitionSectionFormula(const KvCoefficientPtr& coefficient,
                                                                         const ZendalDataGuid& expandedKey,
                                                                         const ZendalDataGuid& updateEvent, bool)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent) {}

CoefficientDefinitionSectionFormula::~CoefficientDefinitionSectionFormula() = default;

void CoefficientDefinitionSectionFormula::buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y,
                                                        std::int32_t) {
    if (!isExpanded())
        return;
    // With y = 100 the box starts at 124 under a header and at 108 without one.
    const std::int32_t top = (hasHeader() ? y + 16 : y) + 8;
    if (FormulaSuperCoefficient* const shared = FormulaCoefficientOf(*coefficient())) {
        m_formula = shared->formula();
        // A formula coefficient without a formula gets the one edited here, so the edits reach it.
        if (!m_formula) {
            m_formula = MakeCounted<QuorbitFormula>();
            shared->setFormula(m_formula);
        }
    }
    // Still empty here only when no formula coefficient was found on this or an earlier build. The
    // box then edits a formula that the section alone supplies.
    if (!m_formula)
        m_formula = MakeCounted<QuorbitFormula>();
    const bool locked = coefficient()->isLockedFromEditing() != 0;
    auto* const box = new LayoutFormulaBox(x, top, 270, 75, m_formula, locked);
    m_formulaBox = box;
    view.addChild(ZendalLayoutWindow::Window(box));
    if (locked)
        return;
    std::int32_t position = 0;
    for (const FormulaKeypadKey& key : FormulaKeypadKeys()) {
        // An entry with an empty key text ends the pad, so the table must not have one between
        // real keys.
        if (std::wstring_view(key.key).empty())
            break;
        const std::int32_t column = position % kKeysPerRow;
        const std::int32_t row = position / kKeysPerRow;
        // Counted before the maker is asked: a key it does not make leaves a gap, and the later
        // keys keep their places.
        ++position;
        // The ninth key has position 8, so column 2 and row 1: it sits at 45 * 2 - 4 = 86 across
        // and top + 76 + 45 = top + 121 down. The 76 starts the pad one unit below the 75-unit
        // box.
        const KvTestStep::Page button = FormulaKeyButtons::current().makeKey(
            key.key, kKeyPitch * column - 4, top + 76 + kKeyPitch * row, FormulaKeypadKeyWidth(key), kKeyHeight,
            key.code, key.code == kCaptionedPicture);
        if (button)
            view.addChild(button);
    }
}

std::int32_t CoefficientDefinitionSectionFormula::handleNamedEvent(const ZendalDataGuid& id, std::int32_t code,
                                                                   const std::wstring& text1,
                                                                   const std::wstring& text2,
                                                                   const std::wstring& text3,
                                                                   const std::wstring& text4,
                                                                   const std::wstring& text5) {
    if (!m_formulaBox || !m_formulaBox->isFocused())
        return LayoutCode::kEventNotHandled;
    const std::int32_t answer = m_formulaBox->handleEvent(id, code, text1, text2, text3, text4, text5);
    // Runs whatever the box answered, which is why the answer is kept first and returned
    // afterwards.
    refreshFromSelectedRun();
    return answer;
}

void CoefficientDefinitionSectionFormula::refreshFromSelectedRun() {
    if (!gKvTestPtr || !RunViewsAccess::current().selectedRun())
        return;
    // A counted copy of its own keeps the coefficient alive while the change reports run.
    const KvCoefficientPtr edited = coefficient();
    for (std::int32_t i = 0; i < edited->toolCoefficientCount(); ++i)
        CoefficientDefinitionChanged(edited->toolCoefficientAt(i));
}
