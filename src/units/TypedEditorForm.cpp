/*
 * Describes each kind of typed editor as one constant record: its keypad, its character set, how
 * the typed text is normalized and read, its unit, and the formatter that shows the value. There
 * is no editing logic here, so a kind is changed by changing its record. The records are built at
 * compile time and can be used during static initialization, while the formatters reach the format
 * manager only when called. Designated initializers must follow the declaration order of the
 * fields, and a field left out takes the default of TypedEditorForm.
 */
#include "TypedEditorForm.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

namespace {

// Fetched at each call and not kept in a record, so the constant records do not depend on when the
// manager is created.
const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

namespace TypedEditorForms {

using Form = TypedEditorForm;

// The signed compound quantities differ only in their units and formatter.
constexpr Form SignedCompound(const wchar_t* keypad, Form::Unit unit, const wchar_t* unitFlag, Form::Per per,
                              std::wstring (*show)(double)) {
    // Must stay constexpr, because the constinit records below are built from it. The show
    // argument is a plain function pointer, so a formatter lambda passed here may not capture
    // anything.
    return {
        .keypad = keypad,
        .characters = TypedEditorRules::kC2,
        .minusNeedsSign = true,
        .normalize = Form::Normalize::Number,
        .autoSign = Form::AutoSign::ModesOneTwo,
        .unit = unit,
        .unitFlag = unitFlag,
        .per = per,
        .unsetShowsEmpty = true,
        .show = show,
    };
}

// The one record with AutoSign::AllModes; kLoadOrFormula uses the variant of it that ends in
// PercentAlone.
constinit const Form kLoad{
    .keypad = L"Keyboard-Load",
    .characters = TypedEditorRules::kC2,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .autoSign = Form::AutoSign::AllModes,
    .unit = Form::Unit::Table,
    .unitFlag = L"LoadFlag",
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatLoad(value, {}, -1, true); },
};

// The one record whose height mode comes from CurrentTest; the other three height-mode records
// take DisplaySettings. Each of the four names its own EditorClass, so each has its own slot in
// HeightModeMinusSetting, and each gives a second character set for use without the minus sign.
constinit const Form kLinear{
    .keypad = L"Keyboard-Linear",
    .characters = TypedEditorRules::kC1,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .heightMode = Form::HeightMode::CurrentTest,
    .heightModeClass = HeightModeMinusSetting::EditorClass::Linear,
    .charactersWithoutMinus = TypedEditorRules::kC4,
    .autoSign = Form::AutoSign::ModesOneTwo,
    .unit = Form::Unit::Table,
    .unitFlag = L"DistanceFlag",
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatDistance(value, {}, -1, true); },
};

// Normalize::Time and Reading::Time are set together, here and in kTimeOrFormula, and neither
// record names a unit.
constinit const Form kTime{
    .keypad = L"Keyboard-Time",
    .characters = TypedEditorRules::kC8,
    .normalize = Form::Normalize::Time,
    .reading = Form::Reading::Time,
    .show = [](double value) { return Formats().formatTime(value); },
};

// Unlike kLoad and kLinear, this record leaves minusNeedsSign and unsetShowsEmpty at their
// defaults. kStrain follows the same pattern with its own keypad, flag and formatter.
constinit const Form kStress{
    .keypad = L"Keyboard-Stress",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .autoSign = Form::AutoSign::ModesOneTwo,
    .unit = Form::Unit::Table,
    .unitFlag = L"StressFlag",
    .show = [](double value) { return Formats().formatStress(value, {}, -1); },
};

constinit const Form kStrain{
    .keypad = L"Keyboard-Strain",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .autoSign = Form::AutoSign::ModesOneTwo,
    .unit = Form::Unit::Table,
    .unitFlag = L"StrainFlag",
    .show = [](double value) { return Formats().formatStrain(value, {}, -1); },
};

// Names neither a normalization nor a unit. emptyGivesEmpty and storesUnset are both switched off,
// as in kHighResLinear and kThickness.
constinit const Form kAngle{
    .keypad = L"3FA6BE40-C5CF-41C0-8C83-6387F1300078",
    .characters = TypedEditorRules::kC5,
    .emptyGivesEmpty = false,
    .storesUnset = false,
    .show = [](double value) { return Formats().formatAngle(value, true); },
};

// This record and the next three set just a keypad and a character set. They name no formatter, so
// code that uses show has to allow for its default.
constinit const Form kNumber4{
    .keypad = L"AA7E3A95-6AC4-44AF-AE04-DB74BE480209",
    .characters = TypedEditorRules::kC9,
};

constinit const Form kFormula{
    .keypad = L"6477315A-3807-487D-84AB-4B610E9C2378",
    .characters = TypedEditorRules::kC10,
};

