#pragma once

#include "HeightModeMinusSetting.h"

#include <string>
#include <string_view>

// What one typed editor class is, as data: its keypad and character set, how a typed text is checked,
// normalised and signed, how it becomes the stored text and how a stored text is shown again. The forms
// of the family stand in one table (TypedEditorForms below); each class hands its form to its base
// (ZendalEditingTyped, ZendalEditingQuantity or ZendalEditingSigned), which reads it, and overrides a
// hook only for a rule no other class shares. The defaults are those of most quantity editors.
struct TypedEditorForm {
    // The normalisation variants of a typed text (TypedEditorRules).
    enum class Normalize { None, Number, Percent, Time, Whole };
    // Where the height mode that may bar the minus sign comes from.
    enum class HeightMode { None, CurrentTest, DisplaySettings };
    // Which sign modes the automatic sign handles; the modes 4 and 5 also show a stored value as its
    // magnitude or its negative, and make the editor apply the factory's sign mode.
    enum class AutoSign { None, ModesOneTwo, ModesOneTwoPercentAlone, AllModes, AllModesPercentAlone };
    // How the number read from a typed text is read.
    enum class Reading { Number, Time };
    // The unit a typed number is in: the units table from the unit of a display item, the mass or weight
    // factors, the area unit that follows the distance unit, or none.
    enum class Unit { None, Table, MassFactors, WeightFactors, Area };
    // The second unit of a compound quantity: per time (stored per second), per distance (stored per
    // millimetre), or a velocity stored per minute.
    enum class Per { None, Time, Distance, Minute };
    // Which stored or typed texts are kept as they are instead of being read as a number.
    enum class KeptText { None, Formula, PercentFirst };

    const wchar_t* keypad = nullptr;
    std::wstring_view characters = {};
    // '-' is taken only while the sign is allowed.
    bool minusNeedsSign = false;
    Normalize normalize = Normalize::None;
    // In height mode, unless the INI file allows the minus for the editor class, the set without it.
    HeightMode heightMode = HeightMode::None;
    HeightModeMinusSetting::EditorClass heightModeClass = HeightModeMinusSetting::EditorClass::Count;
    std::wstring_view charactersWithoutMinus = {};
    // The signed editors only.
    AutoSign autoSign = AutoSign::None;

    // The quantity editors only.
    Reading reading = Reading::Number;
    Unit unit = Unit::None;
    // The display item naming the unit, with Unit::Table.
    const wchar_t* unitFlag = nullptr;
    Per per = Per::None;
    KeptText kept = KeptText::None;
    // An empty edit text gives an empty value text (else it is read as the number 0).
    bool emptyGivesEmpty = true;
    // The unset mark and the empty text show as an empty edit text.
    bool unsetShowsEmpty = false;
    // An empty value text is stored as the unset mark.
    bool storesUnset = true;
    // The edit text of a stored number.
    std::wstring (*show)(double value) = nullptr;
};

// The form of each typed editor class, named after the class.
namespace TypedEditorForms {

extern const TypedEditorForm kLoad;
extern const TypedEditorForm kLinear;
extern const TypedEditorForm kTime;
extern const TypedEditorForm kStress;
extern const TypedEditorForm kStrain;
extern const TypedEditorForm kAngle;
extern const TypedEditorForm kNumber4;
extern const TypedEditorForm kFormula;
extern const TypedEditorForm kIdentifier;
extern const TypedEditorForm kFileName;
extern const TypedEditorForm kHighResLinear;
extern const TypedEditorForm kScalar;
extern const TypedEditorForm kPercent;
extern const TypedEditorForm kWork;
extern const TypedEditorForm kVelocity;
extern const TypedEditorForm kArea;
extern const TypedEditorForm kLoadPerDistance;
extern const TypedEditorForm kWeight;
extern const TypedEditorForm kStressPerStrain;
extern const TypedEditorForm kLoadPerTime;
extern const TypedEditorForm kDistancePerTime;
extern const TypedEditorForm kStressPerTime;
extern const TypedEditorForm kStrainPerTime;
extern const TypedEditorForm kDistanceOrFormula;
extern const TypedEditorForm kLoadOrFormula;
extern const TypedEditorForm kMass;
extern const TypedEditorForm kMassPerTime;
extern const TypedEditorForm kMassPerDistance;
extern const TypedEditorForm kTimeOrFormula;
extern const TypedEditorForm kMassOrFormula;
extern const TypedEditorForm kWholeOrFormula;
extern const TypedEditorForm kThickness;

} // namespace TypedEditorForms
