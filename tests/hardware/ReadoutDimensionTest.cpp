/*
 * Checks the readout's catalogues and the drawing of one dimension row. The fixture installs its
 * own phrase list through a scoped seam, so a catalogue built inside a test takes its texts from
 * that list. The first two tests read fields and table cells back as text and compare keys, order
 * and limits. The last one draws a row into an in-memory cairo image and measures where pixels
 * landed, since that needs no window.
 */
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "QuorbitCoordinateSystemManager.h"
#include "QuorbitDimensionButtonManager.h"
#include "QuorbitDimensionManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Phrases in a language of the test's own, so a name that comes from a phrase shows which one.
class ReadoutCatalogues : public ::testing::Test {
protected:
    ReadoutCatalogues() {
        SmartCountedPtr<ZendiTextLanguagePhraseList> words(new ZendiTextLanguagePhraseList(L"tl", L"Test"));
        // Axis2 and Axis3 are left without a phrase so that a test can see what such a key yields.
        // Each text is the key behind "tl ", so ChanX reads "tl ChanX" and cannot be mistaken for
        // the bare key.
        for (const wchar_t* key : {L"CoordinateSystemAxis1", L"CoordinateSystemNone", L"DimensionNo7",
                                   L"ChanX", L"ButtonBehaviorSend"})
            words->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
                new ZendiTextPhrase(key, std::wstring(L"tl ") + key, L"")));
        m_texts.addLanguageList(words);
        m_texts.setCurrentLanguage(L"tl");
    }

    ZendiTextManager m_texts;
    // Declared after m_texts, so it is destroyed first and the seam does not outlast the manager
    // it points at.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

std::vector<std::wstring> Column(SettingsCatalogue<QuorbitCoordinateSystemManager, QuorbitCoordinateSystem>& list,
                                 const wchar_t* field) {
    // Values are collected in list order, so one vector comparison checks the number and order of
    // the entries as well as their texts.
    std::vector<std::wstring> values;
    for (std::int32_t index = 0; index < list.size(); ++index)
        values.push_back(list.at(index)->fieldText(field));
    return values;
}

TEST_F(ReadoutCatalogues, CoordinateSystemsAreTheFourAxesNamedWhenMade) {
    QuorbitCoordinateSystemManager systems;
    EXPECT_EQ(Column(systems, L"cId"),
              (std::vector<std::wstring>{L"CoordinateSystemAxis1", L"CoordinateSystemAxis2",
                                         L"CoordinateSystemAxis3", L"CoordinateSystemNone"}));
    const auto name = systems.at(3)->atKey(QuorbitCoordinateSystem::kNameField);
    EXPECT_EQ(name->toWideString(), L"tl CoordinateSystemNone");
    EXPECT_EQ(std::make_tuple(name->controlType(), name->maxLen(), name->textType()), std::make_tuple(1, 30, 10));
    // Entry 1 is CoordinateSystemAxis2, which has no phrase, so its name is the not-found text and
    // not the key.
    EXPECT_EQ(systems.at(1)->fieldText(QuorbitCoordinateSystem::kNameField), ZendiTextManager::kTextNotFound);

    // The name was resolved when the entry was made, so a later change of language leaves it as it
    // was.
    m_texts.setCurrentLanguage(L"en");
    EXPECT_EQ(systems.at(0)->fieldText(QuorbitCoordinateSystem::kNameField), L"tl CoordinateSystemAxis1");

    QuorbitDimensionButtonManager buttons;
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons.at(3)->recordKey(), ZendalDataGuid(L"ButtonBehaviorSend"));
    EXPECT_EQ(buttons.at(4)->atKey(L"cName")->maxLen(), 500);
}

