/*
 * Checks the colour catalogue from its built-in defaults through editing to saving and loading.
 * Colours are read along several routes, by key, by record, by named accessor and through
 * ColorManagerCatalogSource, and these have to agree. The tests that use the source, or expect a
 * repaint, first install the object concerned in its ZendalInstanceSeam, because the code under
 * test finds it there. The file tests save an altered catalogue and load it into another one, to
 * see what happens to missing colours and to the stored version.
 */
#include "ColorManager.h"
#include "ColorManagerCatalogSource.h"
#include "SettingsFileFixture.h"

#include "RedrawRequest.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Also demands zero transparency and a cleared m_none, so those two are covered wherever a colour
// is compared. Failures are reported at lines in here, which is why loops over several colours add
// a SCOPED_TRACE.
void ExpectColour(const ColorValue& colour, int red, int green, int blue) {
    EXPECT_EQ(colour.m_red, red);
    EXPECT_EQ(colour.m_green, green);
    EXPECT_EQ(colour.m_blue, blue);
    EXPECT_EQ(colour.m_transparency, 0);
    EXPECT_FALSE(colour.m_none);
}

TEST(ColorCatalogue, AFreshCatalogueHoldsTheSixtyColoursInTableOrder) {
    ColorManager colours;
    EXPECT_EQ(colours.elementName(), L"colorManager");
    EXPECT_EQ(colours.moduleVersion(), 3);
    EXPECT_TRUE(colours.isOldVersion()) << "below 6";
    ASSERT_EQ(colours.size(), 60);
    EXPECT_EQ(colours.at(0)->recordKey(), ZendalDataGuid(L"AppColorDesktop"));
    EXPECT_EQ(colours.at(11)->recordKey(), ZendalDataGuid(L"AppSettingsBackground"));
    EXPECT_EQ(colours.at(58)->recordKey(), ZendalDataGuid(L"ThemeColor"));
    EXPECT_EQ(colours.at(59)->recordKey(), ZendalDataGuid(L"Crosshairs"));

    // Position 9 is "AppParentFeature" with 255, 165, 0. Its three parts differ, so mixed-up
    // channels would be noticed.
    const SmartCountedPtr<ColorSettings> record = colours.at(9);
    EXPECT_EQ(record->elementName(), L"colorSettings");
    struct Field {
        const wchar_t* key;
        const wchar_t* text;
        int controlType;
        int maxLen;
        int textType;
    };
    const Field fields[] = {{L"cId", L"AppParentFeature", 0, 0, 0},
                            {L"ColorR", L"255", 1, 6, 8},
                            {L"ColorG", L"165", 1, 6, 8},
                            {L"ColorB", L"0", 1, 6, 8},
                            {L"ColorA", L"0", 1, 6, 8},
                            {L"ColorIsSel", L"0", 0, 0, 0}};
    // Stops the test before the loop indexes fields that might not exist.
    ASSERT_EQ(record->size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(fields[i].key);
        const SettingsFieldPtr field = record->at(i);
        EXPECT_EQ(field->key(), ZendalDataGuid(fields[i].key));
        EXPECT_EQ(field->toWideString(), fields[i].text);
        EXPECT_EQ(field->controlType(), fields[i].controlType);
        EXPECT_EQ(field->maxLen(), fields[i].maxLen);
        EXPECT_EQ(field->textType(), fields[i].textType);
    }
    for (int i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours.at(i)->fieldText(L"ColorA"), L"0");
        EXPECT_EQ(colours.at(i)->fieldText(L"ColorIsSel"), L"0");
    }
}

struct NamedColour {
    const wchar_t* key;
    int red;
    int green;
    int blue;
};

TEST(ColorCatalogue, NamedColoursHaveTheirDefaults) {
    const NamedColour table[] = {
        {L"AppColorDesktop", 128, 128, 128},
        {L"AppColorFocus", 0, 255, 0},
        {L"AppColorCursor", 0, 0, 255},
        {L"AppParentFeature", 255, 165, 0},
        {L"AppSettingsBackground", 222, 184, 135},
        {L"AppDataViewSelectionText", 168, 168, 255},
        {L"AppFeatureListSelection", 0, 0, 192},
        {L"AppMessagePopupBackground", 255, 255, 0},
        {L"AppDataViewGridLine", 170, 170, 170},
        {L"ThemeColor", 128, 128, 255},
        {L"Crosshairs", 0, 255, 0},
    };
    ColorManager colours;
    // Each colour is asked for twice, by key from the catalogue and from the record itself, so
    // that the two routes cannot drift apart.
    for (const NamedColour& named : table) {
        SCOPED_TRACE(named.key);
        ExpectColour(colours.colourOf(named.key), named.red, named.green, named.blue);
        ExpectColour(colours.record(named.key)->colour(), named.red, named.green, named.blue);
    }
    ExpectColour(colours.themeColor(), 128, 128, 255);
    ExpectColour(colours.appErrorBackground(), 255, 0, 0);
    ExpectColour(colours.appSettingsBackground(), 222, 184, 135);
    ExpectColour(colours.appSettingsText(), 0, 0, 0);
}

TEST(ColorCatalogue, TheColourReadsOnlyRedGreenAndBlueWhateverTheyHold) {
    ColorSettings record(L"Test", 1, 2, 3, 0);
    // Both fields are set to something other than their defaults to prove that colour() ignores
    // them: transparency stays 0 and m_none stays false.
    record.setFieldText(L"ColorA", L"255");
    record.setFieldText(L"ColorIsSel", L"1");
    ExpectColour(record.colour(), 1, 2, 3);
    // Values are not clamped to 255, so 300 comes back as 300, and a text that is no number reads
    // as 0.
    record.setFieldText(L"ColorR", L"300");
    record.setFieldText(L"ColorG", L"green");
    ExpectColour(record.colour(), 300, 0, 3);
}

