/*
 * Edits the points of a coefficient's scope: a step or reference text for each, with a connect
 * word, an offset and the offset's units beside it. The boxes work on the section's own copies,
 * which building fills from the scopes, applying writes to every tool coefficient and refreshing
 * loads again. Applying has a fixed order: the step texts are checked across all tools together,
 * then each tool takes its connect codes and offsets, and a change of units comes last because it
 * replaces the offsets with readings from the selected run. Clicks on the point icons only post a
 * request.
 */
#include "CoefficientDefinitionSectionScope.h"

#include "CreateValueEditor.h"
#include "CurrentGraphKind.h"
#include "DefinitionEditField.h"
#include "DisplayFormatSource.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutScopeUnitsDisplay.h"
#include "MakeRgbColor.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendiTextManager.h"
#include "RunCurve.h"
#include "RunViewsAccess.h"
#include "ScopeResolution.h"
#include "TarvishProduct.h"
#include "ToolSetup.h"
#include "ZendalDataNumber4.h"
#include "ZendalEditing.h"
#include "ZendalEditingLoad.h"
#include "ZendalEditingSigned.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t* kAt = L"KbAt";
constexpr const wchar_t* kTimeUnits = L"TimeSDotS";
// Two units more than the height of an edit box, which leaves a small gap between the rows.
constexpr std::int32_t kRowPitch = 38;
constexpr std::int32_t kIconSize = 24;

// Both the units offered in buildFields and the comparisons in ReadingForUnits use this lookup, so
// a chosen unit matches as long as the two get the same text.
std::wstring UnitOf(const wchar_t* flag) {
    return DisplayFormatSource::current().itemText(ZendalDataGuid(flag));
}

// The points the section shows: at most two.
std::int32_t PointCount(const KvCoefficient& coefficient) {
    // A coefficient without scopes gives 0, so the loops bounded by this do nothing for it.
    return std::min<std::int32_t>(coefficient.scopeCount(), 2);
}

std::size_t Index(std::int32_t point, std::int32_t bound) {
    // Lays the bounds of each point side by side: point 0 uses entries 0 and 1, point 1 uses 2 and
    // 3.
    return static_cast<std::size_t>(2 * point + bound);
}

void AddEditBox(ZendalLayoutWindow& view, const std::wstring& key, std::int32_t x, std::int32_t y,
                std::int32_t width, const CoefficientDefinitionSectionScope::Value& value,
                const CoefficientDefinitionSectionScope::Editor& editor, bool locked) {
    const ZendalDataGuid id(key);
    AddDefinitionEditBox(view, SmartCountedPtr<ZendalLayoutEditBox>(
                                   new ZendalLayoutEditBox(id, x, y, width, 36, value, editor, id, locked)),
                         locked, 20);
}

// The direction mode of an offset's editor: the coefficient's load type, turned by the test's load
// direction for load-like kinds and by the height mode or the direction for distance-like kinds.
std::int32_t OffsetDirectionMode(std::int32_t loadType, std::int32_t kind) {
    // Without a test there is no direction or height mode to ask, so the load type stands.
    if (!gKvTestPtr)
        return loadType;
    const bool reversed = gKvTestPtr->loadDirection() == -1;
    if (kind == 1 || kind == 34 || kind == 4)
        return reversed ? 2 : loadType;
    if (kind == 2 || kind == 33 || kind == 5) {
        // Height mode is asked before the direction and wins: with a reversed test, kind 5 gives 1
        // in height mode and 2 otherwise, while kind 4 gives 2 in both.
        if (gKvTestPtr->isHeightMode())
            return 1;
        return reversed ? 2 : loadType;
    }
    return loadType;
}

// The three readings at the tool coefficient's result position on the selected run.
struct Readings {
    double distance = 0.0;
    double load = 0.0;
    double axis = 0.0;
};

// False means there is no test, no selected run or no values at the result index. The caller must
// not use the readings then.
bool ReadingsAtResult(const KvCoefficient& tool, Readings& readings) {
    if (!gKvTestPtr)
        return false;
    const KvRunPtr run = RunViewsAccess::current().selectedRun();
    if (!run)
        return false;
    return RunValuesAtIndex(run->runId(), std::as_const(*run).samples(), CurrentGraphKind(),
                            tool.getResultIndex(), readings.distance, readings.load, readings.axis);
}