TEST_F(ReadoutCatalogues, DimensionsAreXYZAndQWithTheirSettings) {
    QuorbitDimensionManager dimensions;
    ASSERT_EQ(dimensions.size(), 4);
    const wchar_t* const names[] = {L"X", L"Y", L"Z", L"Q"};
    const wchar_t* const systems[] = {L"CoordinateSystemAxis1", L"CoordinateSystemAxis2",
                                      L"CoordinateSystemAxis3", L"CoordinateSystemNone"};
    for (std::int32_t row = 0; row < 4; ++row) {
        const auto dimension = dimensions.at(row);
        // Rows count from 0 and keys from 1: row 0 is DimensionNo1 and row 3 is DimensionNo4.
        EXPECT_EQ(dimension->recordKey(), ZendalDataGuid(L"DimensionNo" + std::to_wstring(row + 1)));
        EXPECT_EQ(dimension->fieldText(QuorbitDimension::kNameField), names[row]);
        EXPECT_EQ(dimension->fieldText(L"DimensionCoordinateSystem"), systems[row]);
        // The three columns of a row give the same text, so a cell's text depends on the row
        // alone.
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(dimensions.cellText(column, row, 0), names[row]);
    }
    EXPECT_EQ(dimensions.columnCount(), 3);
    EXPECT_EQ(dimensions.rowCount(), 4);
    EXPECT_EQ(dimensions.rowHeight(), 112);

    const auto x = dimensions.at(0);
    ASSERT_EQ(x->size(), 16);
    // The formula holds the phrase text of ChanX, while the coordinate system and the press action
    // below hold bare keys that are matched against a choice list.
    EXPECT_EQ(x->fieldText(L"DimensionFormula"), L"tl ChanX");
    EXPECT_EQ(x->fieldText(QuorbitDimension::kValueField), L"0.0");
    const auto action = x->atKey(L"DimensionPressAction");
    EXPECT_EQ(action->toWideString(), L"ButtonBehaviorHold");
    EXPECT_EQ(action->listId(), ZendalDataGuid(QuorbitDimensionButtonManager::kChoiceListKey));
    EXPECT_EQ(x->atKey(L"DimensionCoordinateSystem")->listId(),
              ZendalDataGuid(QuorbitCoordinateSystemManager::kChoiceListKey));
    EXPECT_EQ(x->atKey(L"DimensionFormula")->maxLen(), 200);

    // With an empty name given, the dimension takes the phrase of its own key, here "tl
    // DimensionNo7".
    const QuorbitDimension unnamed(L"DimensionNo7", L"CoordinateSystemNone", L"", L"ChanQ");
    EXPECT_EQ(const_cast<QuorbitDimension&>(unnamed).fieldText(QuorbitDimension::kNameField), L"tl DimensionNo7");
}

// Styles and icons as the program's own main object makes them, without a window.
class DrawingOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        SmartCountedPtr<NimbralOSIcon> icon(new NimbralOSXPIcon);
        // Loaded at the requested size before it is handed out, so a caller never sees the icon in
        // its empty state.
        icon->load(id, 0, width, height);
        return icon;
    }
};

TEST_F(ReadoutCatalogues, ARowShowsTheNameCentredAndTheIconFarRight) {
    // Installed before anything is drawn and kept to the end of the test, so styles and icons
    // asked for through the main object come from DrawingOSMain.
    OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new DrawingOSMain));
    QuorbitDimensionManager dimensions;
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 140);
    {
        // The context is confined to this block, so this reference to it is gone before the
        // surface is flushed, read and destroyed.
        SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        constexpr int kLeft = 10;
        constexpr int kOffset = 5;
        // The box runs from y 10 to y 122, which is the row height of 112 checked above.
        dimensions.drawCell(dc, 3, 2, kOffset, 3, kLeft, 10, 790, 122, {}, 1.0);
    }
    // Cairo requires a flush before the pixel memory is read directly, as drawing may still be
    // pending.
    cairo_surface_flush(surface);
    const unsigned char* const data = cairo_image_surface_get_data(surface);
    // Rows lie stride bytes apart, so the offset of a row must come from the stride and not from
    // the width.
    const int stride = cairo_image_surface_get_stride(surface);
    // Left and right of the drawn pixels in the text band (x below 600) and in the icon band.
    int textLeft = 800, textRight = -1, iconLeft = 800;
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 800; ++x) {
            const unsigned char* pixel = data + y * stride + x * 4; // B, G, R, A
            // A new ARGB32 image is fully transparent, so a non-zero alpha marks a pixel that was
            // drawn.
            if (pixel[3] == 0)
                continue;
            if (x < 600) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            } else {
                iconLeft = std::min(iconLeft, x);
            }
        }
    }
    cairo_surface_destroy(surface);
    // The left edge 10 plus the offset 5, the origin from which the positions below are measured.
    constexpr int kL = 15;
    // With no text pixel the limits keep their starting values 800 and -1, and this comparison
    // fails before the position checks mislead.
    ASSERT_LE(textLeft, textRight) << "the name was not drawn";
    EXPECT_GE(textLeft, kL + 50);
    EXPECT_LE(textRight, kL + 112);
    // The text area runs from 50 to 112 past the origin, so its middle is 81, or x 96 in the
    // image. The tolerance of 3 leaves room for the uneven side space of a glyph.
    EXPECT_NEAR((textLeft + textRight) / 2.0, kL + 81, 3.0);
    // The icon area starts at 15 + 652 = 667, and its first drawn pixel may lie up to 10 further
    // right, which allows for a transparent margin.
    EXPECT_GE(iconLeft, kL + 652);
    EXPECT_LE(iconLeft, kL + 652 + 10);
}

} // namespace
