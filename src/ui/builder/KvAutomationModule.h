#pragma once

#include "LayoutTestBuilderPopup.h"

// The calculation and flow-control steps of the test builder's "TbAutomationModule" popup. "TbIf" and
// "TbElse" are offered only where the current test could take them at the place a new step would go,
// decided once when the popup is made. Without a current test the constructor throws BaseException
// "operator->() NULL PTR".
class KvAutomationModule : public LayoutTestBuilderPopup {
public:
    KvAutomationModule(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvAutomationModule() override;
};