// The reading that the units take, by the table of display units.
double ReadingForUnits(const std::wstring& units, const Readings& readings) {
    // No test counts as not reversed, so the readings keep their signs.
    const bool reversed = gKvTestPtr && gKvTestPtr->loadDirection() == -1;
    if (units == UnitOf(L"DistanceFlag"))
        return readings.distance;
    if (units == UnitOf(L"LoadFlag"))
        return readings.load;
    // The sign turns only when the test is reversed and the graph is of kind 2 or 3; on other
    // graphs strain units take the distance reading as it is.
    if (units == UnitOf(L"StrainFlag")) {
        const std::int32_t graphKind = CurrentGraphKind();
        return reversed && (graphKind == 2 || graphKind == 3) ? -readings.distance : readings.distance;
    }
    // Here the graph kind plays no part. In a reversed test a load reading of 12.5 gives 12.5 for
    // load units and -12.5 for stress units.
    if (units == UnitOf(L"StressFlag"))
        return reversed ? -readings.load : readings.load;
    // All units not matched above, the time units among them, end here.
    return readings.axis;
}

std::wstring DoubleText(double value) {
    ZendalDataUnicodeString text;
    text.setDouble(value);
    return text.toWideString();
}

} // namespace

// ---- The step texts ----

std::wstring NormalizeScopeStepText(const std::wstring& text) {
    // A phrase or a reference to another coefficient is not a plain number and passes through
    // unchanged.
    if (text.empty() || !IsPlainNumberText(text))
        return text;
    const std::int32_t step = ZendalDataUnicodeString(text).toInt();
    // With 8 steps, "0" and "1" become the start phrase, "8" and "12" the finish phrase, and "5"
    // stays. This test comes first, so in a test with a single step "1" reads as the start.
    if (step <= 1)
        return PhraseTextOf(L"KbStart");
    if (step >= CurrentTestStepCount())
        return PhraseTextOf(L"KbFinish");
    return text;
}

std::wstring ParseScopeStepText(const std::wstring& text, bool endPoint) {
    // The way back from the shown text to the stored one. An empty box means the natural end of
    // its point: with 8 steps an empty start gives "1" and an empty end gives "8".
    const std::wstring shown = text.empty() ? PhraseTextOf(endPoint ? L"KbFinish" : L"KbStart") : text;
    if (shown == PhraseTextOf(L"KbStart"))
        return L"1";
    if (shown == PhraseTextOf(L"KbFinish"))
        return ZendalDataNumber4(CurrentTestStepCount()).toWideString();
    return shown;
}

// ---- The section ----

CoefficientDefinitionSectionScope::CoefficientDefinitionSectionScope(const KvCoefficientPtr& coefficient,
                                                                     const ZendalDataGuid& expandedKey,
                                                                     const ZendalDataGuid& updateEvent)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent) {}

CoefficientDefinitionSectionScope::~CoefficientDefinitionSectionScope() = default;

std::int32_t CoefficientDefinitionSectionScope::iconUnder(const ZendalLayoutEvent& event) const {
    // Reacts to the release of the left button only, so one click gives one request. A locked or
    // collapsed section has no active icons.
    if (coefficient()->isLockedFromEditing() || event.kind() != ZendalLayoutEvent::kLeftUp || !isExpanded())
        return -1;
    if (event.x() < 2 || event.x() > 26)
        return -1;
    // Measured from the section's own top. The ranges here and the 2 to 26 across must match where
    // draw puts the 24-unit icons: 27 to 51 for the first, 64 to 88 for the second.
    const std::int32_t top = event.y() - y();
    const std::int32_t points = PointCount(*coefficient());
    if (top >= 27 && top <= 51 && points >= 1)
        return 0;
    if (top >= 64 && top <= 88 && points >= 2)
        return 1;
    return -1;
}

bool CoefficientDefinitionSectionScope::hitTitleBar(const ZendalLayoutEvent& event, std::int32_t offset) const {
    // An icon hit counts as a title bar hit as well; handleClick then tells the two apart by
    // asking iconUnder again.
    return CoefficientDefinitionSection::hitTitleBar(event, offset) || iconUnder(event) >= 0;
}

