// The two- and three-button question popups: what a pointer script posts for every band and border
// case, the pressed look, keys that do nothing, how the openers size them, and how they look.

#include "PromptPopupsTestSupport.h"

#include "FormYesNo.h"
#include "FormYesNoCancel.h"
#include "OperatorPrompts.h"
#include "PopupOpeners.h"

namespace {

using Texts = std::vector<std::wstring>;
using Popup = SmartCountedPtr<QuestionPopup>;

// The last two arguments are the events, the right button's first and then the left's. At 500x300
// the buttons begin at y 150.
Popup AskYesNo() {
    return Popup(new FormYesNo(0, 0, 500, 300, 20, L"Sure?", L"AskYes", L"AskNo", L"AskYes", L"AskNo"));
}
// The left button's event is empty, so an answer there posts RemovePopups and nothing after it.
Popup NoLeftEvent() {
    return Popup(new FormYesNo(0, 0, 500, 400, 20, L"BatchIncomplete", L"MessageNewBatch",
                               L"MessageRunAnyways", L"PromptForEnterBatch", L""));
}
// The left event names another popup, and the post expected for it carries a list of fields, the
// last two of them empty.
Popup HeightMode() {
    return Popup(new FormYesNo(0, 0, 500, 400, 20, L"HeightModeConfirmPrompt", L"HeightModeConfirmAccept",
                               L"HeightModeConfirmSetChoice", L"HeightModeAccepted", L"FormHeightMode"));
}
// The events run from right to left: AskYes belongs to the right button, AskNo to the middle one
// and AskCancel to the left.
Popup AskYesNoCancel() {
    return Popup(new FormYesNoCancel(0, 0, 500, 300, 20, L"Sure?", L"AskYes", L"AskNo", L"AskCancel",
                                     L"AskYes", L"AskNo", L"AskCancel"));
}

using ScriptCase = PopupScript<QuestionPopup>;

// The answers are compared as whole sequences, so RemovePopups has to come before the button's
// event.
const Texts kYes = {L"RemovePopups", L"AskYes"};
const Texts kNo = {L"RemovePopups", L"AskNo"};
const Texts kCancel = {L"RemovePopups", L"AskCancel"};

// A row holds the test name, the function that makes the popup, the script and the expected posts.
// The release picks the button, and a column on a border then counts to the left: with a width of
// 500, 250 is still the left of two buttons, and of three the left one reaches to 166 and the
// middle one from 167 to 333. The lower edge counts too, so y 300 in a popup 300 high is on a
// button.
const ScriptCase kScripts[] = {
    {"RightButtonAnswersYes", AskYesNo, {Press(400, 250), Release(400, 250)}, kYes},
    {"LeftButtonAnswersNo", AskYesNo, {Press(100, 250), Release(100, 250)}, kNo},
    {"TheReleaseDecides", AskYesNo, {Press(100, 250), Move(400, 250), Release(400, 250)}, kYes},
    {"BandTopEdgeCounts", AskYesNo, {Press(10, 150), Release(10, 150)}, kNo},
    {"BorderColumnReleasesLeft", AskYesNo, {Press(250, 200), Release(250, 200)}, kNo},
    {"QuestionHalfPostsNothing", AskYesNo, {Press(100, 50), Release(120, 60)}, {}},
    {"ReleaseAboveTheButtons", AskYesNo, {Press(400, 250), Move(400, 100), Release(400, 100)}, {}},
    {"PressAboveReleaseOnAButton", AskYesNo, {Press(400, 100), Release(400, 250)}, kYes},
    {"KeysDoNothing", AskYesNo, {Key(13), Key(27), Key(u'y')}, {}},
    {"ReleaseWithoutCaptureIsNotTaken", AskYesNo, {Release(400, 250)}, {}},
    {"EmptyLeftEventOnlyCloses", NoLeftEvent, {Press(100, 300), Release(100, 300)}, {L"RemovePopups"}},
    {"RightEventOfTheMessage",
     NoLeftEvent,
     {Press(400, 300), Release(400, 300)},
     {L"RemovePopups", L"PromptForEnterBatch"}},
    {"HeightModeOpensItsPopup",
     HeightMode,
     {Press(100, 300), Release(100, 300)},
     {L"RemovePopups", L"FormHeightMode(EstablishTableDatum,MoveUp,MoveDown,,)"}},
    {"ThreeButtonsLeft", AskYesNoCancel, {Press(20, 250), Release(166, 250)}, kCancel},
    {"ThreeButtonsMiddleFrom167", AskYesNoCancel, {Press(20, 250), Release(167, 250)}, kNo},
    {"ThreeButtonsMiddleTo333", AskYesNoCancel, {Press(20, 250), Release(333, 250)}, kNo},
    {"ThreeButtonsRightFrom334", AskYesNoCancel, {Press(20, 250), Release(334, 250)}, kYes},
    {"ThreeButtonsBottomEdge", AskYesNoCancel, {Press(499, 300), Release(499, 300)}, kYes},
};

class YesNoScriptTest : public PromptPopupFixture, public testing::WithParamInterface<ScriptCase> {};

TEST_P(YesNoScriptTest, PostsRemovePopupsThenTheButtonsEvent) {
    const ScriptCase& c = GetParam();
    // The row stores a function and not a popup, so the window is made here, after the fixture's
    // SetUp, and not while the table is initialised.
    const Popup popup = c.popup();
    const std::size_t mark = postMark();
    const int sounds = m_product.m_pressSounds;
    play(*popup, c.script);
    EXPECT_EQ(answersSince(mark), c.posts);
    // Compared as a difference because the counter is not reset here. An answered script sounds
    // once, even when its event is empty; one that posts nothing is silent.
    EXPECT_EQ(m_product.m_pressSounds - sounds, c.posts.empty() ? 0 : 1);
    // Checked for every script, including those released off the buttons, since a capture left
    // behind would keep drawing the pointer's events to this popup.
    EXPECT_FALSE(popup->hasMouseCapture());
}

INSTANTIATE_TEST_SUITE_P(Scripts, YesNoScriptTest, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

class YesNoPopupTest : public PromptPopupFixture {};

TEST_F(YesNoPopupTest, ThePressedLookFollowsThePointerOverThePressedButton) {
    const Popup popup = AskYesNo();
    // Column 250 is 500 / 2. A press there takes the right button, while a release there answers
    // for the left one, as BorderColumnReleasesLeft shows.
    EXPECT_EQ(play(*popup, {Press(250, 200)}), std::vector<bool>{true});
    EXPECT_EQ(popup->pressedButton(), 1) << "the shared border presses the right button";
    EXPECT_TRUE(popup->isPressed());
    // Over the left button the look goes off, but the press still belongs to the right one, so
    // moving back brings the look on again.
    play(*popup, {Move(100, 250)});
    EXPECT_FALSE(popup->isPressed());
    play(*popup, {Move(300, 280)});
    EXPECT_TRUE(popup->isPressed());
    EXPECT_EQ(play(*popup, {Release(300, 100)}), std::vector<bool>{true}) << "a release off the buttons";
    EXPECT_FALSE(popup->isPressed());

    const Popup three = AskYesNoCancel();
    // 500 / 3 is 166, which presses the middle button although a release at 166 answers for the
    // left one.
    play(*three, {Press(166, 200)});
    EXPECT_EQ(three->pressedButton(), 1) << "w/3 presses the middle button";
    // The release ends the first press, so the press at y 100 starts anew and must leave no button
    // from before.
    play(*three, {Release(166, 200), Press(200, 100)});
    EXPECT_EQ(three->pressedButton(), PromptPopupWindow::kNoButton) << "the question half presses none";
}

TEST_F(YesNoPopupTest, TheAskStepsOpenersGiveTheirTextsAndSize) {
    AskPromptField yesNo;
    yesNo.prompt = yesNo.second = L"Lot 7?";
    // The yes side comes first in the list, yet button 0 is the left one and gets AskCancel.
    yesNo.events = {L"AskYes", L"AskCancel", L"AskYes", L"AskCancel"};
    ShowAskYesNo(yesNo);
    FormYesNo* two = newestForm<FormYesNo>();
    // Stops the test here, because the lines below follow the pointer.
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::make_pair(two->width(), two->height()), std::make_pair(500, 300));
    EXPECT_EQ(two->question(), L"Lot 7?");
    EXPECT_EQ(two->eventOf(0), L"AskCancel");
    EXPECT_EQ(two->eventOf(1), L"AskYes");
    EXPECT_TRUE(m_product.popups().newest()->isModal());

    AskPromptField three;
    three.prompt = L"Go?";
    three.events = {L"AskYes", L"AskNo", L"AskCancel", L"AskYes", L"AskNo", L"AskCancel"};
    ShowAskYesNoCancel(three);
    FormYesNoCancel* cancel = newestForm<FormYesNoCancel>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ((Texts{cancel->eventOf(0), cancel->eventOf(1), cancel->eventOf(2)}),
              (Texts{L"AskCancel", L"AskNo", L"AskYes"}));
    // The second opener adds its popup to the first and does not replace it.
    EXPECT_EQ(popupCount(), 2u);
}

TEST_F(YesNoPopupTest, TheYesNoMessageOpensA400HighQuestionThatAnswersThroughTheQueue) {
    // The fields keep the order of the constructor's texts and events, so the fifth, StartTest2,
    // is the left button's event.
    EXPECT_EQ(send(L"YesNo", {L"BatchIncomplete", L"MessageNewBatch", L"MessageRunAnyways",
                              L"PromptForEnterBatch", L"StartTest2"}),
              6202);
    FormYesNo* popup = newestForm<FormYesNo>();
    ASSERT_NE(popup, nullptr);
    // The message opens at 400, where the ask step's opener above uses 300.
    EXPECT_EQ(popup->height(), 400);
    // Modal, and a press outside does not close it.
    const SmartCountedPtr<ZendalLayoutWindow> frame = m_product.popups().newest();
    EXPECT_TRUE(frame->isModal());
    EXPECT_FALSE(frame->closesOnOutsidePress());
    int closeFlag = 0;
    // Sent to the frame and not to the form, since the frame is what decides about presses
    // outside; 2000,2000 lies beyond the popup.
    frame->routePointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 2000, 2000), &closeFlag);
    EXPECT_EQ(closeFlag, 0);
    EXPECT_EQ(popupCount(), 1u);
    const std::size_t mark = postMark();
    play(*popup, {Press(100, 350), Release(100, 350)});
    EXPECT_EQ(answersSince(mark), (Texts{L"RemovePopups", L"StartTest2"}));
}

TEST_F(YesNoPopupTest, TheyLookAsTheyDid) {
    const Popup phrase = NoLeftEvent();
    EXPECT_EQ(lookOf(*phrase, "YesNoPhraseQuestion"), "");
    // The question holds a percent sign and %s, which would come out wrong if the text were ever
    // used as a format string.
    const Popup verbatim(new FormYesNo(
        0, 0, 500, 300, 20, L"Specimen 12 of lot 100% A: is the grip %s tight? Check both jaws first.",
        L"AskYes", L"AskNo", L"AskYes", L"AskNo"));
    // Pressed without a release, so that the look is taken while the right button is down.
    play(*verbatim, {Press(400, 250)});
    EXPECT_EQ(lookOf(*verbatim, "YesNoVerbatimPressedRight"), "");
    const Popup three = AskYesNoCancel();
    EXPECT_EQ(lookOf(*three, "YesNoCancel"), "");
}

} // namespace
