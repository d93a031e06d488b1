/*
 * Drives the value editors made by CreateValueEditor and checks which keys each kind takes, what
 * it shows and what it stores. The usual path is focused() to make an editor with its text
 * selected, type() to feed keys one by one, then valueText() to convert the shown text to stored
 * units and storedText() to give the text that is kept. Display settings choose the units, so the
 * tests set them before they make the editor. The fixture puts its own message host and height
 * mode query in place for the length of a test, and clears the remembered minus setting before and
 * after it.
 */
#include "CreateValueEditor.h"
#include "CurrentTestQuery.h"
#include "DisplayFormatTestSupport.h"
#include "EditingHost.h"
#include "HeightModeMinusSetting.h"
#include "IniSettings.h"
#include "TypedEditorRules.h"
#include "ZendalEditingLinear.h"
#include "ZendalEditingLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Keeps only the message ids, in the order they were posted, so a test can compare the whole
// sequence at once.
class MessageHost : public EditingHost {
public:
    void postMessage(const ZendalDataGuid& id, int, std::wstring, std::wstring, std::wstring, std::wstring,
                     std::wstring) override {
        m_ids.push_back(id.text());
    }
    std::vector<std::wstring> m_ids;
};

// Answers the height mode query from a plain flag, which a test may flip while the fixture is in
// use.
class HeightModeTest : public CurrentTestQuery {
public:
    bool isCurrentTestInHeightMode() const override { return m_heightMode; }
    bool m_heightMode = false;
};

class TypedEditors : public DisplayFormatTest {
protected:
    // The minus setting is remembered beyond the life of an editor, so a value read in an earlier
    // test would otherwise decide the results of this one.
    void SetUp() override {
        DisplayFormatTest::SetUp();
        HeightModeMinusSetting::forget();
    }
    void TearDown() override {
        HeightModeMinusSetting::forget();
        DisplayFormatTest::TearDown();
    }

    // A focused editor of the kind, as an edit box makes it: the stored text shown, everything selected.
    static SmartCountedPtr<ZendalEditing> focused(int kind, int signMode = 0,
                                                  const std::wstring& stored = {}) {
        SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(kind, L"SettingsField", signMode, true);
        editor->setMaxLength(40);
        editor->setText(stored);
        // With everything selected, the first typed key replaces the stored text instead of being
        // added to it.
        editor->selectAll();
        return editor;
    }
    // Sends each key through typeCharacter, so every key is judged against the text left by the
    // ones before it. setText is different: it takes a stored value and shows it in display form.
    static void type(ZendalEditing& editor, const std::wstring& keys) {
        for (const wchar_t key : keys)
            editor.typeCharacter(static_cast<char16_t>(key));
    }
    // The characters of printable ASCII that the editor takes as the first key.
    static std::wstring accepted(ZendalEditing& editor) {
        // Only asks about each character and types none, so the editor can still be used for
        // typing afterwards.
        std::wstring taken;
        for (wchar_t c = 32; c < 127; ++c)
            if (editor.acceptsCharacter(static_cast<char16_t>(c)))
                taken.push_back(c);
        return taken;
    }
    // The sets are written in their own order while accepted() collects in character order, so
    // both sides are sorted before comparing. A character listed twice would still show up as a
    // difference.
    static std::wstring sorted(std::wstring_view set) {
        std::wstring text(set);
        std::sort(text.begin(), text.end());
        return text;
    }

    MessageHost m_messages;
    HeightModeTest m_test;

private:
    // Declared after the two objects they point to, so these scopes end first and the seams never
    // hold a pointer to a destroyed object.
    ZendalInstanceSeam<EditingHost>::Scoped m_useHost{&m_messages};
    ZendalInstanceSeam<CurrentTestQuery>::Scoped m_useTest{&m_test};
};

using namespace TypedEditorRules;
// Holds the 95 characters from space to tilde. It must stay above kEditorCases, whose first row
// keeps a string_view into this string: objects in one source file are initialised in the order
// they are written.
const std::wstring kAll = [] {
    std::wstring all;
    for (wchar_t c = 32; c < 127; ++c)
        all.push_back(c);
    return all;
}();

// One row per editor class: the kind that makes it, its keypad, its character set, a typed input and
// the text it stores (metric default notation: mm, N, MPa, %, J, per minute, g, kg weight, DMS angles).
struct EditorCase {
    int kind;
    const wchar_t* keypad;
    std::wstring_view characters;
    const wchar_t* typed;
    const wchar_t* stored;
};

