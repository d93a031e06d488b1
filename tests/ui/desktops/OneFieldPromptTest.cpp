// The one-field prompt: what a pointer or key script posts for each band and border, the keypad's
// enter, the edit box's width rule and length limit, the openers' texts, and how it looks.

#include "PromptPopupsTestSupport.h"

#include "BaseException.h"
#include "FormPromptOneField.h"
#include "OperatorPrompts.h"
#include "PopupOpeners.h"
#include "ZendalData.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"

#include <tuple>

namespace {

using Texts = std::vector<std::wstring>;
using Popup = SmartCountedPtr<FormPromptOneField>;

// As the ask step opens it: prompt text, cancel event.
Popup AskPopup(int chars = 40) {
    // The initial value 12.5 is what the scripts find in the posted answer when nothing is typed.
    // The parameter chars sets both the length limit and the width of the edit box.
    Popup popup(new FormPromptOneField(0, 0, 500, 300, 20, L"", L"Lot number?", L"Lot number?", L"12.5", 0,
                                       chars, L"AskDone", L"AskCancel", L"AskDone", L"AskCancel"));
    // The edit box is there as a child, with the focus, once this has run. Tests that call
    // children().front() on the result depend on it.
    popup->build();
    return popup;
}
// As the Coordinator opens it: a phrase key and no cancel event.
Popup PhrasePopup() {
    // Uses editor kind 8 with a limit of 6 characters, where the ask popup uses kind 0 and 40.
    Popup popup(new FormPromptOneField(0, 0, 500, 300, 20, L"EnterOverloadPassword", L"", L"", L"", 8, 6,
                                       L"MessageDone", L"MessageCancel", L"DisableOverloadPasswordEntered",
                                       L""));
    popup->build();
    return popup;
}

using ScriptCase = PopupScript<FormPromptOneField>;

// RemovePopups comes first, so the popups are told to close before the answer is handled. The
// value stands in the first of the five arguments.
const Texts kConfirm = {L"RemovePopups", L"AskDone(12.5,,,,)"};

// Each case holds a function that makes the popup, not a popup, because the table is filled before
// any fixture exists. The scripts pin the borders in the 500 by 300 popup: the band starts at y
// 225, so 224 posts nothing, and column 250 still belongs to the left half, which cancels. The
// place of the release decides: a press at 100 released at 400 confirms.
const ScriptCase kScripts[] = {
    {"RightBandConfirms", [] { return AskPopup(); }, {Press(400, 260), Release(400, 260)}, kConfirm},
    {"LeftBandCancels",
     [] { return AskPopup(); },
     {Press(100, 260), Release(100, 260)},
     {L"RemovePopups", L"AskCancel(12.5,,,,)"}},
    {"TheReleaseDecides", [] { return AskPopup(); }, {Press(100, 260), Release(400, 260)}, kConfirm},
    {"BandTopEdgeCounts", [] { return AskPopup(); }, {Press(499, 225), Release(499, 225)}, kConfirm},
    {"BorderColumnReleasesLeft",
     [] { return AskPopup(); },
     {Press(250, 280), Release(250, 280)},
     {L"RemovePopups", L"AskCancel(12.5,,,,)"}},
    {"AboveTheBandPostsNothing", [] { return AskPopup(); }, {Press(400, 224), Release(400, 224)}, {}},
    {"EnterConfirms", [] { return AskPopup(); }, {Key(13)}, kConfirm},
    {"OtherKeysAreNotTaken", [] { return AskPopup(); }, {Key(27), Key(u'7')}, {}},
    {"PhrasePromptCancelOnlyCloses", PhrasePopup, {Press(10, 290), Release(10, 290)}, {L"RemovePopups"}},
    {"PhrasePromptConfirms",
     PhrasePopup,
     {Press(490, 290), Release(490, 290)},
     {L"RemovePopups", L"DisableOverloadPasswordEntered"}},
};

class OneFieldScriptTest : public PromptPopupFixture, public testing::WithParamInterface<ScriptCase> {};

TEST_P(OneFieldScriptTest, PostsItsAnswerAfterRemovePopups) {
    const ScriptCase& c = GetParam();
    const Popup popup = c.popup();
    const std::size_t mark = postMark();
    play(*popup, c.script);
    EXPECT_EQ(answersSince(mark), c.posts);
    // Checked for every script, so the capture must also be gone after a release above the band
    // and after scripts that only use keys.
    EXPECT_FALSE(popup->hasMouseCapture());
}

INSTANTIATE_TEST_SUITE_P(Scripts, OneFieldScriptTest, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

class OneFieldPromptTest : public PromptPopupFixture {};

TEST_F(OneFieldPromptTest, TheKeypadsEnterPostsTheAnswerWithoutRemovePopups) {
    for (const wchar_t* enter : {L"KeyboardEnterField", L"Done", L"MeasEnter"}) {
        // A new popup for each event name, since the edit box loses the focus when the event is
        // handled and the next round needs it focused again.
        const Popup popup = AskPopup();
        const std::size_t mark = postMark();
        EXPECT_EQ(popup->handleEvent(ZendalDataGuid(enter), 300, {}, {}, {}, {}, {}), 6200) << enter;
        // Unlike the Enter key, these events post the answer alone, so nothing here asks for the
        // popup to be closed.
        EXPECT_EQ(answersSince(mark), Texts{L"AskDone(12.5,,,,)"}) << enter;
        EXPECT_FALSE(popup->children().front()->isFocused()) << enter;
    }
}

TEST_F(OneFieldPromptTest, TheTypedTextIsTheAnswer) {
    const Popup popup = AskPopup();
    ZendalLayoutWindow& box = *popup->children().front();
    // Building the popup gives the box the focus. Without it the typed characters would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(box.isFocused());
    int close = 0;
    // The characters go straight to the box, while Enter below goes through the popup. The answer
    // is 7.25 and not 12.57.25, so typing replaces the initial text.
    for (const char16_t c : std::u16string(u"7.25"))
        box.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, c), &close);
    const std::size_t mark = postMark();
    play(*popup, {Key(13)});
    EXPECT_EQ(answersSince(mark), (Texts{L"RemovePopups", L"AskDone(7.25,,,,)"}));
}

