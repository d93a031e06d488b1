/*
 * Builds, reads back and captions the edit boxes for a coefficient's low and high limits and, when
 * shown, its nominal. buildControls() fills the boxes from the stored fields, and applyEdits()
 * later stores the texts that differ, with percent limits first turned into numbers. The nominal
 * has to be handled before the limits, since those percentages are taken of it. After a change the
 * tolerances are checked again and the change is announced. draw() repeats the placing of
 * buildControls(), so the two must be kept in step.
 */
#include "CoefficientDefinitionSectionTolerance.h"

#include "EditingHelpers.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "ShowNominalsOption.h"
#include "UiFont.h"
#include "VisualToolMakers.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <array>

namespace {

constexpr std::int32_t kBoxWidth = 130;
constexpr std::int32_t kBoxStep = 140;

// The source of the value kind and load type: the current tool coefficient, else the coefficient.
const KvCoefficient& SourceOf(const KvCoefficient& coefficient, KvCoefficientPtr& holder) {
    holder = coefficient.toolCoefficientAt(coefficient.toolIndex());
    return holder ? *holder : coefficient;
}

// A missing field counts as type 0, which matches none of the kind lists below.
std::int32_t TextTypeOf(const CoefficientFieldPtr& field) {
    return field ? field->textType() : 0;
}

bool IsOneOf(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    for (const std::int32_t each : kinds)
        if (each == kind)
            return true;
    return false;
}

} // namespace

CoefficientDefinitionSectionTolerance::CoefficientDefinitionSectionTolerance(
    const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey, const ZendalDataGuid& updateEvent)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent) {}

CoefficientDefinitionSectionTolerance::~CoefficientDefinitionSectionTolerance() = default;

// The low limit's text type decides the kind for all the boxes, the nominal's included. A type not
// listed, such as 0 for a missing limit, is passed on unchanged.
std::int32_t CoefficientDefinitionSectionTolerance::editorKind(const KvCoefficient& coefficient) {
    // The kinds that also take a formula.
    const std::int32_t kind = TextTypeOf(coefficient.getTolerance(0));
    if (IsOneOf(kind, {1, 21, 22, 23}))
        return 34;
    switch (kind) {
    case 2:
        return 33;
    case 3:
        return 38;
    case 8:
        return 40;
    case 35:
        return 39;
    default:
        return kind;
    }
}

// The value's kind comes first, then the current test. With value kind 2 and a load direction of
// -1 the answer is 2, but 1 if the test is in height mode. Without a current test, kinds outside
// the first list give the coefficient's own load type.
std::int32_t CoefficientDefinitionSectionTolerance::editorDirection(const KvCoefficient& coefficient) {
    KvCoefficientPtr holder;
    const KvCoefficient& source = SourceOf(coefficient, holder);
    const std::int32_t valueKind = TextTypeOf(source.valueField());
    std::int32_t direction = source.getLoadType();
    const bool compression = gKvTestPtr && gKvTestPtr->loadDirection() == -1;
    if (IsOneOf(valueKind, {24, 28, 29, 30, 31, 32}))
        return 1;
    if (IsOneOf(valueKind, {1, 34, 4}))
        return compression ? 2 : direction;
    if (IsOneOf(valueKind, {2, 33, 5})) {
        if (gKvTestPtr && gKvTestPtr->isHeightMode())
            return 1;
        return compression ? 2 : direction;
    }
    return direction;
}

// Asked by both buildControls() and draw(): the nominal takes the first place in the row, so a
// differing answer would put the captions over the wrong boxes.
bool CoefficientDefinitionSectionTolerance::showsNominal() const {
    return ShowNominalsOption() && coefficient()->getNominal();
}

void CoefficientDefinitionSectionTolerance::buildControls(ZendalLayoutWindow& view, std::int32_t x,
                                                          std::int32_t y, std::int32_t) {
    const KvCoefficient& edited = *coefficient();
    // While collapsed no field is built here, and applyEdits() passes over fields that are not
    // built.
    if (!isExpanded() || edited.toleranceCount() <= 0)
        return;
    // Below the title bar and the captions.
    const std::int32_t top = y + 44;
    const std::int32_t kind = editorKind(edited);
    const std::int32_t direction = editorDirection(edited);
    const bool locked = edited.isLockedFromEditing() != 0;
    std::int32_t left = x;
    // Boxes are 130 wide and placed 140 apart, leaving a gap of 10. With a nominal they start at
    // x, x + 140 and x + 280; without one the low limit moves to x. The top at 44 and the height
    // of 36 add up to the section's full height of 80.
    const auto addBox = [&](DefinitionEditField& field, const wchar_t* key,
                            const CoefficientFieldPtr& source) {
        field = MakeDefinitionEditField(kind, ZendalDataGuid(key), direction, source->maxLen(),
                                        DefinedValueText(source->toWideString()));
        AddDefinitionEditBox(view,
                             SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBox(
                                 ZendalDataGuid(key), left, top, kBoxWidth, 36, field.value, field.editor,
                                 ZendalDataGuid(key), false)),
                             locked, 28);
        left += kBoxStep;
    };
    if (showsNominal())
        addBox(m_nominal, L"NominalId", edited.getNominal());
    addBox(m_low, L"Tolerance1Id", edited.getTolerance(0));
    addBox(m_high, L"Tolerance2Id", edited.getTolerance(1));
}

