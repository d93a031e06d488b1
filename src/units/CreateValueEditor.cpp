/*
 * Turns a field kind number into a configured editor in two steps. The switch picks the concrete
 * class and, for the kinds that take one, applies the sign mode; the public function then sets the
 * editable flag and the kind on whatever came back. Several kinds share a class, so the class
 * alone does not tell which kind was asked for. A number without a case passes through both steps
 * as an empty pointer.
 */
#include "CreateValueEditor.h"

#include "ZendalEditingAngle.h"
#include "ZendalEditingArea.h"
#include "ZendalEditingDistanceOrFormula.h"
#include "ZendalEditingDistancePerTime.h"
#include "ZendalEditingFileName.h"
#include "ZendalEditingFormula.h"
#include "ZendalEditingGeneral.h"
#include "ZendalEditingHighResLinear.h"
#include "ZendalEditingIdentifier.h"
#include "ZendalEditingLinear.h"
#include "ZendalEditingLoad.h"
#include "ZendalEditingLoadOrFormula.h"
#include "ZendalEditingLoadPerDistance.h"
#include "ZendalEditingLoadPerTime.h"
#include "ZendalEditingMass.h"
#include "ZendalEditingMassOrFormula.h"
#include "ZendalEditingMassPerDistance.h"
#include "ZendalEditingMassPerTime.h"
#include "ZendalEditingNumber4.h"
#include "ZendalEditingPercent.h"
#include "ZendalEditingScalar.h"
#include "ZendalEditingStrain.h"
#include "ZendalEditingStrainPerTime.h"
#include "ZendalEditingStress.h"
#include "ZendalEditingStressPerStrain.h"
#include "ZendalEditingStressPerTime.h"
#include "ZendalEditingThickness.h"
#include "ZendalEditingTime.h"
#include "ZendalEditingTimeOrFormula.h"
#include "ZendalEditingVelocity.h"
#include "ZendalEditingWeight.h"
#include "ZendalEditingWholeOrFormula.h"
#include "ZendalEditingWork.h"

namespace {

using Editor = SmartCountedPtr<ZendalEditing>;

// For kinds without a sign mode: the caller's signMode is dropped without notice. T needs a
// constructor that takes the key alone.
template <class T> Editor Plain(const ZendalDataGuid& key) {
    return Editor(new T(key));
}

// The mode is set through T itself before the editor is handed on as a ZendalEditing, so a class
// used here must offer setSignMode.
template <class T> Editor Signed(const ZendalDataGuid& key, int signMode) {
    T* const editor = new T(key);
    editor->setSignMode(signMode);
    return Editor(editor);
}

// Chooses the class only; the editor does not yet carry its kind or editable flag. A new kind
// needs a case here, with Plain or Signed deciding whether signMode reaches it.
Editor EditorOfKind(int kind, const ZendalDataGuid& key, int signMode) {
    switch (kind) {
    case 0:
        return Plain<ZendalEditingGeneral>(key);
    case 1:
    // These two share the class and sign handling of kind 1, while 23 uses the same class without
    // the sign mode.
    case 21:
    case 22:
        return Signed<ZendalEditingLoad>(key, signMode);
    case 2:
        return Signed<ZendalEditingLinear>(key, signMode);
    case 3:
        return Plain<ZendalEditingTime>(key);
    case 4:
        return Signed<ZendalEditingStress>(key, signMode);
    case 5:
        return Signed<ZendalEditingStrain>(key, signMode);
    case 6:
    case 7:
        return Plain<ZendalEditingAngle>(key);
    case 8:
        return Plain<ZendalEditingNumber4>(key);
    case 9:
    case 25:
        return Plain<ZendalEditingFormula>(key);
    case 10:
        return Plain<ZendalEditingIdentifier>(key);
    case 11:
        return Plain<ZendalEditingFileName>(key);
    case 12:
        return Plain<ZendalEditingHighResLinear>(key);
    case 13:
        return Plain<ZendalEditingScalar>(key);
    case 14:
        return Plain<ZendalEditingPercent>(key);
    case 15:
        return Plain<ZendalEditingWork>(key);
    case 16:
        return Plain<ZendalEditingVelocity>(key);
    case 17:
        return Plain<ZendalEditingArea>(key);
    case 23:
        // This load kind never takes a sign mode.
        return Plain<ZendalEditingLoad>(key);
    case 24:
        return Signed<ZendalEditingLoadPerDistance>(key, signMode);
    case 26:
        return Plain<ZendalEditingWeight>(key);
    case 28:
        return Signed<ZendalEditingStressPerStrain>(key, signMode);
    case 29:
        return Signed<ZendalEditingLoadPerTime>(key, signMode);
    case 30:
        return Signed<ZendalEditingDistancePerTime>(key, signMode);
    case 31:
        return Signed<ZendalEditingStressPerTime>(key, signMode);
    case 32:
        return Signed<ZendalEditingStrainPerTime>(key, signMode);
    case 33:
        return Signed<ZendalEditingDistanceOrFormula>(key, signMode);
    case 34:
        return Signed<ZendalEditingLoadOrFormula>(key, signMode);
    case 35:
        return Plain<ZendalEditingMass>(key);
    case 36:
        return Signed<ZendalEditingMassPerTime>(key, signMode);
    case 37:
        return Signed<ZendalEditingMassPerDistance>(key, signMode);
    case 38:
        return Plain<ZendalEditingTimeOrFormula>(key);
    case 39:
        return Plain<ZendalEditingMassOrFormula>(key);
    case 40:
        return Plain<ZendalEditingWholeOrFormula>(key);
    case 41:
        return Plain<ZendalEditingThickness>(key);
    // Gaps in the numbering, such as 18 or 27, end here along with negative and too large numbers.
    default:
        return Editor();
    }
}

} // namespace

SmartCountedPtr<ZendalEditing> CreateValueEditor(int kind, const ZendalDataGuid& key, int signMode,
                                                 bool editable) {
    Editor editor = EditorOfKind(kind, key, signMode);
    // Must come before the setters, which would otherwise be called through an empty pointer.
    if (!editor)
        return editor;
    editor->setEditable(editable);
    // Needed because classes are shared: kinds 6 and 7 both give a ZendalEditingAngle, and only
    // this call tells them apart. The number is stored as asked for, so 22 stays 22 and does not
    // become 1.
    editor->setKind(kind);
    return editor;
}
