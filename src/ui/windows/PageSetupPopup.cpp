/*
 * Shows the stored page settings in a modal form and writes them back only when every margin can
 * be read. open builds the page, wraps it in a frame and gives that frame to the popup list; the
 * page remembers the frame so that close can find it there. Until confirm runs, changes live only
 * in the orientation value and the margin editors. confirm and cancel both end in close, which
 * destroys the page, so neither may use a member afterwards.
 */
#include "PageSetupPopup.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "LayoutModeButton.h"
#include "MakeCenteredModalWindow.h"
#include "PopupWindowList.h"
#include "RequestRedraw.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditingGeneral.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutVariableLabel.h"

#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 380;
constexpr int kSetupRowHeight = 48;
constexpr int kMargin = 16;
constexpr int kMarginBoxWidth = 90;
constexpr char16_t kEscape = 27;

bool IsEscape(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kCharacter && event.character() == kEscape;
}

// A button of the popup: a click acts on the popup itself, which no posted message reaches.
class PopupActionButton : public ZendalLayoutButton {
public:
    PopupActionButton(const wchar_t* key, int x, int y, std::function<void()> action)
        : ZendalLayoutButton(ZendalDataGuid(key), x, y, 120, 56, kStyleShaded), m_action(std::move(action)) {}
    // The action can close the popup and with it this button, so no code that uses the button may
    // follow the call.
    void activate(const ZendalLayoutEvent&, int*) override { m_action(); }

private:
    std::function<void()> m_action;
};

} // namespace

PageSetupPopup::PageSetupPopup() : ZendalLayoutWindow(0, 0, kWidth, kHeight, kId) {}

PageSetupPopup::~PageSetupPopup() = default;

void PageSetupPopup::open(int areaWidth, int areaHeight) {
    const SmartCountedPtr<PageSetupPopup> page(new PageSetupPopup());
    page->build();
    const SmartCountedPtr<LayoutModalWindow> frame =
        MakeCenteredModalWindow(page, areaWidth, areaHeight, true, false);
    // A plain pointer, because the frame already holds the page: a counted one here would let the
    // two keep each other alive.
    page->m_frame = frame.get();
    ShowPopupWindow(ZendalDataGuid(kId), frame);
    RequestRedraw();
}

void PageSetupPopup::build() {
    const PageSetupSettings settings = PageSetupSettings::read();
    setBackgroundColour(NimbralOSColor{255, 255, 255});
    int y = kMargin;
    // The value holds the id of the chosen mode. The button works on this same object, and confirm
    // reads the choice back from it.
    m_orientation =
        SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(settings.landscape ? kLandscape : kPortrait));
    // The button's own id is its first mode.
    auto* orientation =
        new LayoutModeButton(ZendalDataGuid(kLandscape), kMargin, y, kWidth - 2 * kMargin, kSetupRowHeight,
                             {}, m_orientation, ZendalLayoutButton::kStyleShaded);
    orientation->addMode(ZendalDataGuid(kPortrait), {});
    m_orientationButton = orientation;
    addChild(Window(orientation));
    y += kSetupRowHeight + 8;

    // The orientation row ends at 64, so the margin rows start at 72, 120, 168 and 216. The
    // message then sits at 264 and the buttons at 304; they end at 360, 20 short of kHeight. A
    // further row needs a larger kHeight.
    for (std::size_t index = 0; index < PageSetupSettings::kMarginKeys.size(); ++index) {
        const ZendalDataGuid key(PageSetupSettings::kMarginKeys[index]);
        addChild(Window(new ZendalLayoutLabel(kMargin, y, 200, kSetupRowHeight - 8, key, false, true)));
        const std::wstring shown = std::to_wstring(settings.margins[index]);
        m_marginEditors[index] = SmartCountedPtr<ZendalEditing>(new ZendalEditingGeneral(key));
        // The editor and the box's value start with the same text, but confirm reads the editor,
        // so a margin must be set there to count.
        m_marginEditors[index]->setText(shown);
        const SmartCountedPtr<ZendalData> value(new ZendalDataUnicodeString(shown));
        const Window box(new ZendalLayoutEditBox(key, kMargin + 210, y, kMarginBoxWidth, kSetupRowHeight - 8,
                                                 value, m_marginEditors[index], key, false));
        box->setBackgroundColour(NimbralOSColor{255, 255, 255});
        addChild(box);
        // The unit label takes what is left of the row: it starts at 16 + 210 + 90 + 8 = 324 and
        // is 420 - 16 - 324 = 80 wide.
        const int unitX = kMargin + 210 + kMarginBoxWidth + 8;
        addChild(Window(new ZendalLayoutLabel(unitX, y, kWidth - kMargin - unitX, kSetupRowHeight - 8,
                                              ZendalDataGuid(kMarginUnit), false, true)));
        y += kSetupRowHeight;
    }

    m_message = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    addChild(Window(
        new ZendalLayoutVariableLabel(kMargin, y, kWidth - 2 * kMargin, 32, m_message, false, false, false)));
    y += 40;
    // The offsets repeat the button width of 120 set in PopupActionButton: "Done" covers 156 to
    // 276 and "Quit" starts at 284. Changing that width means changing both positions.
    auto* done = new PopupActionButton(L"Done", kWidth - kMargin - 2 * 120 - 8, y, [this] { confirm(); });
    auto* quit = new PopupActionButton(L"Quit", kWidth - kMargin - 120, y, [this] { cancel(); });
    m_done = done;
    m_quit = quit;
    addChild(Window(done));
    addChild(Window(quit));
}