bool CoefficientDefinitionSectionScope::handleClick(const ZendalLayoutEvent& event, std::int32_t offset) {
    const std::int32_t icon = iconUnder(event);
    if (icon < 0)
        return CoefficientDefinitionSection::handleClick(event, offset);
    // Sends the number of the point whose icon was clicked. No scope changes here.
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"AssignNextAnchor"), LayoutCode::kEvent,
                                           icon == 0 ? L"0" : L"1", {}, {}, {}, {});
    return true;
}

void CoefficientDefinitionSectionScope::buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y,
                                                      std::int32_t) {
    const KvCoefficient& edited = *coefficient();
    // No values are made in this case, which is why the later steps test each value before using
    // it.
    if (!isExpanded() || !edited.hasScopeSection())
        return;
    const auto osMain = OSMainAccess::current();
    m_startIcon = osMain->newIcon(586, kIconSize, kIconSize);
    m_endIcon = osMain->newIcon(585, kIconSize, kIconSize);
    const bool locked = edited.isLockedFromEditing() != 0;
    for (std::int32_t i = 0; i < PointCount(edited); ++i) {
        // With y = 100 the rows start at 121 and 159. The first icon is drawn at 127, which
        // centres its 24 units on the 36-unit box.
        const std::int32_t row = y + 16 + 5 + kRowPitch * i;
        const KvScopePtr scope = edited.getScope(i);
        const std::wstring key = L"ScopeId" + std::to_wstring(i);
        Editor editor = CreateValueEditor(0, ZendalDataGuid(key), edited.getLoadType(), true);
        editor->setMaxLength(scope->field().maxLen() + 5);
        m_stepEditors[static_cast<std::size_t>(i)] = editor;
        // A separate copy of the text, so typing does not touch the scope until applyEdits has
        // checked it.
        m_stepValues[static_cast<std::size_t>(i)] =
            Value(new ZendalDataUnicodeString(NormalizeScopeStepText(scope->field().toWideString())));
        AddEditBox(view, key, x + 34, row, 80, m_stepValues[static_cast<std::size_t>(i)], editor, locked);
        // Only bound 0 is asked for here. The entries of bound 1 stay without a value, and
        // applyUnits has a rule of its own for them.
        if (const CoefficientFieldPtr& offset = scope->fromOffset())
            buildFields(view, i, 0, *scope, *offset, x + 125, row);
    }
}

void CoefficientDefinitionSectionScope::buildFields(ZendalLayoutWindow& view, std::int32_t point,
                                                    std::int32_t bound, const KvScope& scope,
                                                    const CoefficientField& offset, std::int32_t bx,
                                                    std::int32_t by) {
    const KvCoefficient& edited = *coefficient();
    const std::size_t index = Index(point, bound);
    const std::wstring key = L"ScopeId" + std::to_wstring(point) + L"Field" + std::to_wstring(bound) + L"Id";
    const std::int32_t kind = offset.textType();
    // A kind without an editor has no field to show: the bound stays unbuilt rather than failing the page.
    Editor editor = CreateValueEditor(kind, ZendalDataGuid(key), OffsetDirectionMode(edited.getLoadType(), kind),
                                      edited.isValid());
    if (!editor)
        return;
    const bool locked = edited.isLockedFromEditing() != 0;
    const auto osMain = OSMainAccess::current();
    const auto style = osMain->newTextStyle(L"Segoe UI Semibold", 20, 0);

    std::wstring code = bound == 0 ? scope.connectCode() : scope.connectCode2();
    // A scope without a connect code is shown, and later stored, as the "at" form.
    if (code.empty())
        code = kAt;
    m_connectCodes[index] = ZendalDataGuid(code);
    // The display gets the address of the section's entry, not a copy, so that entry has to stay
    // in place for as long as the display uses it. applyToScopes reads the code from the same
    // entry.
    auto* const connect = new LayoutScopeUnitsDisplay(ZendalDataGuid(kAt), bx - 11, by, 25, 36,
                                                      &m_connectCodes[index], L"AddSym");
    const ZendalLayoutWindow::Window connectWindow(connect);
    connect->addMode(ZendalDataGuid(L"KbAdd"), {});
    connect->addMode(ZendalDataGuid(L"KbSubtract"), {});
    connect->m_disabled = locked;
    connect->setTextStyle(style);
    view.addChild(connectWindow);

    editor->setMaxLength(offset.maxLen());
    m_offsetEditors[index] = editor;
    const std::wstring stored = offset.toWideString();
    // An unset offset appears as an empty box instead of its marker text; applyToScopes turns the
    // empty box back into the marker.
    m_offsetValues[index] = Value(new ZendalDataUnicodeString(IsUnsetValueText(stored) ? L"" : stored));
    // The units display follows 2 units after the box: with bx = 100 and a width of 60 the box
    // covers 115 to 175 and the units start at 177.
    const std::int32_t width = EditBoxWidthForChars(offset.maxLen(), 28) - 15;
    AddEditBox(view, key, bx + 15, by, width, m_offsetValues[index], editor, locked);

    m_units[index] = ZendalDataGuid(scope.boundUnitsId(bound));
    const bool sample = gKvTestPtr && gKvTestPtr->hasSampleStep();
    // A test with a sample step offers stress and strain in place of distance and load. The first
    // entry matters, as it becomes the mode the display is made with.
    std::vector<std::wstring> modes = {UnitOf(sample ? L"StressFlag" : L"DistanceFlag"),
                                       UnitOf(sample ? L"StrainFlag" : L"LoadFlag")};
    // Time is left out only for bound 1 with an "at" code.
    if (bound == 0 || code != kAt)
        modes.emplace_back(kTimeUnits);
    // Cycles need both bound 0 and an "at" code. The code is the one found at build time, so
    // choosing another connect word does not alter this list until the fields are built again.
    if (bound == 0 && code == kAt)
        modes.emplace_back(LayoutScopeUnitsDisplay::kScopeCycles);
    auto* const units = new LayoutScopeUnitsDisplay(ZendalDataGuid(modes.front()), bx + 17 + width, by, 50, 36,
                                                    &m_units[index], L"");
    const ZendalLayoutWindow::Window unitsWindow(units);
    // Starts at 1 because the constructor already took the front mode.
    for (std::size_t i = 1; i < modes.size(); ++i)
        units->addMode(ZendalDataGuid(modes[i]), {});
    units->m_disabled = locked;
    units->setTextStyle(style);
    view.addChild(unitsWindow);
}