const EditorCase kEditorCases[] = {
    {0, L"9138E85F-F467-4269-B01C-34D271E6E387", kAll, L"Any thing!", L"Any thing!"},
    {1, L"Keyboard-Load", kC2, L"1,5", L"1.500000000000"},
    {2, L"Keyboard-Linear", kC1, L"12.5", L"12.500000000000"},
    {3, L"Keyboard-Time", kC8, L"1:02:03.5", L"3723.500000000000"},
    {4, L"Keyboard-Stress", kC1, L"3", L"3.000000000000"},
    {5, L"Keyboard-Strain", kC1, L"50", L"0.500000000000"},
    {6, L"3FA6BE40-C5CF-41C0-8C83-6387F1300078", kC6, L"90", L"1.570796326795"},
    {8, L"AA7E3A95-6AC4-44AF-AE04-DB74BE480209", kC9, L"-12", L"-12"},
    {9, L"6477315A-3807-487D-84AB-4B610E9C2378", kC10, L"a+b", L"a+b"},
    {10, L"70B91826-3199-4C82-80CB-5EDA3C7D3AC2", kC12, L"x1", L"x1"},
    {11, L"B2D1553B-AFD2-4448-BE3F-19B8DAA1DA55", kC11, L"my file", L"my file"},
    {12, L"FFF93027-3546-4588-9A9E-DFFF206C6670", kC1, L"", L"0.000000000000"},
    {13, L"Keyboard-Scalar", kC7, L"%5", L"%5"},
    {14, L"Keyboard-Percent", kC5, L"-5", L"-5.000000000000"},
    {15, L"Keyboard-Work", kC1, L"2", L"2000.000000000000"},
    {16, L"Keyboard-Velocity", kF3, L"3", L"3.000000000000"},
    {17, L"Keyboard-Area", kF3, L"2", L"2.000000000000"},
    {24, L"Keyboard-LoadPerDistance", kC2, L"2", L"2.000000000000"},
    {26, L"Keyboard-Weight", kC1, L"2", L"2000.000000000000"},
    {28, L"Keyboard-StressPerStrain", kC2, L"4", L"4.000000000000"},
    {29, L"Keyboard-LoadPerTime", kC2, L"60", L"1.000000000000"},
    {30, L"Keyboard-DistancePerTime", kC2, L"120", L"2.000000000000"},
    {31, L"Keyboard-StressPerTime", kC2, L"120", L"2.000000000000"},
    {32, L"Keyboard-StrainPerTime", kC2, L"120", L"0.020000000000"},
    {33, L"Keyboard-DistanceOrFormula", kF1, L"width", L"width"},
    {34, L"Keyboard-Load", kF1, L"p", L"p"},
    {35, L"Keyboard-Mass", kC1, L"7", L"7.000000000000"},
    {36, L"Keyboard-MassPerTime", kC2, L"60", L"1.000000000000"},
    {37, L"Keyboard-MassPerDistance", kC2, L"3", L"3.000000000000"},
    {38, L"Keyboard-TimeOrFormula", kF5, L"2:30", L"150.000000000000"},
    {39, L"Keyboard-MassOrFormula", kF3, L"", L"1000000000000.0"},
    {40, L"Keyboard-WholeOrFormula", kF3, L"12", L"12"},
    {41, L"Keyboard-Thickness", kC1, L"", L"0.000000000000"},
};

TEST_F(TypedEditors, EveryClassHasItsCharacterSetKeypadAndStoredTextOfATypedInput) {
    for (const EditorCase& row : kEditorCases) {
        SCOPED_TRACE(row.kind);
        const SmartCountedPtr<ZendalEditing> editor = focused(row.kind);
        EXPECT_EQ(editor->keypadId().text(), row.keypad);
        // Compared before anything is typed, because what an editor takes can depend on the text
        // already in the box.
        EXPECT_EQ(sorted(accepted(*editor)), sorted(row.characters));
        type(*editor, row.typed);
        // The editors that store an empty box as 0 show the number 0 in it.
        if (*row.typed != 0) {
            EXPECT_EQ(editor->text(), row.typed);
        }
        EXPECT_EQ(editor->storedText(editor->valueText()), row.stored);
        // The error belongs to the last conversion, so it is read after valueText has run.
        EXPECT_TRUE(editor->valueError().empty());
    }
}

