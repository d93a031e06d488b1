/*
 * Queues application messages in order of posting and can drop an edit box's focus-loss message
 * when a keypad request comes after it. Posting only logs and appends; nothing here delivers the
 * messages, which the owner reads and clears through the header's accessors.
 */
#include "DefaultLayoutHost.h"

#include "NimbralOSDeviceContext.h"
#include "SharedMemoryLog.h"
#include "ZendalLayoutWindow.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// The keypad ids of the editor kinds: the general, number, angle, high-resolution distance and one more
// editor by GUID, the others by "Keyboard-" and their kind.
constexpr const wchar_t* kKeypadEditorIds[] = {
    L"9138E85F-F467-4269-B01C-34D271E6E387", L"AA7E3A95-6AC4-44AF-AE04-DB74BE480209",
    L"3FA6BE40-C5CF-41C0-8C83-6387F1300078", L"FFF93027-3546-4588-9A9E-DFFF206C6670",
    L"70B91826-3199-4C82-80CB-5EDA3C7D3AC2",
};
constexpr std::wstring_view kKeypadKindPrefix = L"Keyboard-";

} // namespace

// Members are destroyed in reverse order of declaration, which would release the device context
// before the windows. Clearing here lets popups go first, then the top window, with the context
// still held.
DefaultLayoutHost::~DefaultLayoutHost() {
    m_popups.clear();
    m_topWindow.reset();
}

void DefaultLayoutHost::postMessage(const ZendalDataGuid& id, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    SharedMemoryLog::instance().write((L"Posting: " + id.text() + L"\n").c_str());
    m_messages.push_back(
        Message{id,
                code,
                {std::move(text1), std::move(text2), std::move(text3), std::move(text4), std::move(text5)}});
}

bool DefaultLayoutHost::isKeypadRequest(const ZendalDataGuid& id) {
    const std::wstring& text = id.text();
    // The prefix alone is not a request; at least one character must follow it.
    if (text.starts_with(kKeypadKindPrefix) && text.size() > kKeypadKindPrefix.size())
        return true;
    return std::any_of(std::begin(kKeypadEditorIds), std::end(kKeypadEditorIds),
                       [&](const wchar_t* editorId) { return text == editorId; });
}

void DefaultLayoutHost::pruneKeypadMessages() {
    // Finds the oldest focus-loss message; a call removes at most this one.
    const auto editField = std::find_if(m_messages.begin(), m_messages.end(), [](const Message& message) {
        return message.id.text() == kEditFieldMessageId;
    });
    if (editField == m_messages.end())
        return;
    // Only later messages count: with focus loss then keypad request the first is dropped, in the
    // reverse order both stay.
    const bool keypadFollows =
        std::any_of(std::next(editField), m_messages.end(),
                    [](const Message& message) { return isKeypadRequest(message.id); });
    if (keypadFollows)
        m_messages.erase(editField);
}