// ---- Applying ----

bool CoefficientDefinitionSectionScope::applyStepTexts(const std::vector<KvCoefficientPtr>& tools,
                                                       const std::array<std::wstring, 2>& typed) {
    bool changed = false;
    for (std::int32_t j = 0; j < 2; ++j) {
        // A point without a box has an empty typed text, which would wipe the stored steps if it
        // were written.
        if (!m_stepValues[static_cast<std::size_t>(j)])
            continue;
        const std::wstring& next = typed[static_cast<std::size_t>(j)];
        // Written into all first: the dependency walk reads the scopes as they would be.
        std::vector<std::pair<KvScopePtr, std::wstring>> previous;
        for (const KvCoefficientPtr& tool : tools) {
            if (j >= PointCount(*tool))
                continue;
            const KvScopePtr scope = tool->getScope(j);
            const std::wstring before = scope->field().toWideString();
            // Only scopes that really change are remembered. If there are none, the dependency
            // check is skipped as well.
            if (next == before)
                continue;
            scope->field().fromWideString(next);
            previous.emplace_back(scope, before);
        }
        if (previous.empty())
            continue;
        // Set before the check, so the answer is true for a text that is then refused too.
        changed = true;
        // A missing, own or circular reference for any one of them is kept by none: they share one scope.
        const bool refused = std::any_of(tools.begin(), tools.end(), [&](const KvCoefficientPtr& tool) {
            // Each check gets its own copy, so whatever the call does to its argument cannot reach
            // the check of the next tool.
            std::wstring dependency = next;
            return j < PointCount(*tool) && !EvaluateDependentCoefficient(tool->label(), dependency);
        });
        // Each scope gets back its own earlier text, since the tools need not have held the same
        // one.
        if (refused)
            for (const auto& [scope, before] : previous)
                scope->field().fromWideString(before);
    }
    return changed;
}

