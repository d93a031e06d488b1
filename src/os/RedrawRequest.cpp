#include "RedrawRequest.h"

#include "IniSettings.h"
#include "ZendalInstanceSeam.h"

RedrawRequest::RedrawRequest() {
    // 0, a negative or a missing number would repaint at every turn and keep a core busy.
    m_timer.start(ReadIniDoubleInRange(IniFileName, L"Main", L"UpdateSpeed", L"0.05", kMinimumUpdateSpeed,
                                       kMaximumUpdateSpeed));
}

RedrawRequest& RedrawRequest::instance() {
    if (RedrawRequest* const fake = ZendalInstanceSeam<RedrawRequest>::override())
        return *fake;
    static RedrawRequest request;
    return request;
}
