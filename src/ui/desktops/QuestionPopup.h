#pragma once

#include "PromptPopupWindow.h"

#include <string>
#include <vector>

// The question popups: a question in the upper half, buttons side by side in the lower half, no child
// windows and no key input. A release on a button posts "RemovePopups" and then that button's event;
// the opener acts on the event. The question is shown translated when it is a phrase key, else as it
// stands. GUI thread only.
class QuestionPopup : public PromptPopupWindow {
public:
    // Labels and events left to right.
    QuestionPopup(int x, int y, int width, int height, int cornerDiameter, std::wstring question,
                  std::vector<std::wstring> labels, std::vector<std::wstring> events);
    ~QuestionPopup() override;

    void build() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int bandTop() const override;

    const std::wstring& question() const { return m_question; }
    const std::wstring& eventOf(int button) const { return m_events[static_cast<std::size_t>(button)]; }

protected:
    void answerButton(int button) override;
    // Posts what the button answers after "RemovePopups": its event as it stands.
    virtual void postButtonEvent(int button);

private:
    std::wstring m_question;
    std::vector<std::wstring> m_events;
};
