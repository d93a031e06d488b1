#include "FormulaKeyButtons.h"

#include "ZendalInstanceSeam.h"

namespace {

FormulaKeyButtons* g_installed = nullptr;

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

void FormulaKeyButtons::install(FormulaKeyButtons* maker) {
    g_installed = maker;
}
