/*
 * Maps a numeric quantity kind to its unit, either as finished text or as a window placed beside
 * an edit box. For text, LabelOfKind gives a shape with its keys and Compose fills that shape from
 * the notation in use. The window path has a table of its own, DisplayOfKind, so a kind that needs
 * both a text and a display must be entered in both tables. Nothing is cached between calls.
 */
#include "UnitLabels.h"

#include "DisplayFormatManager.h"
#include "LayoutUnitsDisplay.h"
#include "ZendiTextManager.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextManager.h"

#include <optional>

namespace {

// Tells Compose how to join the parts. kNone means there is no label at all, which differs from
// kNoStrainUnit, whose label may be an empty text.
enum class Shape { kNone, kQuantity, kNoStrainUnit, kSquared, kPer, kPerTime, kPhrase, kStressPerStrain, kPercent };

// For the quantity shapes first and second name fields of the notation, but for kPhrase first is
// itself a phrase key.
struct KindLabel {
    Shape shape = Shape::kNone;
    const wchar_t* first = nullptr;
    const wchar_t* second = nullptr;
};

KindLabel LabelOfKind(std::int32_t kind) {
    switch (kind) {
    case 2: case 12: case 33: case 41: return {Shape::kQuantity, L"DistanceFlag"};
    case 1: case 21: case 22: case 23: case 34: return {Shape::kQuantity, L"LoadFlag"};
    case 4: return {Shape::kQuantity, L"StressFlag"};
    case 5: return {Shape::kNoStrainUnit, L"StrainFlag"};
    case 15: return {Shape::kQuantity, L"WorkFlag"};
    case 26: return {Shape::kQuantity, L"WeightFlag"};
    case 35: case 39: return {Shape::kQuantity, L"MassFlag"};
    case 17: return {Shape::kSquared, L"DistanceFlag"};
    case 24: return {Shape::kPer, L"LoadFlag", L"DistanceFlag"};
    case 37: return {Shape::kPer, L"MassFlag", L"DistanceFlag"};
    case 16: case 30: return {Shape::kPerTime, L"DistanceFlag"};
    case 29: return {Shape::kPerTime, L"LoadFlag"};
    case 36: return {Shape::kPerTime, L"MassFlag"};
    case 28: return {Shape::kStressPerStrain};
    // For kPhrase the second text is a marker: Compose tests it for null to decide on the rate
    // suffix and does not look up "rate".
    case 31: return {Shape::kPhrase, L"SuperStress", L"rate"};
    case 32: return {Shape::kPhrase, L"SuperStrain", L"rate"};
    case 3: case 38: return {Shape::kPhrase, L"TimeSDotS"};
    case 14: return {Shape::kPercent};
    default: return {};
    }
}

// Fetches the notation once, so both halves of a composed label come from the same record.
class CurrentUnits {
public:
    // A catalogue without a notation throws here.
    CurrentUnits() : m_notation(DisplayFormatManager::instance().currentNotation()) {}
    std::wstring flag(const wchar_t* quantity) { return m_notation->fieldText(quantity); }
    std::wstring label(const wchar_t* quantity) { return PhraseTextOf(flag(quantity)); }
    // Any text other than "RateMinutes", an empty one included, gives "/s".
    std::wstring rateSuffix() { return flag(L"RateFlag") == L"RateMinutes" ? L"/min" : L"/s"; }
    bool strainHasNoUnit() { return flag(L"StrainFlag") == L"StrainNoUnits"; }

private:
    DisplayFormatManager::RecordPtr m_notation;
};

// Kind 24 becomes kPer with "LoadFlag" and "DistanceFlag"; if their phrases read "kN" and "mm",
// the result is "kN/mm".
std::optional<std::wstring> Compose(std::int32_t kind) {
    const KindLabel label = LabelOfKind(kind);
    if (label.shape == Shape::kNone)
        return std::nullopt;
    if (label.shape == Shape::kPercent)
        return std::wstring(L"%");
    // Made after the two early returns, so kinds without a label and the percent kind need no
    // notation.
    CurrentUnits units;
    switch (label.shape) {
    case Shape::kQuantity: return units.label(label.first);
    // The empty text still counts as a label, so UnitTextForFieldKind overwrites its argument with
    // it.
    case Shape::kNoStrainUnit: return units.strainHasNoUnit() ? std::wstring() : units.label(label.first);
    case Shape::kSquared: return units.label(label.first) + L"\u00B2";
    case Shape::kPer: return units.label(label.first) + L"/" + units.label(label.second);
    case Shape::kPerTime: return units.label(label.first) + units.rateSuffix();
    case Shape::kStressPerStrain:
        // Dividing by a strain without a unit leaves the stress phrase alone.
        if (units.strainHasNoUnit())
            return PhraseTextOf(L"SuperStress");
        return PhraseTextOf(L"SuperStress") + L"/" + PhraseTextOf(L"SuperStrain");
    case Shape::kPhrase:
        return PhraseTextOf(label.first) + (label.second ? units.rateSuffix() : std::wstring());
    default: return std::nullopt;
    }
}

// At most one member is set: quantity leads to a LayoutUnitsDisplay, phrase to a fixed label, and
// two nulls mean no display.
struct UnitsDisplay {
    const wchar_t* quantity = nullptr;
    const wchar_t* phrase = nullptr;
};

UnitsDisplay DisplayOfKind(std::int32_t textType) {
    switch (textType) {
    case 2: case 12: case 17: case 33: case 41: return {L"DistanceFlag"};
    case 1: case 21: case 22: case 23: case 34: return {L"LoadFlag"};
    case 4: return {L"StressFlag"};
    case 5: return {L"StrainFlag"};
    case 15: return {L"WorkFlag"};
    case 16: return {L"VelocityFlag"};
    case 26: return {L"WeightFlag"};
    case 35: case 39: return {L"MassFlag"};
    case 24: return {L"LoadPerDistance"};
    case 28: return {L"StressPerStrain"};
    case 29: return {L"LoadPerTime"};
    case 30: return {L"DistancePerTime"};
    case 31: return {L"StressPerTime"};
    case 32: return {L"StrainPerTime"};
    case 36: return {L"MassPerTime"};
    case 37: return {L"MassPerDistance"};
    case 3: case 38: return {nullptr, L"TimeMMSS"};
    case 14: return {nullptr, L"PercentSign"};
    default: return {};
    }
}

} // namespace