TEST_F(OneFieldPromptTest, TheEditBoxWidthFollowsTheCharactersUpToThePopup) {
    const struct {
        int chars;
        int x;
        int width;
    } cases[] = {{20, 14, 472}, {50, 10, 480}, {6, 182, 136}};
    for (const auto& c : cases) {
        const Popup popup = AskPopup(c.chars);
        const auto& box = dynamic_cast<const ZendalLayoutEditBox&>(*popup->children().front());
        EXPECT_EQ(std::make_tuple(box.x(), box.y(), box.width(), box.height()),
                  std::make_tuple(c.x, 130, c.width, 40))
            << c.chars;
        // The limit stays at the requested count even when the width is capped, so the box for 50
        // characters accepts more than it can show.
        EXPECT_EQ(box.editor()->maxLength(), c.chars);
        EXPECT_EQ(box.value()->toWideString(), L"12.5");
    }
}

TEST_F(OneFieldPromptTest, AnEditorKindWithoutAnEditorFailsTheBuild) {
    // The constructor must accept kind 18 without complaint: it runs outside the expectation, so
    // only build may throw.
    FormPromptOneField popup(0, 0, 500, 300, 20, L"", L"?", L"", L"", 18, 10, L"AskDone", L"AskCancel",
                             L"AskDone", L"");
    EXPECT_THROW(popup.build(), BaseException);
}

TEST_F(OneFieldPromptTest, TheOpenersGiveTheirTexts) {
    AskPromptField field;
    field.prompt = L"Width of %s?";
    field.initial = L"3";
    field.fieldKind = 2;
    field.events = {L"AskDone", L"AskCancel", L"AskDone", L"AskCancel"};
    ShowAskPromptOneField(field);
    FormPromptOneField* ask = newestForm<FormPromptOneField>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(std::make_pair(ask->width(), ask->height()), std::make_pair(500, 300));
    EXPECT_EQ(ask->editedValue()->toWideString(), L"3");
    const std::size_t mark = postMark();
    // A click in the left band cancels, and the cancel event still carries the value in the box,
    // here the initial 3.
    play(*ask, {Press(10, 290), Release(10, 290)});
    EXPECT_EQ(answersSince(mark), (Texts{L"RemovePopups", L"AskCancel(3,,,,)"}));

    ShowPromptOneField(L"EnterBatchName", {}, L"B1", 0, 1, 20, L"MessageDone", L"MessageCancel",
                       L"BatchNameEntered");
    FormPromptOneField* host = newestForm<FormPromptOneField>();
    ASSERT_NE(host, nullptr);
    const std::size_t cancelMark = postMark();
    play(*host, {Press(10, 290), Release(10, 290)});
    EXPECT_EQ(answersSince(cancelMark), Texts{L"RemovePopups"}) << "no cancel event";
    // Both popups are still open although RemovePopups was posted twice: the posts are only
    // recorded here, not carried out.
    EXPECT_EQ(popupCount(), 2u);
}

TEST_F(OneFieldPromptTest, ItLooksAsItDid) {
    const Popup popup = AskPopup(10);
    // There is no release, so the picture shows the cancel side while it is held down.
    play(*popup, {Press(100, 260)});
    EXPECT_EQ(lookOf(*popup, "OneFieldPressedCancel"), "");
}

} // namespace
