/*
 * Maps a three-button question onto the shared question popup, which does the rest.
 */
#include "FormYesNoCancel.h"

#include <utility>

// Labels and events are regrouped from right-first arguments into left-to-right lists; both lists
// must keep the same order, or a button would post another's event.
FormYesNoCancel::FormYesNoCancel(int x, int y, int width, int height, int cornerDiameter,
                                 std::wstring question, std::wstring rightLabel, std::wstring middleLabel,
                                 std::wstring leftLabel, std::wstring rightEvent, std::wstring middleEvent,
                                 std::wstring leftEvent)
    : QuestionPopup(x, y, width, height, cornerDiameter, std::move(question),
                    {std::move(leftLabel), std::move(middleLabel), std::move(rightLabel)},
                    {std::move(leftEvent), std::move(middleEvent), std::move(rightEvent)}) {}

FormYesNoCancel::~FormYesNoCancel() = default;