bool CoefficientDefinitionSectionScope::applyToScopes(KvCoefficient& tool) {
    bool changed = false;
    for (std::int32_t j = 0; j < PointCount(tool); ++j) {
        const Value& stepValue = m_stepValues[static_cast<std::size_t>(j)];
        if (!stepValue)
            continue;
        const KvScopePtr scope = tool.getScope(j);
        // Shows what the scope now holds: a refused text disappears from the box, and a number at
        // either end turns into its phrase.
        stepValue->fromWideString(NormalizeScopeStepText(scope->field().toWideString()));
        // Without an offset field the code entry was never filled, and writing it would blank the
        // scope's own code.
        if (m_offsetValues[Index(j, 0)])
            scope->setConnectCode(0, m_connectCodes[Index(j, 0)].text());
        std::int32_t directionMode = 0;
        std::int32_t fieldKind = 0;
        // Fills both variables. A field kind left at 0 means the step editor keeps the kind it
        // has.
        tool.applyLoadDirection(directionMode, fieldKind);
        if (const Editor& stepEditor = m_stepEditors[static_cast<std::size_t>(j)]; stepEditor && fieldKind != 0) {
            stepEditor->setKind(fieldKind);
            // Only a load editor has a sign mode; for any other editor the cast gives null and the
            // mode is not used.
            if (auto* const load = dynamic_cast<ZendalEditingLoad*>(stepEditor.get()))
                load->setSignMode(directionMode);
        }
        for (std::int32_t w = 0; w < 2; ++w) {
            const CoefficientFieldPtr& offset = scope->offsetField(w);
            const Value& offsetValue = m_offsetValues[Index(j, w)];
            if (!offset || !offsetValue)
                continue;
            const std::wstring text = offsetValue->toWideString();
            // An unset offset shows empty: emptied again it is no change.
            const std::wstring stored = offset->toWideString();
            if (stored == text || (text.empty() && IsUnsetValueText(stored)))
                continue;
            changed = true;
            // Emptying a box that showed "2.5" stores the unset marker, not an empty text, so the
            // offset is later recognised as having no value.
            offset->fromWideString(text.empty() ? kUnsetValueText : text);
        }
    }
    return changed;
}

std::wstring CoefficientDefinitionSectionScope::changedUnits(const KvCoefficient& tool) const {
    // Answers with the first unit that differs from its scope, and an empty text means nothing
    // changed. Since applyUnits puts that one unit on all bounds of the tool, a second different
    // pick in the same pass does not survive.
    for (std::int32_t j = 0; j < PointCount(tool); ++j) {
        const KvScopePtr scope = tool.getScope(j);
        for (std::int32_t w = 0; w < 2; ++w) {
            const std::size_t index = Index(j, w);
            if (!m_offsetValues[index] || !scope->offsetField(w))
                continue;
            if (m_units[index].text() != scope->boundUnitsId(w))
                return m_units[index].text();
        }
    }
    return {};
}

void CoefficientDefinitionSectionScope::applyUnits(KvCoefficient& tool, const std::wstring& units) {
    Readings readings;
    // Read once per tool, because the result index belongs to the tool and not to the single
    // bound.
    const bool hasReadings = ReadingsAtResult(tool, readings);
    for (std::int32_t j = 0; j < PointCount(tool); ++j) {
        const KvScopePtr scope = tool.getScope(j);
        for (std::int32_t w = 0; w < 2; ++w) {
            const CoefficientFieldPtr& offset = scope->offsetField(w);
            if (!offset)
                continue;
            const std::size_t index = Index(j, w);
            const Value& offsetValue = m_offsetValues[index];
            // The fields take the new unit at once. The next tool's scopes still have the old one,
            // so changedUnits finds the same change there and the tools end up with equal units.
            if (offsetValue)
                m_units[index] = ZendalDataGuid(units);
            // Done for unset offsets too, so a number typed later is already in the new units.
            scope->setBoundKindFromUnit(w, units);
            // A bound without a field (bound 1) converts its stored text by the same rule.
            const std::wstring source = offsetValue ? offsetValue->toWideString() : offset->toWideString();
            std::wstring text;
            // The old number is not converted but replaced by the reading at the result position.
            // With a load reading of 12.5, an offset of "3" changed to load units becomes 12.5.
            // Without readings it becomes "0", and an unset offset stays unset.
            if (!IsUnsetValueText(source))
                text = hasReadings ? DoubleText(ReadingForUnits(units, readings)) : L"0";
            offset->fromWideString(text.empty() ? kUnsetValueText : text);
            // The box gets the empty text for an unset offset while the scope gets the marker.
            if (offsetValue)
                offsetValue->fromWideString(text);
        }
    }
}