TEST_F(TypedEditors, CharacterSetsHaveTheirSizes) {
    // The editor table compares against these same constants, so a character lost from a set could
    // go unnoticed there; the fixed sizes catch it. kC3, kC4, kF2 and kF4 have no row in that
    // table.
    const std::pair<std::wstring_view, std::size_t> sizes[] = {
        {kC1, 14},  {kC2, 13},  {kC3, 12},  {kC4, 13}, {kC5, 13}, {kC6, 15}, {kC7, 15}, {kC8, 13}, {kC9, 12},
        {kC10, 81}, {kC11, 65}, {kC12, 53}, {kF1, 69}, {kF2, 68}, {kF3, 68}, {kF4, 67}, {kF5, 68}};
    for (const auto& [set, size] : sizes)
        EXPECT_EQ(set.size(), size) << Narrow(std::wstring(set));
}

// The result is compared only when the text is accepted; refused rows just repeat their input.
struct NormalizeCase {
    int kind;
    const wchar_t* text;
    bool accepted;
    const wchar_t* result;
};

// A minus at the end acts as a sign switch: "5-" becomes "-5" and "-5-" becomes "5". Separators
// are limited by kind: the load editor refuses a second point but lets commas repeat, angles and
// times may have two separators but not three, and kind 40 refuses even one point.
const NormalizeCase kNormalizeCases[] = {
    {1, L"1.2.3", false, L"1.2.3"},   {1, L"1,2,3", true, L"1,2,3"},
    {1, L"-5-", true, L"5"},          {1, L"5-", true, L"-5"},
    {1, L"--5-", true, L"5-"},        {14, L"5-", true, L"-5"},
    {14, L"5--", true, L"-5-"},       {14, L"1..", false, L"1.."},
    {6, L"1.2.3", true, L"1.2.3"},    {6, L"1.2.3.4", false, L"1.2.3.4"},
    {3, L"1:2:3", true, L"1:2:3"},    {3, L"1:2:3:", false, L"1:2:3:"},
    {3, L"1,2,3,", false, L"1,2,3,"}, {40, L"1.", false, L"1."},
    {40, L"-12", true, L"-12"},       {9, L"a..b", true, L"a..b"},
};

TEST_F(TypedEditors, NormalisationVariantsRefuseOrRewriteTheText) {
    for (const NormalizeCase& row : kNormalizeCases) {
        SCOPED_TRACE(Narrow(row.text));
        const SmartCountedPtr<ZendalEditing> editor = focused(row.kind);
        // normalizeText rewrites its argument in place, so it gets a copy of the row's text.
        std::wstring text = row.text;
        EXPECT_EQ(editor->normalizeText(text), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(text, row.result);
        }
    }
}

TEST_F(TypedEditors, TypingRefusesWhatTheRulesRefuse) {
    // A refused key is dropped and typing goes on: in "1:2:3:4" the third colon is lost and the 4
    // joins the 3, giving "1:2:34". Kind 10 refuses a digit as the first character, though "x1" is
    // fine.
    const std::tuple<int, const wchar_t*, const wchar_t*> cases[] = {
        {3, L"1:2:3:4", L"1:2:34"}, {6, L"1.2.3.4", L"1.2.34"}, {40, L"1.2", L"12"},
        {10, L"1ab", L"ab"},        {5, L"1.2.3", L"1.23"},     {38, L"1:2:3:4", L"1:2:34"},
    };
    for (const auto& [kind, keys, shown] : cases) {
        SCOPED_TRACE(kind);
        const SmartCountedPtr<ZendalEditing> editor = focused(kind);
        type(*editor, keys);
        EXPECT_EQ(editor->text(), shown);
    }
}

// Sign modes 0 to 5: what the first digit shows, whether '-' may be typed, and how a stored value shows.
struct SignModeCase {
    int mode;
    const wchar_t* afterDigit;
    bool minusTaken;
    const wchar_t* shownOfPositive;
    const wchar_t* shownOfNegative;
};

