/*
 * Asks the seam registry which seams still have their test defaults and logs each by name; zero
 * means none was left.
 */
#include "SeamCheck.h"

#include "MainLog.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextConversion.h"

#include <string>
#include <vector>

int LogSeamsLeftAtDefaults() {
    const std::vector<std::string> left = ZendalSeamRegistry::leftAtTestDefaults();
    for (const std::string& name : left)
        WriteMainLog(L"Seam left at its default: " + Vantrel::Text::FromUtf8(name));
    return static_cast<int>(left.size());
}
