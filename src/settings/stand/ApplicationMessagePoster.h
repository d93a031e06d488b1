#pragma once

#include "ZendalDataGuid.h"

#include <source_location>
#include <string>

// How the desktop settings post an application message without naming the product that owns the
// message queue: the product installs itself at start-up, and tests put a double in its place
// (ZendalInstanceSeam). Until then a posted message goes nowhere. GUI thread only.
class ApplicationMessagePoster {
public:
    // The code of an application message.
    static constexpr int kApplicationMessage = 300;

    ApplicationMessagePoster() = default;
    ApplicationMessagePoster(const ApplicationMessagePoster&) = delete;
    ApplicationMessagePoster& operator=(const ApplicationMessagePoster&) = delete;
    virtual ~ApplicationMessagePoster() = default;

    // A test double, else the installed poster, else the one that drops every message.
    static ApplicationMessagePoster& instance();
    // Null goes back to the default. The poster must outlive its use.
    static void install(ApplicationMessagePoster* poster,
                        std::source_location where = std::source_location::current());

    // The message reaches the top window on a later turn of the main loop.
    virtual void postMessage(const ZendalDataGuid& /*id*/, int /*code*/, const std::wstring& /*text1*/,
                             const std::wstring& /*text2*/, const std::wstring& /*text3*/,
                             const std::wstring& /*text4*/, const std::wstring& /*text5*/) {}
};

// The application message with these texts through the current poster.
void PostApplicationMessage(const wchar_t* id, const std::wstring& text1 = {}, const std::wstring& text2 = {},
                            const std::wstring& text3 = {}, const std::wstring& text4 = {},
                            const std::wstring& text5 = {});
// The "PermanentError" application message with the phrase's text in the current language.
void PostPermanentError(const ZendalDataGuid& phraseKey);
