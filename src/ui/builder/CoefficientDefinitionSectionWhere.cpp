/*
 * Offers a row of two-state buttons for where a coefficient is displayed: results, data view,
 * graph, pin and slope. Each switch keeps its choice as a text holding either its show id or its
 * hide id. buildControls() sets these texts from the coefficient and hands them to the buttons,
 * and applyEdits() turns them back into modes and the pin. The texts must therefore be set before
 * edits are applied, even for switches that get no button.
 */
#include "CoefficientDefinitionSectionWhere.h"

#include "KvTest.h"
#include "LayoutModeButton.h"
#include "LayoutWhereButton.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "VisualTool.h"
#include "ZendalLayoutWindow.h"

#include <iterator>

namespace {

// The stored pin value that counts as pinned; any other value is treated as not pinned, and
// unpinning stores 0.
constexpr std::int32_t kPinned = 2;

// kUnlessRemovable drops the switch when IsRemovableWhenLocked() holds, and kWithPin requires
// hasPinAndSlope().
enum class Shown { kUnlessRemovable, kAlways, kWithPin };

// One switch: its show and hide ids and icons, and when it is made.
struct Switch {
    const wchar_t* showId;
    std::int32_t showIcon;
    const wchar_t* hideId;
    std::int32_t hideIcon;
    Shown shown;
    bool whereButton;
};

using Where = CoefficientDefinitionSectionWhere;

// In the order they are placed.
const Switch kSwitches[] = {
    {L"CoefWhereResultsShow", 598, L"CoefWhereResultsHide", 597, Shown::kUnlessRemovable, false},
    {L"CoefWhereDataViewShow", 602, L"CoefWhereDataViewHide", 601, Shown::kUnlessRemovable, false},
    {L"CoefWhereGraphShow", 600, L"CoefWhereGraphHide", 599, Shown::kAlways, true},
    {L"CoefWherePinShow", 603, L"CoefWherePinHide", 604, Shown::kWithPin, false},
    {L"CoefWhereSlopeShow", 636, L"CoefWhereSlopeHide", 635, Shown::kWithPin, false},
};

// An exact match with the show id is needed for "Yes"; any other text gives "No".
std::wstring YesNo(const Where::State& state, const wchar_t* showId) {
    return state->text() == showId ? L"Yes" : L"No";
}

void SetState(const Where::State& state, bool shown, const Switch& entry) {
    state->fromWideString(shown ? entry.showId : entry.hideId);
}

} // namespace

// One matching property is enough, on the coefficient itself or on its current tool coefficient.
// Other tool coefficients are not looked at. Despite the name, the lock is not tested here.
bool IsRemovableWhenLocked(const KvCoefficient& coefficient) {
    const auto removable = [](const KvCoefficient& c) {
        return c.isMultiRunTool() || c.isMultiRunAlgorithm() || c.isReadOnly();
    };
    if (removable(coefficient))
        return true;
    if (coefficient.toolCoefficientCount() <= 0)
        return false;
    const KvCoefficientPtr current = coefficient.toolCoefficientAt(coefficient.toolIndex());
    return current && removable(*current);
}

CoefficientDefinitionSectionWhere::CoefficientDefinitionSectionWhere(const KvCoefficientPtr& coefficient,
                                                                     const ZendalDataGuid& expandedKey,
                                                                     const ZendalDataGuid& updateEvent)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent) {}

CoefficientDefinitionSectionWhere::~CoefficientDefinitionSectionWhere() = default;

bool CoefficientDefinitionSectionWhere::hasPinAndSlope() const {
    return !coefficient()->hasFormulaSection() && !coefficient()->isVariableTool();
}

