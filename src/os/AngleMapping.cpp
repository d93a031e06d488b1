/*
 * Holds the process-wide choice of angle mapping, along with the plain mapping that serves when
 * neither a test double nor an installed one is present.
 */
#include "AngleMapping.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
const AngleMapping* gInstalledAngleMapping = nullptr;

const ZendalSeamRegistry::Declaration kAngleMappingSeam("AngleMapping",
                                                        [] { return gInstalledAngleMapping != nullptr; });

} // namespace

// fmod keeps the sign of the angle, so a negative remainder gets one turn added: -1 becomes about
// 5.283, while 7 becomes about 0.717. NaN and infinities have no direction and give 0.
void AngleMapping::transformAngle(double angle, double& result) const {
    if (!std::isfinite(angle)) {
        result = 0.0;
        return;
    }
    double reduced = std::fmod(angle, kTwoPi);
    if (reduced < 0.0)
        reduced += kTwoPi;
    // A tiny negative angle rounds up to a whole turn.
    result = reduced >= kTwoPi ? 0.0 : reduced;
}

const AngleMapping& AngleMapping::instance() {
    if (const AngleMapping* fake = ZendalInstanceSeam<AngleMapping>::override())
        return *fake;
    if (gInstalledAngleMapping)
        return *gInstalledAngleMapping;
    // Built on the first call that needs it and kept until the program ends, so the returned
    // reference stays valid.
    static const AngleMapping plain;
    return plain;
}

void AngleMapping::install(const AngleMapping* mapping, std::source_location where) {
    gInstalledAngleMapping = mapping;
    kAngleMappingSeam.recordInstall(where);
}
