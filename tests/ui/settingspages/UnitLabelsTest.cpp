/*
 * Checks the unit labels derived from a numeric kind and the display settings in use, and the unit
 * display placed beside an edit box. The fixture supplies a small English phrase list and a
 * notation set to metric units, both installed as current instances, and the tests change single
 * settings between calls. One test hands the same functions to the run exports through static
 * hooks. The last test needs neither phrases nor notation of its own and looks at the windows
 * created for each kind.
 */
#include "BaseException.h"
#include "DisplayFormatManager.h"
#include "FrameworkTestSupport.h"
#include "LayoutUnitsDisplay.h"
#include "RunExportServices.h"
#include "UnitLabels.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// The notation stores phrase keys such as "Distmm", and the label is the phrase text found under
// that key. A quantity therefore needs both a setting and a phrase; the tests break one or the
// other on purpose.
class UnitLabels : public ::testing::Test {
protected:
    UnitLabels() {
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        for (const auto& [key, text] :
             {std::pair{L"Distmm", L"mm"}, {L"Distin", L"in"}, {L"LoadN", L"N"}, {L"LoadLBF", L"lbf"},
              {L"StressMPa", L"MPa"}, {L"StressPSI", L"psi"}, {L"StrainPercent", L"%e"}, {L"WorkJoule", L"J"},
              {L"WeightKG", L"kg"}, {L"MassKG", L"kgm"}, {L"SuperStress", L"S"}, {L"SuperStrain", L"E"},
              {L"TimeSDotS", L"s.s"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
        set(L"DistanceFlag", L"Distmm");
        set(L"LoadFlag", L"LoadN");
        set(L"StressFlag", L"StressMPa");
        set(L"StrainFlag", L"StrainPercent");
        set(L"WorkFlag", L"WorkJoule");
        set(L"WeightFlag", L"WeightKG");
        set(L"MassFlag", L"MassKG");
        set(L"RateFlag", L"RateSeconds");
    }
    // Writes straight into the current notation, so the next label call sees the change.
    void set(const wchar_t* key, const wchar_t* value) { m_formats.currentNotation()->setFieldText(key, value); }

    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
};

// The labels of the metric notation in seconds, from the table of kinds; every other kind has none.
const std::map<int, std::wstring> kMetricSeconds = {
    {1, L"N"},      {2, L"mm"},      {3, L"s.s"},    {4, L"MPa"},     {5, L"%e"},     {12, L"mm"},
    {14, L"%"},     {15, L"J"},      {16, L"mm/s"},  {17, L"mm\u00B2"}, {21, L"N"},   {22, L"N"},
    {23, L"N"},     {24, L"N/mm"},   {26, L"kg"},    {28, L"S/E"},    {29, L"N/s"},   {30, L"mm/s"},
    {31, L"S/s"},   {32, L"E/s"},    {33, L"mm"},    {34, L"N"},      {35, L"kgm"},   {36, L"kgm/s"},
    {37, L"kgm/mm"}, {38, L"s.s"},   {39, L"kgm"},   {41, L"mm"},
};

TEST_F(UnitLabels, EveryKindHasTheLabelOfTheTableAndTheFieldTextSkipsThreeKinds) {
    // The range goes beyond both ends of the table, so kinds -1, 0 and 42 are checked to have no
    // label.
    for (int kind = -1; kind <= 42; ++kind) {
        SCOPED_TRACE(kind);
        const auto found = kMetricSeconds.find(kind);
        const std::wstring expected = found == kMetricSeconds.end() ? L"" : found->second;
        EXPECT_EQ(UnitLabelForKind(kind), expected);
        // The marker text tells "not written" apart from "written as empty", which an empty start
        // value could not.
        std::wstring text = L"untouched";
        UnitTextForFieldKind(kind, text);
        // Kinds 38 and 39 have a label, yet the field text leaves the caller's string alone for
        // them, just as for kinds without a label.
        const bool written = found != kMetricSeconds.end() && kind != 38 && kind != 39;
        EXPECT_EQ(text, written ? expected : L"untouched");
    }
}

TEST_F(UnitLabels, LabelsFollowTheSettingsInUseAtEveryCall) {
    set(L"DistanceFlag", L"Distin");
    set(L"LoadFlag", L"LoadLBF");
    // Kind 24 joins the load and distance units, and kind 29 the load unit and the rate, so one
    // changed setting shows up in several labels.
    EXPECT_EQ(UnitLabelForKind(24), L"lbf/in");
    EXPECT_EQ(UnitLabelForKind(29), L"lbf/s");
    set(L"RateFlag", L"RateMinutes");
    EXPECT_EQ(UnitLabelForKind(29), L"lbf/min");
    EXPECT_EQ(UnitLabelForKind(31), L"S/min");
    set(L"StrainFlag", L"StrainNoUnits");
    EXPECT_EQ(UnitLabelForKind(5), L"");
    // Without a strain unit the quotient "S/E" shrinks to "S"; the slash goes with the missing
    // part.
    EXPECT_EQ(UnitLabelForKind(28), L"S");
    std::wstring text = L"old";
    UnitTextForFieldKind(5, text);
    // An empty unit is still written and replaces "old", unlike a kind that is skipped and would
    // keep it.
    EXPECT_EQ(text, L"");
    set(L"WorkFlag", L"WorkInchLb");
    // The fixture has no phrase for this key, so the text manager's replacement text appears
    // instead of an exception.
    EXPECT_EQ(UnitLabelForKind(15), L"Text Not Found");
}

TEST_F(UnitLabels, AMissingNotationOrQuantityThrows) {
    m_formats.currentNotation()->removeKey(L"MassFlag");
    EXPECT_THROW(UnitLabelForKind(35), BaseException);
    // Only the quantity being asked for is read, so the missing mass setting does not disturb the
    // distance label.
    EXPECT_EQ(UnitLabelForKind(2), L"mm");
    m_formats.clear();
    EXPECT_THROW(UnitLabelForKind(2), BaseException);
    // Kind 25 has no label and needs no notation, so it returns an empty text even after the
    // notations are gone.
    EXPECT_EQ(UnitLabelForKind(25), L"");
}

TEST_F(UnitLabels, TheRunExportsTakeTheseLabelsOnceInstalled) {
    // The hooks are static and apply to every services object, so they are installed before use
    // and reset to null at the end; otherwise they would stay in force for later tests.
    RunExportServices::setUnitLabelFunction([](std::int32_t kind) { return UnitLabelForKind(kind); });
    RunExportServices::setUnitTextFunction([](std::int32_t kind) {
        std::wstring text;
        UnitTextForFieldKind(kind, text);
        return text;
    });
    RunExportServices services;
    EXPECT_EQ(services.unitLabelForKind(24), L"N/mm");
    // The field function does not write for kind 38, so the lambda returns its empty start text,
    // while the label function still gives "s.s".
    EXPECT_EQ(services.unitTextForFieldKind(38), L"");
    EXPECT_EQ(services.unitLabelForKind(38), L"s.s");
    RunExportServices::setUnitLabelFunction(nullptr);
    RunExportServices::setUnitTextFunction(nullptr);
}

// The display beside a box: the quantity's unit display, the phrase label of a time or percentage, or
// nothing; right of the box by its gap less one, as high as the box.
using UnitsDisplay = FrameworkTest;

TEST_F(UnitsDisplay, StandsBesideTheBoxForItsKind) {
    // At most one of the two names is set: a quantity expects a unit display, a phrase expects a
    // label, and neither expects no window.
    struct Case {
        int textType;
        const wchar_t* quantity;
        const wchar_t* phrase;
    } const cases[] = {
        {2, L"DistanceFlag", nullptr}, {17, L"DistanceFlag", nullptr}, {1, L"LoadFlag", nullptr},
        {16, L"VelocityFlag", nullptr}, {24, L"LoadPerDistance", nullptr}, {39, L"MassFlag", nullptr},
        {3, nullptr, L"TimeMMSS"},     {38, nullptr, L"TimeMMSS"},     {14, nullptr, L"PercentSign"},
        {25, nullptr, nullptr},        {0, nullptr, nullptr},          {42, nullptr, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.textType);
        const SmartCountedPtr<ZendalLayoutWindow> page(new ZendalLayoutWindow(0, 0, 800, 600, L"page"));
        // The box is not added to the page, so whatever child the page has afterwards is the
        // created display.
        const SmartCountedPtr<ZendalLayoutWindow> box(new ZendalLayoutWindow(40, 70, 120, 27, L"box"));
        CreateUnitsDisplayForFieldKind(row.textType, box, *page);
        if (!row.quantity && !row.phrase) {
            EXPECT_TRUE(page->children().empty());
            continue;
        }
        ASSERT_EQ(page->children().size(), 1u);
        const SmartCountedPtr<ZendalLayoutWindow> shown = page->children().front();
        // The box ends at 40 + 120 = 160, and the display starts 9 further right, at 169.
        EXPECT_EQ(shown->x(), 40 + 120 + 9);
        EXPECT_EQ(shown->y(), 70);
        EXPECT_EQ(shown->height(), 27);
        if (row.quantity) {
            const auto units = shown.dynamicCast<LayoutUnitsDisplay>();
            ASSERT_TRUE(units);
            EXPECT_EQ(units->eventId().text(), row.quantity);
        } else {
            const auto label = shown.dynamicCast<ZendalLayoutLabel>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->phraseKey().text(), row.phrase);
        }
    }
    const SmartCountedPtr<ZendalLayoutWindow> page(new ZendalLayoutWindow(0, 0, 800, 600, L"page"));
    // A missing box throws before anything is added, so the page stays empty.
    EXPECT_THROW(CreateUnitsDisplayForFieldKind(2, SmartCountedPtr<ZendalLayoutWindow>(), *page), BaseException);
    EXPECT_TRUE(page->children().empty());
}

} // namespace