// Modes 2 and 5 put a minus before a first typed digit. They differ for stored values: mode 2
// shows the sign as stored, while mode 5 shows 12.5 as "-12.50". Mode 4 shows both values without
// a sign. Mode 3 refuses a typed minus but still shows a stored one.
const SignModeCase kSignModes[] = {
    {0, L"5", true, L"12.50", L"-12.50"},  {1, L"5", true, L"12.50", L"-12.50"},
    {2, L"-5", true, L"12.50", L"-12.50"}, {3, L"5", false, L"12.50", L"-12.50"},
    {4, L"5", true, L"12.50", L"12.50"},   {5, L"-5", true, L"-12.50", L"-12.50"},
};

TEST_F(TypedEditors, LoadEditorSignModes) {
    for (const SignModeCase& row : kSignModes) {
        SCOPED_TRACE(row.mode);
        SmartCountedPtr<ZendalEditing> editor = focused(1, row.mode);
        type(*editor, L"5");
        EXPECT_EQ(editor->text(), row.afterDigit);
        // Asked after the 5 has been typed, so this covers a minus that follows a digit, not one
        // that starts the text.
        EXPECT_EQ(editor->acceptsCharacter(u'-'), row.minusTaken);
        editor->setText(L"12.5");
        EXPECT_EQ(editor->text(), row.shownOfPositive);
        editor->setText(L"-12.5");
        EXPECT_EQ(editor->text(), row.shownOfNegative);
    }
}

TEST_F(TypedEditors, TheAutomaticSignIsUndoneByAMinusAndComesBackOnlyAfterAReset) {
    SmartCountedPtr<ZendalEditing> editor = focused(22, 2);
    // The 5 first shows as "-5"; the typed minus then switches the sign back instead of being
    // added at the end.
    type(*editor, L"5-");
    EXPECT_EQ(editor->text(), L"5");
    editor->resetEditing();
    type(*editor, L"7");
    EXPECT_EQ(editor->text(), L"-7");
    // Without a reset, a box emptied by backspaces gets no second automatic sign.
    editor->typeCharacter(ZendalEditing::kBackspace);
    // "-7" takes two backspaces, one for the digit and one for the automatic sign.
    editor->typeCharacter(ZendalEditing::kBackspace);
    type(*editor, L"3");
    EXPECT_EQ(editor->text(), L"3");
}

TEST_F(TypedEditors, ModesFourAndFiveActOnlyInTheLoadEditors) {
    // These kinds are given mode 5 and yet show the digit without a minus, unlike kind 34 below.
    for (const int kind : {2, 24, 33}) {
        SmartCountedPtr<ZendalEditing> editor = focused(kind, 5);
        type(*editor, L"5");
        EXPECT_EQ(editor->text(), L"5") << kind;
    }
    SmartCountedPtr<ZendalEditing> loadOrFormula = focused(34, 5);
    type(*loadOrFormula, L"5");
    EXPECT_EQ(loadOrFormula->text(), L"-5");
    // The automatic minus comes only with a digit as the first key. Here the percent sign is first
    // and gets none, and the 5 after it is no longer first.
    SmartCountedPtr<ZendalEditing> percentFirst = focused(34, 2);
    type(*percentFirst, L"%5");
    EXPECT_EQ(percentFirst->text(), L"%5");
}

TEST_F(TypedEditors, AllowMinusSignInHeightMode) {
    // Written before any editor is asked about the minus, since the first answer is remembered and
    // later changes to the setting are not seen.
    WriteIniString(IniFileName, L"Test", L"AllowMinusSignInHeightMode", L"0");
    m_test.m_heightMode = true;
    set(L"CurrentHeightMode", L"HeightModeButtonActive");
    for (const int kind : {2, 33, 39, 40})
        EXPECT_FALSE(focused(kind)->acceptsCharacter(u'-')) << kind;
    // Only the minus is held back in height mode; the plus is still taken.
    EXPECT_TRUE(focused(2)->acceptsCharacter(u'+'));

    // Out of height mode the minus comes back.
    m_test.m_heightMode = false;
    set(L"CurrentHeightMode", L"DistanceModeButton");
    for (const int kind : {2, 33, 39, 40})
        EXPECT_TRUE(focused(kind)->acceptsCharacter(u'-')) << kind;

    // The setting is read once per editor class and kept.
    WriteIniString(IniFileName, L"Test", L"AllowMinusSignInHeightMode", L"1");
    m_test.m_heightMode = true;
    EXPECT_FALSE(focused(2)->acceptsCharacter(u'-'));
    // Drops the remembered 0, so the next editor reads the 1 written above.
    HeightModeMinusSetting::forget();
    EXPECT_TRUE(focused(2)->acceptsCharacter(u'-'));
}