int PageSetupPopup::handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                std::wstring text3, std::wstring text4, std::wstring text5) {
    // Only the identity query with this popup's own id is answered here; the same query for
    // another id goes to the base class.
    if (code == LayoutCode::kPopupIdentityQuery && key.text() == kId)
        return LayoutCode::kQueryYes;
    return ZendalLayoutWindow::handleQuery(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}

bool PageSetupPopup::confirm() {
    PageSetupSettings settings;
    // Anything but the landscape id counts as portrait.
    settings.landscape = m_orientation->toWideString() == kLandscape;
    for (std::size_t index = 0; index < m_marginEditors.size(); ++index) {
        // All margins are parsed into a local copy before anything is written, so a bad third
        // margin leaves the first two unstored as well.
        const std::optional<int> margin = PageSetupSettings::parseMargin(m_marginEditors[index]->text());
        if (!margin) {
            m_message->fromWideString(L"PageSetupBadMargin");
            RequestRedraw();
            return false;
        }
        settings.margins[index] = *margin;
    }
    // The write must come before close, which destroys this object; the return value after it
    // needs no member.
    settings.write();
    close();
    return true;
}

bool PageSetupPopup::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return IsEscape(event) || ZendalLayoutWindow::acceptsPointerEvent(event);
}

bool PageSetupPopup::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    if (!IsEscape(event))
        return ZendalLayoutWindow::handleInput(event, closeFlag);
    cancel();
    return true;
}

// A margin box with the keyboard takes characters first: Escape still quits.
bool PageSetupPopup::interceptChildEvent(Window, const ZendalLayoutEvent& event) {
    if (!IsEscape(event))
        return false;
    cancel();
    return true;
}

void PageSetupPopup::cancel() {
    close();
}

std::wstring PageSetupPopup::message() const {
    return m_message->toWideString();
}

void PageSetupPopup::close() {
    PopupWindowList& popups = LayoutHost::current().popups();
    // The frame is looked up by address because its index can shift as other popups come and go.
    // If it is no longer listed, nothing happens.
    for (std::size_t index = 0; index < popups.size(); ++index)
        if (popups.at(index).get() == m_frame) {
            // The list destroys the frame and this page with it: nothing of this object is used after.
            popups.removeAt(index);
            RequestRedraw();
            return;
        }
}
