/*
 * Builds the keypad from a fixed table and narrows the answers to its events. Each table row
 * becomes one button whose id is the row's id, so the table alone decides where a key sits, how it
 * looks and what it reports. handleEvent() leaves the work to the base class and only translates
 * the result.
 */
#include "FormKeypad.h"

#include "LayoutCodes.h"
#include "OSMainAccess.h"
#include "ZendalLayoutButton.h"

namespace {

struct Key {
    const wchar_t* id;
    int x;
    int y;
    // Columns start at 2, 66 and 130, so keys 64 wide adjoin without a gap. The last key, at 66
    // with a width of 128, takes up two columns and ends at 194 like the rows above.
    int width;
    int image;
    // Whether the key's caption is drawn over its icon. The keys sharing kBlankFace need it, since
    // their icons are all the same.
    bool caption;
};

constexpr int kKeyHeight = 70;
// As high as the distance between rows, and 6 less than the key itself.
constexpr int kImageHeight = 64;
constexpr int kBlankFace = 152;

// Rows 64 apart with keys 70 high: each key reaches a little into the row below.
constexpr Key kKeys[] = {
    {L"Keyboard7", 2, 0, 64, kBlankFace, true},         {L"Keyboard8", 66, 0, 64, kBlankFace, true},
    {L"Keyboard9", 130, 0, 64, kBlankFace, true},       {L"Keyboard4", 2, 64, 64, kBlankFace, true},
    {L"Keyboard5", 66, 64, 64, kBlankFace, true},       {L"Keyboard6", 130, 64, 64, kBlankFace, true},
    {L"Keyboard1", 2, 128, 64, kBlankFace, true},       {L"Keyboard2", 66, 128, 64, kBlankFace, true},
    {L"Keyboard3", 130, 128, 64, kBlankFace, true},     {L"KeyboardPeriod", 2, 192, 64, kBlankFace, true},
    {L"Keyboard0", 66, 192, 64, kBlankFace, true},      {L"KeyMinusSign", 130, 192, 64, kBlankFace, true},
    {L"KeyboardBackspace", 2, 256, 64, 218, false},     {L"KeyboardEnterField", 66, 256, 128, 477, false},
};

} // namespace

FormKeypad::FormKeypad(int x, int y, int width, int height)
    : ZendalLayoutRoundedWindow(x, y, width, height, 10) {}

FormKeypad::~FormKeypad() = default;

void FormKeypad::build() {
    const auto osMain = OSMainAccess::current();
    for (const Key& key : kKeys) {
        const ZendalDataGuid id(key.id);
        SmartCountedPtr<ZendalLayoutButton> button(new ZendalLayoutButton(
            id, key.x, key.y, key.width, kKeyHeight, osMain->newIcon(key.image, key.width, kImageHeight),
            ZendalLayoutButton::kStylePlain));
        button->m_tooltipOnHover = false;
        button->m_captionOverIcon = key.caption;
        button->setTextColour(NimbralOSColor{});
        button->setTextStyle(osMain->newTextStyle(L"Segoe UI Semibold", id.text() == L"KeyMinusSign" ? 42 : 48, 0));
        addChild(button);
    }
}

int FormKeypad::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                            std::wstring text3, std::wstring text4, std::wstring text5) {
    const int answer = ZendalLayoutRoundedWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    // Any other answer from the base is reported as not handled, so callers have just two codes to
    // deal with.
    return answer == LayoutCode::kEventHandledUsual ? answer : LayoutCode::kEventNotHandled;
}
