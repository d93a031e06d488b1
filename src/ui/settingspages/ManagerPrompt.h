#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataSingleton.h"

#include <cstdint>
#include <string>

// What the top toolbar's prompt strip shows: the prompt text (a phrase key or a plain text), a heading
// shown ahead of it when not empty, and the icon style. Pages and panels write it as they are built;
// the last writer wins and nothing restores an earlier prompt. The members are open because some
// writers set them one by one (the lower-left panel sets the kind after its prompt). One instance, made
// on first use and kept until the program ends. GUI thread only.
class ManagerPrompt : public ZendalDataSingleton<ManagerPrompt> {
public:
    // Icon styles of the strip: no icon; the two icons of a pulling and a pushing test.
    static constexpr std::int32_t kNoIcon = 23;
    static constexpr std::int32_t kPullIcon = 21;
    static constexpr std::int32_t kPushIcon = 22;

    // Kind 23, no heading, an empty prompt text.
    ManagerPrompt();
    virtual ~ManagerPrompt() = default;
    ManagerPrompt(const ManagerPrompt&) = delete;
    ManagerPrompt& operator=(const ManagerPrompt&) = delete;

    static ManagerPrompt* instance() { return &ZendalDataSingleton<ManagerPrompt>::instance(); }

    virtual std::wstring name() const { return L"promptManager"; }

    // Kind back to 23, heading emptied, then the text. An empty prompt value throws BaseException
    // "operator->() NULL PTR" (the constructor makes sure it never is).
    void setPrompt(std::wstring text);
    // The prompt's text.
    std::wstring text() const { return prompt->toWideString(); }

    std::int32_t kind = kNoIcon;
    std::wstring heading;
    SmartCountedPtr<ZendalData> prompt;
};
