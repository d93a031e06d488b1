/*
 * Checks where two groups of buttons end up by reading the children a form holds after build():
 * the numeric keypad with its fixed table of keys, and the language page whose single column wraps
 * when the page is too low. The language tests first put a button definition into a text manager,
 * make that manager the current one for the length of the test, then build the page at a chosen
 * height and compare ids and positions.
 */
#include "WindowsTestSupport.h"

#include "CoordinatorHost.h"
#include "FormKeypad.h"
#include "FormLanguages.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

namespace {

using KeypadTest = WindowsFixture;

TEST_F(KeypadTest, KeysSitInThreeColumnsOfRowsSixtyFourApart) {
    struct Key {
        const wchar_t* id;
        int x;
        int y;
        int width;
    };
    // Three keys a row at x 2, 66 and 130, the Enter key twice as wide at the end of the last row.
    const Key expected[] = {
        {L"Keyboard7", 2, 0, 64},          {L"Keyboard8", 66, 0, 64},         {L"Keyboard9", 130, 0, 64},
        {L"Keyboard4", 2, 64, 64},         {L"Keyboard5", 66, 64, 64},        {L"Keyboard6", 130, 64, 64},
        {L"Keyboard1", 2, 128, 64},        {L"Keyboard2", 66, 128, 64},       {L"Keyboard3", 130, 128, 64},
        {L"KeyboardPeriod", 2, 192, 64},   {L"Keyboard0", 66, 192, 64},       {L"KeyMinusSign", 130, 192, 64},
        {L"KeyboardBackspace", 2, 256, 64}, {L"KeyboardEnterField", 66, 256, 128},
    };
    FormKeypad keypad(0, 0, 219, 324);
    keypad.build();
    const auto& keys = keypad.children();
    // A different count must end the test here, because the loop indexes expected with the same
    // number and would run past its end.
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t index = 0; index < keys.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "key " << index);
        EXPECT_EQ(keys[index]->id().text(), expected[index].id);
        EXPECT_EQ(keys[index]->x(), expected[index].x);
        EXPECT_EQ(keys[index]->y(), expected[index].y);
        EXPECT_EQ(keys[index]->width(), expected[index].width);
        // Rows start 64 apart but a key is 70 high, so the first row ends at 70, six pixels below
        // the start of the second.
        EXPECT_EQ(keys[index]->height(), 70) << "each key reaches into the row below";
    }
}

class LanguagesTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // This must be in place before a page is built. The 150 and kButtonHeight given here are
        // the button width and height the positions below are computed from.
        m_texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(L"Channels", 20, 150, kButtonHeight, 1)));
    }
    static constexpr int kButtonHeight = 30;
    // The page's buttons after building it at the given height.
    std::vector<ZendalLayoutWindow*> build(int height) {
        // The page is kept in the member so that the plain pointers returned stay valid until the
        // next build() or the end of the test.
        m_page = SmartCountedPtr<FormLanguages>(new FormLanguages(0, 0, 600, height, {}));
        m_page->build();
        std::vector<ZendalLayoutWindow*> buttons;
        for (const auto& child : m_page->children())
            buttons.push_back(child.get());
        return buttons;
    }
    ZendiTextManager m_texts;
    // Declared after m_texts and so destroyed before it: the manager outlives its time as the
    // current one.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    SmartCountedPtr<FormLanguages> m_page;
};

TEST_F(LanguagesTest, SixButtonsStackDownwardsFromTheCorner) {
    const auto buttons = build(600);
    ASSERT_EQ(buttons.size(), 6u);
    const std::vector<std::wstring> ids = {L"en", L"de", L"it", L"sp", L"zh", L"zh2"};
    const int height = kButtonHeight;
    // 10 + 6 * 39 = 244, so a single column easily fits into 600.
    ASSERT_LT(10 + 6 * (height + 9), 600) << "the page is high enough for one column";
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        EXPECT_EQ(buttons[index]->id().text(), ids[index]);
        EXPECT_EQ(buttons[index]->x(), 10);
        // Each step is the height plus a gap of 9, which puts the buttons at 10, 49, 88, 127, 166
        // and 205.
        EXPECT_EQ(buttons[index]->y(), 10 + static_cast<int>(index) * (height + 9));
        EXPECT_EQ(buttons[index]->width(), 150);
    }
    EXPECT_EQ(CoordinatorHost::current().managerPrompt(), L"LanguagesSettings");
}

TEST_F(LanguagesTest, APageTooLowForSixStartsASecondColumn) {
    // The page is 10 + 3 * 39 + 5 = 132 high. The third button ends at 88 + 30 = 118, while a
    // fourth would run from 127 to 157 and cross the bottom.
    const int height = kButtonHeight;
    // Room for three buttons.
    const auto buttons = build(10 + 3 * (height + 9) + 5);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[2]->x(), 10);
    EXPECT_EQ(buttons[3]->y(), 10);
    // The second column starts one button and one gap further right: 10 + 150 + 9 = 169.
    EXPECT_EQ(buttons[3]->x(), 10 + buttons[0]->width() + 9);
    EXPECT_EQ(buttons[4]->x(), buttons[3]->x());
    EXPECT_GT(buttons[4]->y(), buttons[3]->y());
}

} // namespace