TEST(ColorCatalogue, SetColourWritesTheThreePartsAndAsksForARepaint) {
    RedrawRequest redraw;
    ZendalInstanceSeam<RedrawRequest>::Scoped useRedraw(&redraw);
    // Cleared up front so that a request left from earlier cannot satisfy the check at the end.
    redraw.clearPending();

    ColorSettings record(L"Test", 1, 2, 3, 0);
    record.setFieldText(L"ColorA", L"7");
    record.setFieldText(L"ColorIsSel", L"1");
    // The 99 and the true must get lost on the way: only red, green and blue are written, so
    // "ColorA" keeps 7 and "ColorIsSel" keeps 1.
    record.setColour({10, 20, 30, 99, true});
    EXPECT_EQ(record.fieldText(L"ColorR"), L"10");
    EXPECT_EQ(record.fieldText(L"ColorG"), L"20");
    EXPECT_EQ(record.fieldText(L"ColorB"), L"30");
    EXPECT_EQ(record.fieldText(L"ColorA"), L"7");
    EXPECT_EQ(record.fieldText(L"ColorIsSel"), L"1");
    ExpectColour(record.colour(), 10, 20, 30);
    EXPECT_TRUE(redraw.isPending());
}

TEST(ColorCatalogue, AWindowBoundThroughTheCatalogueSourceSeesAnEditAtItsNextPaint) {
    ColorManager colours;
    // The source is given no catalogue of its own; it reaches this one through the seam, which
    // therefore has to be in place while the source is used.
    ZendalInstanceSeam<ColorManager>::Scoped useColours(&colours);
    const ColorManagerCatalogSource source;

    const SmartCountedPtr<ColorEntry> bound = source.atKey(L"AppColorText");
    // Compares addresses, not values. Because the source hands out the catalogue's own record and
    // not a copy, the edit below shows through the pointer obtained before it. The cast brings
    // both sides to the same base type.
    EXPECT_EQ(bound.get(), static_cast<ColorEntry*>(colours.record(L"AppColorText").get()));
    colours.record(L"AppColorText")->setColour({40, 50, 60, 0, false});
    ExpectColour(bound->colour(), 40, 50, 60);
    ExpectColour(source.colourOf(L"AppColorText"), 40, 50, 60);
    ExpectColour(source.themeColor(), 128, 128, 255);
}

class ColorCatalogueFile : public SettingsFileTest {};

// A settings file may lack a colour (or a colour part); painting then goes on in the default.
TEST_F(ColorCatalogueFile, AColourMissingAfterALoadFallsBackToItsDefault) {
    {
        // Prepares three cases for the file: a colour missing altogether, a colour lacking only
        // its green part, and a complete colour with a value other than its default.
        ColorManager stored;
        stored.removeKey(L"Crosshairs");
        stored.record(L"AppMarkup")->removeKey(L"ColorG");
        stored.record(L"AppColorText")->setColour({1, 2, 3, 0, false});
        ASSERT_TRUE(Save(stored));
    }
    ColorManager colours;
    ASSERT_TRUE(Load(colours));
    // One fewer than the 60 a new catalogue starts with: loading replaces the defaults, and a
    // record absent from the file is not put back.
    ASSERT_EQ(colours.size(), 59);
    EXPECT_FALSE(colours.holdsColour(L"Crosshairs"));
    ExpectColour(colours.colourOf(L"AppColorText"), 1, 2, 3);

    ExpectColour(colours.colourOf(L"Crosshairs"), 0, 255, 0);
    EXPECT_FALSE(colours.containsKey(L"Crosshairs")) << "asking leaves no entry";
    // Red and blue were stored as 170 anyway, so what this shows is that the missing green is read
    // as its default 170 and not as 0.
    ExpectColour(colours.record(L"AppMarkup")->colour(), 170, 170, 170);
    // A key without a default cannot fall back on anything and gives black.
    ExpectColour(colours.colourOf(L"NoSuchColour"), 0, 0, 0);

    ZendalInstanceSeam<ColorManager>::Scoped useColours(&colours);
    const ColorManagerCatalogSource source;
    ExpectColour(source.colourOf(L"Crosshairs"), 0, 255, 0);

    const std::wstring log = mainLogText();
    EXPECT_NE(log.find(L"\"Crosshairs\" is missing"), std::wstring::npos);
    // First and last occurrence coincide, so the message was logged a single time although the
    // missing colour was asked for twice, directly and through the source.
    EXPECT_EQ(log.find(L"\"Crosshairs\" is missing"), log.rfind(L"\"Crosshairs\" is missing")) << "once";
}

TEST_F(ColorCatalogueFile, TheStoredModuleVersionDecidesTheUpgrade) {
    // 5 and 6 lie on either side of the limit, so a comparison off by one would be caught; 3 is
    // what a new catalogue carries.
    for (const int version : {3, 5, 6}) {
        SCOPED_TRACE(version);
        {
            ColorManager stored;
            stored.setModuleVersion(version);
            ASSERT_TRUE(Save(stored));
        }
        ColorManager colours;
        ASSERT_TRUE(Load(colours));
        // The loading catalogue began with version 3, so 5 and 6 can only have come from the file.
        EXPECT_EQ(colours.moduleVersion(), version);
        EXPECT_EQ(colours.isOldVersion(), version < 6);
        ASSERT_EQ(colours.size(), 60);
        ExpectColour(colours.themeColor(), 128, 128, 255);
    }
}

} // namespace