// Writes no setting of its own, so it shows the default: without a 0 in the settings, height mode
// leaves the minus alone.
TEST_F(TypedEditors, TheMinusStaysInHeightModeByDefault) {
    m_test.m_heightMode = true;
    set(L"CurrentHeightMode", L"HeightModeButton");
    for (const int kind : {2, 33, 39, 40})
        EXPECT_TRUE(focused(kind)->acceptsCharacter(u'-')) << kind;
}

TEST_F(TypedEditors, FormulasAreStoredAndShownUnchanged) {
    SmartCountedPtr<ZendalEditing> editor = focused(33, 0, L"width");
    EXPECT_EQ(editor->text(), L"width");
    EXPECT_EQ(editor->valueText(), L"width");
    // A lone minus is not a number, so it passes through as a formula would. "-.5" below is a
    // number and is shown with the display decimals.
    editor->setText(L"-");
    EXPECT_EQ(editor->valueText(), L"-");
    editor->setText(L"-.5");
    EXPECT_EQ(editor->text(), L"-0.500");
    // 1000000000000.0 marks an unset value. It shows as an empty box, and an empty box stores the
    // mark again, so an unset field survives being opened and saved.
    editor->setText(L"1000000000000.0");
    EXPECT_EQ(editor->text(), L"");
    EXPECT_EQ(editor->storedText(editor->valueText()), L"1000000000000.0");
}

TEST_F(TypedEditors, ConversionsFollowTheDisplaySettings) {
    struct Case {
        int kind;
        DisplaySettings settings;
        const wchar_t* typed;
        const wchar_t* stored;
    };
    // Each row names only the settings that differ from the defaults set in the loop. A unit below
    // the line divides: 25.4 per inch is 1 per mm. Area goes by the square, so 1 in cm gives 100.
    // Kind 16 is stored per minute, so 2 per second gives 120, while kind 29 is stored per second
    // and keeps its 3.
    const Case cases[] = {
        {16, {{L"RateFlag", L"RateSeconds"}}, L"2", L"120.000000000000"},
        {2, {{L"DistanceFlag", L"Distin"}}, L"1", L"25.400000000000"},
        {24, {{L"DistanceFlag", L"Distin"}}, L"25,4", L"1.000000000000"},
        {29, {{L"RateFlag", L"RateSeconds"}}, L"3", L"3.000000000000"},
        {17, {{L"DistanceFlag", L"Distcm"}}, L"1", L"100.000000000000"},
        {35, {{L"MassFlag", L"MassKG"}}, L"1,5", L"1500.000000000000"},
        {39, {{L"MassFlag", L"MassKG"}}, L"2", L"2000.000000000000"},
        {26, {{L"WeightFlag", L"WeightG"}}, L"2", L"2.000000000000"},
        {36, {{L"MassFlag", L"MassKG"}, {L"RateFlag", L"RateSeconds"}}, L"1", L"1000.000000000000"},
        {6, {{L"CurDmsDD", L"AngleFormatDD"}}, L"180", L"3.141592653590"},
        {1, {{L"LoadFlag", L"LoadKGF"}}, L"1", L"9.806650030000"},
    };
    // The defaults are set again on each pass before the row's own settings; otherwise a unit
    // chosen by one row would carry over into the next.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.kind);
        set({{L"DistanceFlag", L"Distmm"},
             {L"RateFlag", L"RateMinutes"},
             {L"MassFlag", L"MassG"},
             {L"WeightFlag", L"WeightKG"},
             {L"CurDmsDD", L"AngleFormatDMS"},
             {L"LoadFlag", L"LoadN"}});
        set(row.settings);
        const SmartCountedPtr<ZendalEditing> editor = focused(row.kind);
        type(*editor, row.typed);
        EXPECT_EQ(editor->valueText(), row.stored);
    }
}

TEST_F(TypedEditors, AKilogramMassShowsAgainAsTyped) {
    set(L"MassFlag", L"MassKG");
    SmartCountedPtr<ZendalEditing> editor = focused(35);
    type(*editor, L"1.25");
    // 1.25 kg is stored in grams, and setText converts it back. The display unit has to stay the
    // same between the two steps for the text to match.
    const std::wstring stored = editor->storedText(editor->valueText());
    editor->setText(stored);
    EXPECT_EQ(editor->text(), L"1.25");
}