constinit const Form kIdentifier{
    .keypad = L"70B91826-3199-4C82-80CB-5EDA3C7D3AC2",
    .characters = TypedEditorRules::kC11,
};

// Differs from kIdentifier in the keypad alone; both take the kC11 characters.
constinit const Form kFileName{
    .keypad = L"B2D1553B-AFD2-4448-BE3F-19B8DAA1DA55",
    .characters = TypedEditorRules::kC11,
};

// Shares the distance unit and the kC1 characters with kLinear, but has no height mode and no
// automatic sign, and shows its value through the high-resolution formatter.
constinit const Form kHighResLinear{
    .keypad = L"FFF93027-3546-4588-9A9E-DFFF206C6670",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::Table,
    .unitFlag = L"DistanceFlag",
    .emptyGivesEmpty = false,
    .storesUnset = false,
    .show = [](double value) { return Formats().formatHighResDistance(value); },
};

// The one record with KeptText::PercentFirst. It names no unit, so no unit flag is given either.
constinit const Form kScalar{
    .keypad = L"Keyboard-Scalar",
    .characters = TypedEditorRules::kC7,
    .normalize = Form::Normalize::Number,
    .kept = Form::KeptText::PercentFirst,
    .show = [](double value) { return Formats().formatScalar(value); },
};

// Switches off storesUnset but leaves emptyGivesEmpty at its default; kWeight does the reverse.
constinit const Form kPercent{
    .keypad = L"Keyboard-Percent",
    .characters = TypedEditorRules::kC5,
    .normalize = Form::Normalize::Percent,
    .storesUnset = false,
    .show = [](double value) { return Formats().formatPercent(value); },
};

// Sets minusNeedsSign without choosing an automatic sign, a pairing also found in kTimeOrFormula
// and kWholeOrFormula.
constinit const Form kWork{
    .keypad = L"Keyboard-Work",
    .characters = TypedEditorRules::kC1,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::Table,
    .unitFlag = L"WorkFlag",
    .show = [](double value) { return Formats().formatWork(value); },
};

// A distance unit per minute, where kDistancePerTime uses Per::Time, so the two are not
// interchangeable. It sets no normalization, although it keeps formulas.
constinit const Form kVelocity{
    .keypad = L"Keyboard-Velocity",
    .characters = TypedEditorRules::kF3,
    .unit = Form::Unit::Table,
    .unitFlag = L"DistanceFlag",
    .per = Form::Per::Minute,
    .kept = Form::KeptText::Formula,
    .show = [](double value) { return Formats().formatRate(value); },
};

// Unit::Area stands without a unitFlag: in this table a flag is given exactly where the unit is
// Unit::Table. KeptText::Formula likewise goes with one of the kF character sets in each record
// that uses it.
constinit const Form kArea{
    .keypad = L"Keyboard-Area",
    .characters = TypedEditorRules::kF3,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::Area,
    .kept = Form::KeptText::Formula,
    .show = [](double value) { return Formats().formatArea(value); },
};

// The flag names the unit above the line, here load, and Per names what it is divided by.
constinit const Form kLoadPerDistance =
    SignedCompound(L"Keyboard-LoadPerDistance", Form::Unit::Table, L"LoadFlag", Form::Per::Distance,
                   [](double value) { return Formats().formatLoadPerDistance(value); });

// Its unit comes from WeightFactors and not from the units table, so there is no flag to name.
constinit const Form kWeight{
    .keypad = L"Keyboard-Weight",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::WeightFactors,
    .emptyGivesEmpty = false,
    .show = [](double value) { return Formats().formatWeight(value); },
};

// Per::None: the stress flag is the only unit this record names, and strain adds none.
constinit const Form kStressPerStrain =
    SignedCompound(L"Keyboard-StressPerStrain", Form::Unit::Table, L"StressFlag", Form::Per::None,
                   [](double value) { return Formats().formatStressPerStrain(value); });

constinit const Form kLoadPerTime =
    SignedCompound(L"Keyboard-LoadPerTime", Form::Unit::Table, L"LoadFlag", Form::Per::Time,
                   [](double value) { return Formats().formatLoadPerTime(value); });

constinit const Form kDistancePerTime =
    SignedCompound(L"Keyboard-DistancePerTime", Form::Unit::Table, L"DistanceFlag", Form::Per::Time,
                   [](double value) { return Formats().formatDistancePerTime(value); });

constinit const Form kStressPerTime =
    SignedCompound(L"Keyboard-StressPerTime", Form::Unit::Table, L"StressFlag", Form::Per::Time,
                   [](double value) { return Formats().formatStressPerTime(value); });

