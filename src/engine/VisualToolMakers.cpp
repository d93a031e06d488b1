/*
 * Holds the hooks through which higher folders supply visual tools and the reaction to a changed
 * coefficient definition. Makers are kept by class name, while the reaction is a single handler
 * with a built-in fallback.
 */
#include "VisualToolMakers.h"

#include "KvTest.h"
#include "ZendalSeamRegistry.h"

#include <map>

namespace {

// The map is made on the first call, so an install during static initialisation still finds it
// ready.
std::map<std::wstring, VisualToolMaker>& Makers() {
    static std::map<std::wstring, VisualToolMaker> makers;
    return makers;
}

CoefficientDefinitionChangedHandler gDefinitionChanged = nullptr;

const ZendalSeamRegistry::Declaration
    kInstallCoefficientDefinitionChangedSeam("InstallCoefficientDefinitionChanged",
                                             [] { return gDefinitionChanged != nullptr; });

} // namespace

void InstallVisualToolMaker(const std::wstring& className, VisualToolMaker maker) {
    // Empty makers are never stored, because calling an empty std::function would throw in
    // MakeVisualTool.
    if (maker)
        Makers()[className] = std::move(maker);
    else
        Makers().erase(className);
}

VisualToolPtr MakeVisualTool(const std::wstring& className, const VisualToolSettings& settings) {
    // Uses find because operator[] would insert an empty maker for an unknown class.
    const auto found = Makers().find(className);
    return found == Makers().end() ? VisualToolPtr() : found->second(settings);
}

void InstallCoefficientDefinitionChanged(CoefficientDefinitionChangedHandler handler,
                                         std::source_location where) {
    gDefinitionChanged = handler;
    kInstallCoefficientDefinitionChangedSeam.recordInstall(where);
}

void CoefficientDefinitionChanged(const SmartCountedPtr<KvCoefficient>& coefficient) {
    // An installed handler replaces the steps below entirely; it does not run in addition to them.
    if (gDefinitionChanged) {
        gDefinitionChanged(coefficient);
        return;
    }
    coefficient->setRevisionNo(coefficient->getRevisionNo() + 1);
    if (gKvTestPtr)
        for (const KvRunPtr& run : gKvTestPtr->runs())
            run->setNeedsResults(true);
}