void CoefficientDefinitionSectionWhere::buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y,
                                                      std::int32_t) {
    const KvCoefficient& edited = *coefficient();
    // These two arrays and kSwitches are matched by index, so a switch added or moved in one must
    // be added or moved in all three.
    const State* const states[] = {&m_resultsState, &m_dataViewState, &m_graphState, &m_pinState, &m_slopeState};
    const bool shown[] = {edited.getModeResults() == L"Yes", edited.getModeDataView() == L"Yes",
                          edited.getModeGraph() == L"Yes", edited.getInfoBoxDisplayRectanglePinned() == kPinned,
                          edited.getModeSlope() == L"Yes"};
    // Done before the expansion check, because applyEdits() writes the modes for a collapsed
    // section too and must find the stored choices in the texts.
    for (std::size_t i = 0; i < std::size(kSwitches); ++i)
        SetState(*states[i], shown[i], kSwitches[i]);
    if (!isExpanded())
        return;
    const bool removable = IsRemovableWhenLocked(edited);
    const bool withPin = hasPinAndSlope();
    const bool locked = edited.isLockedFromEditing() != 0;
    const auto osMain = OSMainAccess::current();
    std::int32_t left = x + 16;
    const std::int32_t top = y + 21;
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
        const Switch& entry = kSwitches[i];
        // A skipped switch does not advance left, so the row has no holes. For a removable
        // coefficient with pin and slope, the graph button is at x + 16, the pin at x + 80 and the
        // slope at x + 144.
        if ((entry.shown == Shown::kUnlessRemovable && removable) || (entry.shown == Shown::kWithPin && !withPin))
            continue;
        const ZendalDataGuid showId(entry.showId);
        const auto showIcon = osMain->newIcon(entry.showIcon, 48, 48);
        LayoutModeButton* const button =
            entry.whereButton ? new LayoutWhereButton(showId, left, top, 48, 48, showIcon, *states[i])
                              : new LayoutModeButton(showId, left, top, 48, 48, showIcon, *states[i],
                                                     ZendalLayoutButton::kStylePlain);
        const ZendalLayoutWindow::Window window(button);
        button->addMode(ZendalDataGuid(entry.hideId), osMain->newIcon(entry.hideIcon, 48, 48));
        // A locked coefficient still shows its buttons, but disabled.
        button->m_disabled = locked;
        button->setTextStyle(osMain->newTextStyle(L"Segoe UI Semibold", 28, 0));
        view.addChild(window);
        left += 64;
    }
}

bool CoefficientDefinitionSectionWhere::applyEdits() {
    const KvCoefficientPtr& edited = coefficient();
    // All four modes are written each time, including those without a button. A stored mode other
    // than "Yes" was read as hidden and is written back as "No".
    edited->setDisplayModes(YesNo(m_resultsState, L"CoefWhereResultsShow"),
                            YesNo(m_dataViewState, L"CoefWhereDataViewShow"),
                            YesNo(m_graphState, L"CoefWhereGraphShow"), YesNo(m_slopeState, L"CoefWhereSlopeShow"));
    RePlacePinnedBoxes = true;
    if (gKvTestPtr)
        gKvTestPtr->syncDataViewColumn(edited, edited->label());
    // The modes are already stored by now. The return value reports a changed pin alone, so a
    // change of modes by itself gives false.
    if (!hasPinAndSlope())
        return false;
    const bool wantPinned = m_pinState->text() == L"CoefWherePinShow";
    const bool pinned = edited->getInfoBoxDisplayRectanglePinned() == kPinned;
    // An unchanged choice leaves the stored value as it is, even when that is neither 0 nor 2.
    if (wantPinned == pinned)
        return false;
    edited->setInfoBoxDisplayRectanglePinned(wantPinned ? kPinned : 0);
    RePlacePinnedBoxes = true;
    return true;
}

bool CoefficientDefinitionSectionWhere::refreshEdits() {
    // Just the pin's text is read again; the four mode texts keep their current choice. Index 3 is
    // the pin's place in kSwitches and has to follow if the order changes.
    if (hasPinAndSlope())
        SetState(m_pinState, coefficient()->getInfoBoxDisplayRectanglePinned() == kPinned, kSwitches[3]);
    return false;
}
