#include "ApplicationMessagePoster.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
ApplicationMessagePoster* gInstalled = nullptr;
}

ApplicationMessagePoster& ApplicationMessagePoster::instance() {
    if (ApplicationMessagePoster* fake = ZendalInstanceSeam<ApplicationMessagePoster>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ApplicationMessagePoster dropsEveryMessage;
    return dropsEveryMessage;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("ApplicationMessagePoster", [] { return gInstalled != nullptr; });

} // namespace

void ApplicationMessagePoster::install(ApplicationMessagePoster* poster, std::source_location where) {
    gInstalled = poster;
    kSeam.recordInstall(where);
}
