#include "ApplicationMessagePoster.h"

#include "ZendalInstanceSeam.h"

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

void ApplicationMessagePoster::install(ApplicationMessagePoster* poster) {
    gInstalled = poster;
}
