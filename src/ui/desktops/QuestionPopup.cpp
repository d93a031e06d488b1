/*
 * Draws a question above a row of buttons and answers a button with two posted messages. The split
 * at half the height is computed in both bandTop() and paintContent(), and the two must agree.
 */
#include "QuestionPopup.h"

#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"

#include <utility>

namespace {

constexpr NimbralOSColor kQuestionGrey{224, 224, 224};
using NimbralOSColors::kBlack;

} // namespace

QuestionPopup::QuestionPopup(int x, int y, int width, int height, int cornerDiameter, std::wstring question,
                             std::vector<std::wstring> labels, std::vector<std::wstring> events)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, std::move(labels)),
      m_question(std::move(question)), m_events(std::move(events)) {
    // Gives eventOf() an entry for each button index: three buttons with two events leave the
    // third event empty, and surplus events are dropped.
    m_events.resize(static_cast<std::size_t>(buttonCount()));
}

QuestionPopup::~QuestionPopup() = default;

void QuestionPopup::build() {}

int QuestionPopup::bandTop() const {
    return height() / 2;
}

bool QuestionPopup::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return acceptsPointer(event);
}

bool QuestionPopup::handleInput(ZendalLayoutEvent event, int*) {
    return handleButtonInput(event, true);
}

void QuestionPopup::answerButton(int button) {
    PlayButtonPressSound();
    // Posted ahead of the button's own event, which a subclass may replace through
    // postButtonEvent() without touching this order.
    PostAnswer(L"RemovePopups");
    postButtonEvent(button);
}

void QuestionPopup::postButtonEvent(int button) {
    PostAnswer(eventOf(button));
}

void QuestionPopup::paintContent(DeviceContext dc) {
    paintPanel(dc);
    paintButtons(dc);
    dc->fillRect(0, 0, width(), height() / 2, kQuestionGrey);
    dc->drawTextWrapped(10, 10, width() - 20, height() / 2 - 20, kBlack, PhraseOrVerbatim(m_question),
                        Style(32), true);
    paintSeparators(dc);
    finishPanel(dc);
}