constinit const Form kStrainPerTime =
    SignedCompound(L"Keyboard-StrainPerTime", Form::Unit::Table, L"StrainFlag", Form::Per::Time,
                   [](double value) { return Formats().formatStrainPerTime(value); });

// Pairs kF1 with kF2 as the set without the minus sign. It shows values through the same
// formatDistance call as kLinear, so a change to those arguments belongs in both.
constinit const Form kDistanceOrFormula{
    .keypad = L"Keyboard-DistanceOrFormula",
    .characters = TypedEditorRules::kF1,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .heightMode = Form::HeightMode::DisplaySettings,
    .heightModeClass = HeightModeMinusSetting::EditorClass::DistanceOrFormula,
    .charactersWithoutMinus = TypedEditorRules::kF2,
    .autoSign = Form::AutoSign::ModesOneTwoPercentAlone,
    .unit = Form::Unit::Table,
    .unitFlag = L"DistanceFlag",
    .kept = Form::KeptText::Formula,
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatDistance(value, {}, -1, true); },
};

// Uses the same keypad name as kLoad, so renaming that keypad affects both records. What differs
// is the kF1 character set, the automatic sign and the kept formulas.
constinit const Form kLoadOrFormula{
    .keypad = L"Keyboard-Load",
    .characters = TypedEditorRules::kF1,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .autoSign = Form::AutoSign::AllModesPercentAlone,
    .unit = Form::Unit::Table,
    .unitFlag = L"LoadFlag",
    .kept = Form::KeptText::Formula,
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatLoad(value, {}, -1, true); },
};

constinit const Form kMass{
    .keypad = L"Keyboard-Mass",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::MassFactors,
    .show = [](double value) { return Formats().formatMass(value); },
};

// MassFactors takes no flag, hence the null pointer; code that reads unitFlag must look at the
// unit kind first.
constinit const Form kMassPerTime =
    SignedCompound(L"Keyboard-MassPerTime", Form::Unit::MassFactors, nullptr, Form::Per::Time,
                   [](double value) { return Formats().formatMassPerTime(value); });

constinit const Form kMassPerDistance =
    SignedCompound(L"Keyboard-MassPerDistance", Form::Unit::MassFactors, nullptr, Form::Per::Distance,
                   [](double value) { return Formats().formatMassPerDistance(value); });

// Adds to kTime the kF5 characters, kept formulas, minusNeedsSign and an empty display for the
// unset value; the formatter is the same.
constinit const Form kTimeOrFormula{
    .keypad = L"Keyboard-TimeOrFormula",
    .characters = TypedEditorRules::kF5,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Time,
    .reading = Form::Reading::Time,
    .kept = Form::KeptText::Formula,
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatTime(value); },
};

// Uses the same mass factors and formatter as kMass, and adds height mode, an automatic sign and
// kept formulas.
constinit const Form kMassOrFormula{
    .keypad = L"Keyboard-MassOrFormula",
    .characters = TypedEditorRules::kF3,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Number,
    .heightMode = Form::HeightMode::DisplaySettings,
    .heightModeClass = HeightModeMinusSetting::EditorClass::MassOrFormula,
    .charactersWithoutMinus = TypedEditorRules::kF4,
    .autoSign = Form::AutoSign::ModesOneTwo,
    .unit = Form::Unit::MassFactors,
    .kept = Form::KeptText::Formula,
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatMass(value); },
};

// The one record with Normalize::Whole. It has a height mode but no unit and no automatic sign,
// and shares the kF3 and kF4 character sets with kMassOrFormula.
constinit const Form kWholeOrFormula{
    .keypad = L"Keyboard-WholeOrFormula",
    .characters = TypedEditorRules::kF3,
    .minusNeedsSign = true,
    .normalize = Form::Normalize::Whole,
    .heightMode = Form::HeightMode::DisplaySettings,
    .heightModeClass = HeightModeMinusSetting::EditorClass::WholeOrFormula,
    .charactersWithoutMinus = TypedEditorRules::kF4,
    .kept = Form::KeptText::Formula,
    .unsetShowsEmpty = true,
    .show = [](double value) { return Formats().formatWhole(value); },
};

// Matches kHighResLinear in everything but the keypad and the formatter, so a change to how empty
// or unset values are treated probably concerns both.
constinit const Form kThickness{
    .keypad = L"Keyboard-Thickness",
    .characters = TypedEditorRules::kC1,
    .normalize = Form::Normalize::Number,
    .unit = Form::Unit::Table,
    .unitFlag = L"DistanceFlag",
    .emptyGivesEmpty = false,
    .storesUnset = false,
    .show = [](double value) { return Formats().formatThickness(value, {}, -1, true); },
};

} // namespace TypedEditorForms
