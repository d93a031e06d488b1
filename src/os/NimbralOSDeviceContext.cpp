#include "NimbralOSDeviceContext.h"

NimbralOSDeviceContext::~NimbralOSDeviceContext() = default;
