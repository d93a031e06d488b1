/*
 * Keeps one INI answer in an atomic that is unread, off or on; the first question reads the file
 * and a refresh replaces the answer.
 */
#include "TtlExtensometerSetting.h"

#include "IniSettings.h"

#include <atomic>

namespace {

// The board's reader thread reads the answer too.
constexpr int kUnread = -1;
std::atomic<int> gTtlExtensometerEnabled{kUnread};

} // namespace

bool RefreshTtlExtensometerSetting() {
    // Only 1 enables it; 2 counts as off.
    const bool enabled = ReadIniInt(IniFileName, L"Hardware", L"TTLExtEnable", L"0") == 1;
    gTtlExtensometerEnabled = enabled ? 1 : 0;
    return enabled;
}

bool IsTtlExtensometerEnabled() {
    const int known = gTtlExtensometerEnabled.load();
    if (known != kUnread)
        return known == 1;
    return RefreshTtlExtensometerSetting();
}

void ForgetTtlExtensometerSetting() {
    gTtlExtensometerEnabled = kUnread;
}
