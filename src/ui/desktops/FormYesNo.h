#pragma once

#include "QuestionPopup.h"

#include <string>

// The two-button question: left and right buttons, the affirmative answer on the right. An empty left
// event makes the left button only close the popup; the left event "FormHeightMode" opens the height
// mode popup with its three texts.
class FormYesNo : public QuestionPopup {
public:
    FormYesNo(int x, int y, int width, int height, int cornerDiameter, std::wstring question,
              std::wstring rightLabel, std::wstring leftLabel, std::wstring rightEvent,
              std::wstring leftEvent);
    ~FormYesNo() override;

protected:
    void postButtonEvent(int button) override;
};