// The percent sign must come first: "%5" is converted, "5%" is not. When no nominal box is built
// the text also stays as typed.
bool CoefficientDefinitionSectionTolerance::convertPercent(DefinitionEditField& limit, double sign) const {
    const std::wstring typed = limit.text();
    // An unset nominal has no number to take a percentage of: the text stays as typed.
    if (!m_nominal.isBuilt() || typed.empty() || typed.front() != L'%' || IsUnsetValueText(m_nominal.text()))
        return false;
    const double nominal = m_nominal.value->toDouble();
    const double percent = ZendalDataUnicodeString(typed.substr(1)).toDouble();
    // With a nominal of 200 and "%5", the low limit becomes 200 - 200 * 5 / 100 = 190 and the high
    // limit 210. The result replaces the text in the box, so a second pass finds no percent sign
    // and does not convert again.
    limit.value->fromWideString(FormatDouble(nominal + sign * nominal * percent / 100.0));
    return true;
}

bool CoefficientDefinitionSectionTolerance::applyEdits() {
    if (!coefficient())
        return false;
    KvCoefficient& edited = *coefficient();
    bool changed = false;
    if (m_nominal.isBuilt()) {
        const CoefficientFieldPtr nominal = edited.getNominal();
        if (m_nominal.text() != nominal->toWideString()) {
            nominal->fromWideString(m_nominal.text());
            changed = true;
        }
    }
    // The sign puts the low limit below and the high limit above a positive nominal.
    const std::array<std::pair<DefinitionEditField*, double>, 2> limits = {{{&m_low, -1.0}, {&m_high, 1.0}}};
    for (std::int32_t index = 0; index < 2; ++index) {
        DefinitionEditField& limit = *limits[static_cast<std::size_t>(index)].first;
        if (!limit.isBuilt())
            continue;
        // Conversion comes before the comparison, so the number is what gets compared and stored.
        // A "%5" that works out to the text already stored is no change.
        convertPercent(limit, limits[static_cast<std::size_t>(index)].second);
        const CoefficientFieldPtr tolerance = edited.getTolerance(index);
        if (limit.text() != tolerance->toWideString()) {
            tolerance->fromWideString(limit.text());
            changed = true;
        }
    }
    // Without a changed text, neither the check nor the announcement is made.
    if (!changed)
        return false;
    // A result of no tool is checked itself, so its runs learn of the new limits too.
    const std::int32_t count = edited.toolCoefficientCount();
    if (count == 0) {
        edited.checkTolerances();
        CoefficientDefinitionChanged(coefficient());
        return true;
    }
    // The limits were written through the edited object, but each of its tool coefficients is
    // checked and announced separately, the check coming first.
    for (std::int32_t i = 0; i < count; ++i) {
        const KvCoefficientPtr each = edited.toolCoefficientAt(i);
        each->checkTolerances();
        CoefficientDefinitionChanged(each);
    }
    return true;
}

void CoefficientDefinitionSectionTolerance::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                                 std::int32_t width) {
    drawHeader(dc, x, y, width);
    // The same condition as in buildControls(), so captions appear just when there are boxes under
    // them. They span y + 16 to y + 44, ending where the boxes begin.
    if (!isExpanded() || coefficient()->toleranceCount() <= 0)
        return;
    const auto style = UiFont(24);
    std::int32_t left = x;
    const auto caption = [&](const wchar_t* key) {
        const std::wstring text = ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
        dc->drawTextCentred(left, y + 16, left + kBoxWidth, y + 44, fieldColour(), text, style);
        left += kBoxStep;
    };
    if (showsNominal())
        caption(L"Nominal");
    caption(L"LowLimit");
    caption(L"HighLimit");
}
