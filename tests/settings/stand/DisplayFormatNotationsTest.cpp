/*
 * Checks the catalogue of display notations: what a fresh one holds, how its fields are set up for
 * editing, and how a stored notation's values reach the current one. The fixture's catalogue
 * stands in for the one instance, so static calls on the manager and calls on m_formats work on
 * the same records. Record 0 is the current notation, records 1 and 2 are the stored SI and
 * Imperial ones. The copy tests set field texts on a source, run a copy and read the current
 * notation back.
 */
#include "DisplayFormatKeys.h"
#include "DisplayFormatTestSupport.h"

#include "BaseException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayFormatNotations : public FreshDisplayFormats {};

TEST_F(DisplayFormatNotations, AFreshCatalogueHoldsTheCurrentSIAndImperialNotationsInThatOrder) {
    ASSERT_EQ(m_formats.size(), 3);
    EXPECT_EQ(current()->fieldText(L"cId"), L"NotationCurrent");
    EXPECT_EQ(current()->fieldText(L"cName"), L"Current");
    EXPECT_EQ(si()->fieldText(L"cId"), L"NotationSI");
    EXPECT_EQ(si()->fieldText(L"cName"), L"SI");
    EXPECT_EQ(imperial()->fieldText(L"cId"), L"NotationImperial");
    // Lookup by key and by position must give the same object, not two equal ones, so the pointers
    // are compared.
    EXPECT_EQ(m_formats.record(L"NotationImperial").get(), imperial().get());
    EXPECT_EQ(current()->size(), 35);

    EXPECT_EQ(current()->fieldText(L"DistanceFlag"), L"Distmm");
    EXPECT_EQ(si()->fieldText(L"MassFlag"), L"MassG");
    EXPECT_EQ(imperial()->fieldText(L"DistanceFlag"), L"Distin");
    EXPECT_EQ(imperial()->fieldText(L"FormatDistance"), L"0.01");
    EXPECT_EQ(imperial()->fieldText(L"SystemOfUnits"), L"EnglishImperialUnits");
    EXPECT_EQ(imperial()->fieldText(L"MassFlag"), L"MassLB");
}

// count() leaves out the current notation while size() includes it. Rows 0 and 1 are the stored
// notations, row 2, one past them, gives the current one, and rows 3 and -1 give SI instead of
// throwing.
TEST_F(DisplayFormatNotations, TheSettingsPageListsTheTwoStoredNotations) {
    EXPECT_EQ(m_formats.count(), 2);
    EXPECT_EQ(m_formats.size(), 3);
    const struct {
        int row;
        const wchar_t* name;
    } rows[] = {{0, L"SI"}, {1, L"Imperial"}, {2, L"Current"}, {3, L"SI"}, {-1, L"SI"}};
    for (const auto& row : rows)
        EXPECT_EQ(m_formats.atIndex(row.row)->fieldText(L"cName"), row.name) << "row " << row.row;
}

TEST_F(DisplayFormatNotations, FieldsCarryTheirEditingAttributes) {
    const DisplayFormatManager::RecordPtr notation = current();
    const SettingsFieldPtr distance = notation->atKey(L"DistanceFlag");
    EXPECT_EQ(distance->controlType(), 5);
    EXPECT_EQ(distance->listId(), ZendalDataGuid(L"ListIdDistance"));
    EXPECT_EQ(distance->maxLen(), 0);
    EXPECT_EQ(notation->atKey(L"CommaRadix")->listId(),
              ZendalDataGuid(L"FF26557B-8383-4E66-B422-656FFDD7EAEB"));
    const SettingsFieldPtr threshold = notation->atKey(L"MaxEngineeringThreshold");
    EXPECT_EQ(threshold->maxLen(), 10);
    EXPECT_EQ(threshold->textType(), 13);
    EXPECT_EQ(notation->atKey(L"FormatTime")->maxLen(), 12);
    EXPECT_EQ(notation->atKey(L"FormatDMS")->toWideString(), L"0.00.01");

    // Shown when the constructor makes them, hidden by the record's afterLoad.
    for (const wchar_t* key : {L"FormatStress", L"FormatStrain", L"StressFlag", L"StrainFlag", L"FormatArea"})
        EXPECT_EQ(notation->atKey(key)->controlType(), 0) << key;
    EXPECT_EQ(notation->atKey(L"MassFlag")->controlType(), 5);
    EXPECT_EQ(notation->atKey(L"FormatMass")->controlType(), 1);
    // The weight format is shown in the Imperial notation only, so this control type depends on
    // the record and not just on the field.
    EXPECT_EQ(current()->atKey(L"FormatWeight")->controlType(), 0);
    EXPECT_EQ(si()->atKey(L"FormatWeight")->controlType(), 0);
    EXPECT_EQ(imperial()->atKey(L"FormatWeight")->controlType(), 1);
}