// Kinds without a label and labels that are empty look the same to the caller here.
std::wstring UnitLabelForKind(std::int32_t kind) {
    return Compose(kind).value_or(std::wstring());
}

void UnitTextForFieldKind(std::int32_t kind, std::wstring& text) {
    // Compose does have labels for these two kinds, so without this return the text would be
    // replaced.
    if (kind == 38 || kind == 39)
        return;
    if (std::optional<std::wstring> label = Compose(kind))
        text = std::move(*label);
}

void CreateUnitsDisplayForFieldKind(std::int32_t textType, SmartCountedPtr<ZendalLayoutWindow> box,
                                    ZendalLayoutWindow& page) {
    static constexpr int kDisplayWidth = 100;
    const UnitsDisplay display = DisplayOfKind(textType);
    // Returns before the box is touched, so an empty box does no harm for a kind without a
    // display.
    if (!display.quantity && !display.phrase)
        return;
    const int height = box->height();
    SmartCountedPtr<ZendalLayoutWindow> window;
    if (display.quantity)
        window = SmartCountedPtr<ZendalLayoutWindow>(new LayoutUnitsDisplay(display.quantity, 0, 0, kDisplayWidth, height));
    else
        window = SmartCountedPtr<ZendalLayoutWindow>(
            new ZendalLayoutLabel(0, 0, kDisplayWidth, height, ZendalDataGuid(display.phrase), false, false));
    // With x 50, width 200 and a gap of 10 the display starts at 259.
    window->setPosition(box->x() + box->width() + box->gapX() - 1, box->y());
    window->setTextStyle(box->textStyle());
    page.addChild(window);
}
