#include "ApplicationMessagePoster.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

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
    gInstalledApplicationMessagePoster = poster;
    kApplicationMessagePosterSeam.recordInstall(where);
}
