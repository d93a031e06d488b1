/*
 * Queues application messages and hands them to the top window as the main loop turns. postMessage
 * only appends; processMessages takes from the front and asks frontMustWait before each message,
 * so a delayed one holds back the rest. Handlers may post or prune while the drain runs. init must
 * come before run, which uses the stored main object, and a top window must be set before messages
 * or queries reach it.
 */
#include "TarvishProduct.h"

#include "ApplicationMessagePoster.h"
#include "Coordinator.h"
#include "DefaultLayoutHost.h"
#include "NimbralOSMain.h"
#include "OperatorSounds.h"
#include "RequestRedraw.h"
#include "SharedMemoryLog.h"
#include "TarvishProductBasicDro.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutWindow.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr const wchar_t* kPauseOneTurn = L"Pause1";
constexpr const wchar_t* kPauseSixTurns = L"Pause5";
// Counts passes, not waits: passes 1 to 6 return early, and the seventh resets the count and lets
// the message through.
constexpr int kPauseSixTurnsHandledAt = 7;
constexpr const wchar_t* kTopWindowName = L"Unknown";
constexpr const wchar_t* kHome = L"Home";
// "Home" from another mode first leaves that many nested pages.
constexpr int kQuitsBeforeHome = 4;

// The settings' application messages go into the product's queue.
class ProductMessagePoster : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int code, const std::wstring& text1, const std::wstring& text2,
                     const std::wstring& text3, const std::wstring& text4,
                     const std::wstring& text5) override {
        TarvishProduct::instance().postMessage(id, code, text1, text2, text3, text4, text5);
    }
};

} // namespace

TarvishProduct::~TarvishProduct() {
    // Spelled out because the members' own reverse order would drop the device context before the
    // popups; the main object goes last.
    m_messages.clear();
    m_popups.clear();
    m_deviceContext.reset();
    m_topWindow.reset();
    m_osMain.reset();
}

TarvishProduct& TarvishProduct::instance() {
    // Asked on each call, so a test double set later still wins, and one set early keeps the real
    // product from being made.
    if (TarvishProduct* const fake = ZendalInstanceSeam<TarvishProduct>::override())
        return *fake;
    // Never destroyed: windows and threads may reach it until the process ends.
    static TarvishProduct* const product = [] {
        auto* const made = new TarvishProductBasicDro();
        LayoutHost::install(made);
        // Static because only its address is handed over; it calls instance() for each post, so a
        // test double receives the messages too.
        static ProductMessagePoster poster;
        ApplicationMessagePoster::install(&poster);
        return made;
    }();
    return *product;
}

// ---- start-up, run and shut-down

void TarvishProduct::init(SmartCountedPtr<NimbralOSMain> osMain) {
    m_osMain = std::move(osMain);
    if (showsSplash())
        m_osMain->showSplash();
    m_osMain->createMainWindow(titleBarHidden());
}

void TarvishProduct::performFinalSettings(DeviceContext dc) {
    const Window top(new ZendalLayoutWindow(0, 0, 400, 600, kTopWindowName));
    top->focusFirst();
    setTopWindow(top);
    setDisplayDeviceContext(std::move(dc));
}

void TarvishProduct::run() {
    m_osMain->showMainWindow();
    m_osMain->doMainLoop();
}

void TarvishProduct::powerOffIfConfigured() {
    if (shutdownOnExit())
        m_osMain->powerOff();
}

void TarvishProduct::playButtonPressSound() {
    PlayEnabledButtonPressSound();
}

void TarvishProduct::closeTopPopup() {
    m_popups.removeNewest();
    Coordinator::instance().popupClosed();
}

int TarvishProduct::queryTopWindow(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                                   std::wstring text3, std::wstring text4, std::wstring text5) {
    return m_topWindow->handleQuery(id, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}

// ---- the application message queue

void TarvishProduct::postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    SharedMemoryLog::instance().write(L"Posting: " + ZendalLayoutEditBox::tracedId(id.text()) + L"\n");
    if (id.text() == kHome) {
        const std::wstring& mode = Coordinator::instance().mode().text();
        if (mode == Coordinator::kModeProgramming) {
            // The code and texts of "Home" are dropped here; the nested call cannot reach this
            // branch again, as its id differs.
            postMessage(ZendalDataGuid(L"EndOfProgram"), 300, {}, {}, {}, {}, kPauseSixTurns);
            return;
        }
        // Each "Quit" copies the texts, since the "Home" queued after the loop still needs them:
        // one call then adds five messages.
        if (!mode.empty() && mode != Coordinator::kModeNormal)
            for (int quit = 0; quit < kQuitsBeforeHome; ++quit)
                m_messages.push_back(SmartCountedPtr<ZendalMessage>(
                    new ZendalMessage(ZendalDataGuid(L"Quit"), code, text1, text2, text3, text4, text5)));
    }
    m_messages.push_back(SmartCountedPtr<ZendalMessage>(new ZendalMessage(
        id, code, std::move(text1), std::move(text2), std::move(text3), std::move(text4), std::move(text5))));
}

bool TarvishProduct::frontMustWait(const ZendalMessage& front) {
    const std::wstring& tag = front.delayTag();
    if (tag == kPauseOneTurn) {
        // The first pass sets the flag and waits; the second clears it and goes on, so the next
        // "Pause1" message starts afresh.
        if (!m_pauseOneTurn) {
            m_pauseOneTurn = true;
            return true;
        }
        m_pauseOneTurn = false;
    } else if (m_pauseOneTurn) {
        return true;
    }
    if (tag == kPauseSixTurns)
        ++m_pauseSixTurns;
    if (m_pauseSixTurns >= 1 && m_pauseSixTurns < kPauseSixTurnsHandledAt)
        return true;
    if (m_pauseSixTurns >= kPauseSixTurnsHandledAt)
        m_pauseSixTurns = 0;
    return false;
}

void TarvishProduct::processMessages() {
    // Taken before the loop so that handlers that keep posting cannot prolong the turn: with three
    // queued and a fourth posted by the first, the loop ends after three.
    std::size_t remaining = m_messages.size();
    while (remaining > 0 && !m_messages.empty()) {
        // A copy of the pointer, as pop_front destroys the queue's own while the message is still
        // being handled.
        const SmartCountedPtr<ZendalMessage> message = m_messages.front();
        if (frontMustWait(*message)) {
            // The screen keeps showing while the message waits.
            RequestRedraw();
            return;
        }
        m_messages.pop_front();
        const std::wstring id = ZendalLayoutEditBox::tracedId(message->id().text());
        SharedMemoryLog::instance().write(id + L" BEGIN\n");
        topWindow()->handleEvent(message->id(), message->code(), message->text(0), message->text(1),
                                 message->text(2), message->text(3), message->text(4));
        SharedMemoryLog::instance().write(id + L" END\n");
        --remaining;
        // Fetched again, since the handler may have set another top window.
        topWindow()->updateFrame();
    }
}

// Drops the first edit-field message if a keypad request stands anywhere behind it: edit field,
// other, keypad becomes other, keypad, while keypad, edit field stays as it is.
void TarvishProduct::pruneKeypadMessages() {
    const auto editField = std::find_if(m_messages.begin(), m_messages.end(), [](const auto& message) {
        return message->id().text() == DefaultLayoutHost::kEditFieldMessageId;
    });
    if (editField == m_messages.end())
        return;
    const bool keypadFollows = std::any_of(std::next(editField), m_messages.end(), [](const auto& message) {
        return DefaultLayoutHost::isKeypadRequest(message->id());
    });
    if (keypadFollows)
        m_messages.erase(editField);
}