// The key alone picks the defaults, compared with case and blanks: a small first letter or a
// trailing blank already gives the millimetre defaults.
TEST_F(DisplayFormatNotations, OnlyTheExactImperialKeyGetsImperialDefaults) {
    for (const wchar_t* key : {L"notationImperial", L"NotationImperial ", L"Other"})
        EXPECT_EQ(DisplayFormatSettings(key, L"x").fieldText(L"DistanceFlag"), L"Distmm") << key;
    EXPECT_EQ(DisplayFormatSettings(L"NotationImperial", L"x").fieldText(L"DistanceFlag"), L"Distin");
}

TEST_F(DisplayFormatNotations, TheCopiedKeysAreEveryFieldButIdentityAndName) {
    // The 2 stands for cId and cName, so the list has 33 keys against 35 fields. A misspelt key
    // would not change that sum, which is why each one is looked up as well.
    EXPECT_EQ(DisplayFormatKeys.size() + 2, static_cast<std::size_t>(current()->size()));
    for (const wchar_t* key : DisplayFormatKeys)
        EXPECT_TRUE(current()->holdsField(key)) << key;
}

// Switching the system of units copies the stored notation into the current one and keeps the
// height mode; a copy from an edited notation takes its height mode too.
TEST_F(DisplayFormatNotations, ApplyingTheSystemOfUnitsKeepsTheHeightModeWhileCopyToCurrentReplacesIt) {
    current()->setFieldText(L"CurrentHeightMode", L"HeightModeButtonActive");
    current()->setFieldText(L"SystemOfUnits", L"EnglishImperialUnits");
    // Differs from the Imperial value, so finding 0.000001 afterwards proves that the copy
    // overwrote it.
    current()->setFieldText(L"FormatThickness", L"0.1");
    imperial()->setFieldText(L"CurrentHeightMode", L"HeightModeButton");
    // An edit of the stored notation, to show that the copy takes its present values and not the
    // built-in defaults.
    imperial()->setFieldText(L"FormatMass", L"0.5");

    DisplayFormatManager::applySystemOfUnits();
    EXPECT_EQ(current()->fieldText(L"DistanceFlag"), L"Distin");
    EXPECT_EQ(current()->fieldText(L"FormatThickness"), L"0.000001");
    EXPECT_EQ(current()->fieldText(L"FormatMass"), L"0.5");
    EXPECT_EQ(current()->fieldText(L"CurrentHeightMode"), L"HeightModeButtonActive");
    EXPECT_EQ(current()->fieldText(L"cId"), L"NotationCurrent");
    EXPECT_EQ(current()->fieldText(L"cName"), L"Current");
    EXPECT_EQ(current()->atKey(L"FormatWeight")->controlType(), 0); // values only, not attributes

    imperial()->copyToCurrent();
    EXPECT_EQ(current()->fieldText(L"CurrentHeightMode"), L"HeightModeButton");
}

TEST_F(DisplayFormatNotations, AnySystemOfUnitsButImperialSelectsTheSINotation) {
    for (const wchar_t* system : {L"MetricSIUnits", L"", L"englishImperialUnits", L"Nonsense"}) {
        current()->setFieldText(L"SystemOfUnits", system);
        // Centimetres are the default of neither notation, so Distmm afterwards can only come from
        // the SI copy.
        current()->setFieldText(L"DistanceFlag", L"Distcm");
        current()->setFieldText(L"CurrentHeightMode", L"DistanceModeButtonActive");
        DisplayFormatManager::applySystemOfUnits();
        // The text length labels the failing case: 13, 0, 20 and 8 for the four systems.
        EXPECT_EQ(current()->fieldText(L"DistanceFlag"), L"Distmm") << std::wstring(system).size();
        // The system of units is itself one of the copied fields, so an unknown text is replaced
        // by the SI one.
        EXPECT_EQ(current()->fieldText(L"SystemOfUnits"), L"MetricSIUnits");
        EXPECT_EQ(current()->fieldText(L"CurrentHeightMode"), L"DistanceModeButtonActive");
    }
}

TEST_F(DisplayFormatNotations, CopyToCurrentMakesStoredEditsTakeEffect) {
    si()->setFieldText(L"FormatDistance", L"0.1");
    si()->copyToCurrent();
    // One decimal in 0.1 gives precision 1 and width 3.
    EXPECT_EQ(m_formats.distanceFormatSpec(), L"%3.1f");
}

TEST_F(DisplayFormatNotations, AKeyMissingInTheSourceStopsTheCopyAfterTheKeysBeforeIt) {
    si()->removeKey(L"FormatRate");
    si()->setFieldText(L"FormatTime", L"0.5");   // copied before FormatRate
    si()->setFieldText(L"FormatScalar", L"0.5"); // after it
    // Index 1 is the SI notation. The copy is not undone when it throws, so the current notation
    // is left partly changed: FormatTime is new and FormatScalar still has its old value.
    EXPECT_THROW(DisplayFormatManager::copyNotationToCurrent(1), BaseException);
    EXPECT_EQ(current()->fieldText(L"FormatTime"), L"0.5");
    EXPECT_EQ(current()->fieldText(L"FormatScalar"), L"0.001");
}

} // namespace
