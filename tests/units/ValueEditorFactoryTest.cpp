/*
 * Checks which editor class CreateValueEditor makes for a kind number and whether the requested
 * sign mode takes effect. A table indexed by kind holds the expected class and sign behaviour, and
 * one test runs through it, creating an editor for each row and typing a digit into it. The other
 * tests cover numbers outside the table, one kind that ignores the sign mode, a keypad identifier
 * and typing into an editor that is not editable. They share the DisplayFormatTest fixture under
 * the name ValueEditorFactory.
 */
#include "CreateValueEditor.h"
#include "DisplayFormatTestSupport.h"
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

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace {

// The class of each kind 0 to 41 (none where the kind has no editor) and whether it takes a sign mode.
struct KindRow {
    // Null means the factory is expected to return no editor.
    const std::type_info* editorClass;
    // Belongs to the kind and not to the class: kinds 22 and 23 both give ZendalEditingLoad, but
    // 23 does not take the mode.
    bool takesSignMode;
};

// The position in the array is the kind number, so a row inserted or dropped shifts all later
// kinds. Kinds 18, 19, 20 and 27 have no editor.
const KindRow kKinds[42] = {
    {&typeid(ZendalEditingGeneral), false},
    {&typeid(ZendalEditingLoad), true},
    {&typeid(ZendalEditingLinear), true},
    {&typeid(ZendalEditingTime), false},
    {&typeid(ZendalEditingStress), true},
    {&typeid(ZendalEditingStrain), true},
    {&typeid(ZendalEditingAngle), false},
    {&typeid(ZendalEditingAngle), false},
    {&typeid(ZendalEditingNumber4), false},
    {&typeid(ZendalEditingFormula), false},
    {&typeid(ZendalEditingIdentifier), false},
    {&typeid(ZendalEditingFileName), false},
    {&typeid(ZendalEditingHighResLinear), false},
    {&typeid(ZendalEditingScalar), false},
    {&typeid(ZendalEditingPercent), false},
    {&typeid(ZendalEditingWork), false},
    {&typeid(ZendalEditingVelocity), false},
    {&typeid(ZendalEditingArea), false},
    {nullptr, false},
    {nullptr, false},
    {nullptr, false},
    {&typeid(ZendalEditingLoad), true},
    {&typeid(ZendalEditingLoad), true},
    {&typeid(ZendalEditingLoad), false},
    {&typeid(ZendalEditingLoadPerDistance), true},
    {&typeid(ZendalEditingFormula), false},
    {&typeid(ZendalEditingWeight), false},
    {nullptr, false},
    {&typeid(ZendalEditingStressPerStrain), true},
    {&typeid(ZendalEditingLoadPerTime), true},
    {&typeid(ZendalEditingDistancePerTime), true},
    {&typeid(ZendalEditingStressPerTime), true},
    {&typeid(ZendalEditingStrainPerTime), true},
    {&typeid(ZendalEditingDistanceOrFormula), true},
    {&typeid(ZendalEditingLoadOrFormula), true},
    {&typeid(ZendalEditingMass), false},
    {&typeid(ZendalEditingMassPerTime), true},
    {&typeid(ZendalEditingMassPerDistance), true},
    {&typeid(ZendalEditingTimeOrFormula), false},
    {&typeid(ZendalEditingMassOrFormula), false},
    {&typeid(ZendalEditingWholeOrFormula), false},
    {&typeid(ZendalEditingThickness), false},
};

using ValueEditorFactory = DisplayFormatTest;

TEST_F(ValueEditorFactory, EveryKindGetsItsClassAndKeepsItsKind) {
    for (int kind = 0; kind < 42; ++kind) {
        // Adds the kind to failure messages, which would otherwise not say which pass of the loop
        // failed.
        SCOPED_TRACE(kind);
        const SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(kind, L"SettingsField", 2, false);
        const KindRow& row = kKinds[kind];
        if (!row.editorClass) {
            EXPECT_FALSE(editor);
            continue;
        }
        // Fatal, because the editor is dereferenced from here on.
        ASSERT_TRUE(editor);
        // Applied to a reference, typeid gives the class of the object itself, so a class derived
        // from the expected one would not pass.
        const ZendalEditing& made = *editor;
        EXPECT_EQ(std::type_index(typeid(made)), std::type_index(*row.editorClass));
        EXPECT_EQ(editor->kind(), kind);
        EXPECT_EQ(editor->key().text(), L"SettingsField");
        EXPECT_FALSE(editor->isEditable());
        EXPECT_FALSE(editor->isMasked());
        // Sign mode 2 puts a minus in front of the first digit exactly where the kind takes the mode.
        editor->setMaxLength(10);
        editor->selectAll();
        editor->typeCharacter(u'5');
        // Compares two truth values, so it fails both when a minus is missing and when a kind that
        // ignores the mode gets one.
        EXPECT_EQ(editor->text() == L"-5", row.takesSignMode) << Narrow(editor->text());
    }
}

TEST_F(ValueEditorFactory, KindsOutsideTheTableGiveNoEditor) {
    // The values -1 and 42 lie directly beyond either end of the valid range 0 to 41.
    for (const int kind : {-1, 42, 1000})
        EXPECT_FALSE(CreateValueEditor(kind, L"PromptOneId", 0, true)) << kind;
}

TEST_F(ValueEditorFactory, KindTwentyThreeKeepsSignModeZero) {
    const SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(23, L"NominalId", 5, true);
    // The cast to a reference throws if the editor is not a load editor, which fails the test.
    const auto& load = dynamic_cast<const ZendalEditingLoad&>(*editor);
    EXPECT_EQ(load.signMode(), 0);
    EXPECT_FALSE(editor->appliesSignMode());
    // Kind 22 has the same class and arguments, so the difference comes from the kind alone.
    EXPECT_TRUE(CreateValueEditor(22, L"NominalId", 5, true)->appliesSignMode());
}

TEST_F(ValueEditorFactory, MassOrFormulaAsksForItsOwnKeypad) {
    EXPECT_EQ(CreateValueEditor(39, L"SettingsField", 0, true)->keypadId().text(), L"Keyboard-MassOrFormula");
}

TEST_F(ValueEditorFactory, AnEditorThatIsNotEditableStillTakesTyping) {
    const SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(2, L"SettingsField", 0, false);
    editor->setMaxLength(10);
    editor->typeCharacter(u'7');
    // With sign mode 0 the digit stands alone, unlike the -5 that mode 2 gives for this kind
    // above.
    EXPECT_EQ(editor->text(), L"7");
}

} // namespace
