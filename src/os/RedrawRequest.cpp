#include "RedrawRequest.h"

#include "IniSettings.h"
#include "ZendalInstanceSeam.h"

RedrawRequest::RedrawRequest() {
    m_timer.start(ReadIniDouble(IniFileName, L"Main", L"UpdateSpeed", L"0.05"));
}

RedrawRequest& RedrawRequest::instance() {
    if (RedrawRequest* const fake = ZendalInstanceSeam<RedrawRequest>::override())
        return *fake;
    static RedrawRequest request;
    return request;
}
