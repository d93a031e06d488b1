#pragma once

#include "QuestionPopup.h"

#include <string>

// The three-button question: left, middle and right buttons, each posting its event unchanged.
class FormYesNoCancel : public QuestionPopup {
public:
    FormYesNoCancel(int x, int y, int width, int height, int cornerDiameter, std::wstring question,
                    std::wstring rightLabel, std::wstring middleLabel, std::wstring leftLabel,
                    std::wstring rightEvent, std::wstring middleEvent, std::wstring leftEvent);
    ~FormYesNoCancel() override;
};