bool CoefficientDefinitionSectionScope::applyEdits() {
    const KvCoefficientPtr edited = coefficient();
    std::vector<KvCoefficientPtr> tools;
    // Empty entries are skipped, so the later loops can use every pointer in the list without a
    // test.
    for (std::int32_t k = 0; k < edited->toolCoefficientCount(); ++k)
        if (KvCoefficientPtr tool = edited->toolCoefficientAt(k))
            tools.push_back(std::move(tool));
    // An object that gathers no tool coefficient answers with its own scopes.
    if (edited->toolCoefficientCount() == 0)
        tools.push_back(edited);
    // Read once: the first tool coefficient's pass shows the phrases, which would read back as other numbers.
    std::array<std::wstring, 2> typed;
    for (std::size_t j = 0; j < typed.size(); ++j)
        if (m_stepValues[j])
            typed[j] = ParseScopeStepText(m_stepValues[j]->toWideString(), j == 1);
    // Has to come before the loop: it checks the texts against all tools at once, while
    // applyToScopes reloads the boxes from the scopes.
    bool changed = applyStepTexts(tools, typed);
    bool unitsChanged = false;
    for (const KvCoefficientPtr& tool : tools) {
        // The call stands left of the "or", so it runs for each tool even after a change has been
        // found.
        changed = applyToScopes(*tool) || changed;
        // Asked after applyToScopes, so typed offsets are stored first and a change of units then
        // overrides them.
        const std::wstring units = changedUnits(*tool);
        if (units.empty())
            continue;
        applyUnits(*tool, units);
        unitsChanged = true;
    }
    // Posted once after the last tool, so the fields are made again from scopes that all have
    // their new units.
    if (unitsChanged)
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"RegenerateCoefDefinitionFields"),
                                               LayoutCode::kEvent, {}, {}, {}, {}, {});
    return changed || unitsChanged;
}

// ---- Reloading and drawing ----

bool CoefficientDefinitionSectionScope::refreshEdits() {
    const KvCoefficient& edited = *coefficient();
    for (std::int32_t j = 0; j < PointCount(edited); ++j) {
        const Value& stepValue = m_stepValues[static_cast<std::size_t>(j)];
        if (!stepValue)
            continue;
        const KvScopePtr scope = edited.getScope(j);
        // Into the value the field shows, so the field keeps editing what the section reads.
        stepValue->fromWideString(NormalizeScopeStepText(scope->field().toWideString()));
        for (std::int32_t w = 0; w < 2; ++w) {
            const CoefficientFieldPtr& offset = scope->offsetField(w);
            const std::size_t index = Index(j, w);
            if (!offset || !m_offsetValues[index])
                continue;
            const std::wstring stored = offset->toWideString();
            std::wstring shown = IsUnsetValueText(stored) ? L"" : stored;
            const std::wstring step = stepValue->toWideString();
            // Both step numbers go through the same conversion as the box text, so phrases are
            // compared with phrases.
            const bool atAnEnd = step == NormalizeScopeStepText(FirstStepNumberText()) ||
                                 step == NormalizeScopeStepText(LastStepNumberText());
            // An "at" offset of practically zero at the first or last step adds nothing to the
            // point, so the box is left empty: 0.00000004 is hidden, 0.1 is shown. The scope's
            // stored text is not touched here.
            if (scope->connectCode() == kAt && !shown.empty() && atAnEnd &&
                std::fabs(ZendalDataUnicodeString(shown).toDouble()) < 5e-8)
                shown.clear();
            m_offsetValues[index]->fromWideString(shown);
            // Drops a units pick that was not applied; the display's entry follows the scope
            // again.
            m_units[index] = ZendalDataGuid(scope->boundUnitsId(w));
        }
    }
    return false;
}

void CoefficientDefinitionSectionScope::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                             std::int32_t width) {
    drawHeader(dc, x, y, width);
    if (!isExpanded())
        return;
    const std::int32_t points = coefficient()->scopeCount();
    // The icons exist only after buildControls has made them. They sit at a fixed 2 units from the
    // left whatever x is, which is what iconUnder tests for.
    if (points >= 1 && m_startIcon)
        dc->drawIcon(m_startIcon, 2, y + 27, kIconSize, kIconSize);
    if (points >= 2 && m_endIcon)
        dc->drawIcon(m_endIcon, 2, y + 64, kIconSize, kIconSize);
}
