/*
 * Adapts the two-button question to the shared popup and decides what each button posts, with the
 * left button as the special case.
 */
#include "FormYesNo.h"

#include "LayoutCodes.h"
#include "TarvishProduct.h"

#include <utility>

// Arguments come right button first, but the base takes its lists from left to right, so button 0
// is left and button 1 is right.
FormYesNo::FormYesNo(int x, int y, int width, int height, int cornerDiameter, std::wstring question,
                     std::wstring rightLabel, std::wstring leftLabel, std::wstring rightEvent,
                     std::wstring leftEvent)
    : QuestionPopup(x, y, width, height, cornerDiameter, std::move(question),
                    {std::move(leftLabel), std::move(rightLabel)},
                    {std::move(leftEvent), std::move(rightEvent)}) {}

FormYesNo::~FormYesNo() = default;

void FormYesNo::postButtonEvent(int button) {
    const std::wstring& event = eventOf(button);
    if (button == 1) {
        PostAnswer(event);
        return;
    }
    if (event.empty())
        return;
    // This event needs three texts with it, so it is posted directly instead of through
    // PostAnswer.
    if (event == L"FormHeightMode") {
        TarvishProduct::instance().postMessage(ZendalDataGuid(event), LayoutCode::kEvent,
                                               L"EstablishTableDatum", L"MoveUp", L"MoveDown", {}, {});
        return;
    }
    PostAnswer(event);
}
