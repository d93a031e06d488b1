/*
 * Chooses who makes the formula keys: an override from ZendalInstanceSeam, else the installed
 * maker, else a static default that makes none, so current() has an object to return in each case.
 */
#include "FormulaKeyButtons.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

FormulaKeyButtons* g_installed = nullptr;

// The check reads g_installed when called, so it follows later installs.
const ZendalSeamRegistry::Declaration kFormulaKeyButtonsSeam("FormulaKeyButtons",
                                                             [] { return g_installed != nullptr; });

} // namespace

FormulaKeyButtons::~FormulaKeyButtons() = default;

FormulaKeyButtons& FormulaKeyButtons::current() {
    if (FormulaKeyButtons* fake = ZendalInstanceSeam<FormulaKeyButtons>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static FormulaKeyButtons none;
    return none;
}

void FormulaKeyButtons::install(FormulaKeyButtons* maker, std::source_location where) {
    g_installed = maker;
    kFormulaKeyButtonsSeam.recordInstall(where);
}