TEST_F(TypedEditors, AnUnknownDisplayUnitRefusesTheValueAndKeepsTheStoredText) {
    set(L"LoadFlag", L"LoadKN");
    for (const int kind : {1, 34, 29}) {
        SCOPED_TRACE(kind);
        // Starts with a stored value so the test can tell a refused conversion from one that gives
        // zero or nothing. Kind 29 is included because a load per time needs the load unit as
        // well.
        SmartCountedPtr<ZendalEditing> editor = focused(kind, 0, L"12.000000000000");
        type(*editor, L"1,5");
        // The typed 1,5 cannot be converted, so the earlier stored text comes back and saving
        // would not change the field. The error names the unit that was not found.
        EXPECT_EQ(editor->valueText(), L"12.000000000000");
        EXPECT_NE(editor->valueError().find(L"LoadKN"), std::wstring::npos);
    }
    // A unit the table knows clears the error at the next conversion.
    set(L"LoadFlag", L"LoadN");
    SmartCountedPtr<ZendalEditing> editor = focused(1, 0, L"12.000000000000");
    type(*editor, L"3");
    EXPECT_EQ(editor->valueText(), L"3.000000000000");
    EXPECT_TRUE(editor->valueError().empty());
}

TEST_F(TypedEditors, LoadEditorStoresTheUnsetMarkForAnEmptyBoxAndShowsItEmpty) {
    SmartCountedPtr<ZendalEditing> editor = focused(1, 0, L"5");
    // One backspace is enough to empty the box, because focused() leaves the whole text selected.
    editor->typeCharacter(ZendalEditing::kBackspace);
    EXPECT_EQ(editor->storedText(editor->valueText()), L"1000000000000.0");
    editor->setText(L"1000000000000.0");
    EXPECT_EQ(editor->text(), L"");
}

TEST_F(TypedEditors, WholeNumberEditorWithoutSignSendsPlusAndMinusToTheKeypad) {
    SmartCountedPtr<ZendalEditing> editor = focused(8, 0, L"4");
    editor->setSignAllowed(false);
    // The whole text is selected, so a key that was taken would have replaced the 4. Both keys
    // leave the text alone and go out as messages instead, in the order typed.
    type(*editor, L"+-");
    EXPECT_EQ(editor->text(), L"4");
    EXPECT_EQ(m_messages.m_ids, (std::vector<std::wstring>{L"KbAdd", L"KbSubtract"}));
}

// Kinds 1 and 34 report that they apply the sign mode, and they are the ones that obey mode 5 in
// the tests above; kind 2 reports false and ignores it.
TEST_F(TypedEditors, KindQueries) {
    EXPECT_TRUE(focused(6)->isAngleEditor());
    EXPECT_FALSE(focused(2)->isAngleEditor());
    EXPECT_TRUE(focused(0)->isGeneralEditor());
    EXPECT_FALSE(focused(11)->isGeneralEditor());
    EXPECT_FALSE(focused(10)->storesOnFocusLoss());
    EXPECT_TRUE(focused(11)->storesOnFocusLoss());
    EXPECT_TRUE(focused(1)->appliesSignMode());
    EXPECT_TRUE(focused(34)->appliesSignMode());
    EXPECT_FALSE(focused(23)->appliesSignMode());
    EXPECT_FALSE(focused(2)->appliesSignMode());
}

// With two parts the text is minutes and seconds, so "2:30" is 150; with three it starts with
// hours. A fourth part is ignored, leaving 3600 + 120 + 3 = 3723. Letters before the first digit
// are skipped, and a text without digits gives 0.
TEST(ParseTimeTextTest, ReadsHoursMinutesSecondsAndFractions) {
    const std::pair<const wchar_t*, double> cases[] = {
        {L"1:02:03.5", 3723.5}, {L"2:30", 150.0}, {L"45,25", 45.25}, {L"", 0.0},
        {L"abc", 0.0},          {L"x12", 12.0},   {L".5", 0.5},      {L"1:2:3:4", 3723.0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_DOUBLE_EQ(ParseTimeText(text), seconds) << Narrow(text);
}

} // namespace
