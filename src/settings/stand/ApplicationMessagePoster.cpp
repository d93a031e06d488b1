/*
 * Routes an application message to the poster that is current at the moment of the call: a test
 * override first, then the installed pointer, then a local object whose postMessage does nothing.
 * The free functions at the end fill in the message code and go through instance() again for each
 * message, so a newly installed poster takes effect from the next one.
 */
#include "ApplicationMessagePoster.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextManager.h"

namespace {
ApplicationMessagePoster* gInstalledApplicationMessagePoster = nullptr;
}

ApplicationMessagePoster& ApplicationMessagePoster::instance() {
    if (ApplicationMessagePoster* fake = ZendalInstanceSeam<ApplicationMessagePoster>::override())
        return *fake;
    if (gInstalledApplicationMessagePoster)
        return *gInstalledApplicationMessagePoster;
    static ApplicationMessagePoster dropsEveryMessage;
    return dropsEveryMessage;
}

namespace {

const ZendalSeamRegistry::Declaration kApplicationMessagePosterSeam("ApplicationMessagePoster", [] {
    return gInstalledApplicationMessagePoster != nullptr;
});

} // namespace

void ApplicationMessagePoster::install(ApplicationMessagePoster* poster, std::source_location where) {
    // Only the pointer is kept and nothing here deletes the poster, so install null before
    // destroying an installed one.
    gInstalledApplicationMessagePoster = poster;
    kApplicationMessagePosterSeam.recordInstall(where);
}

void PostApplicationMessage(const wchar_t* id, const std::wstring& text1, const std::wstring& text2,
                            const std::wstring& text3, const std::wstring& text4, const std::wstring& text5) {
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage, text1, text2, text3, text4, text5);
}

void PostPermanentError(const ZendalDataGuid& phraseKey) {
    PostApplicationMessage(L"PermanentError", PhraseTextOf(phraseKey));
}
