/*
 * Paints the bar in layers, track first, then fill, limit ticks and marker, so that later layers
 * cover earlier ones. Both positions are normalised and clamped before they become lengths, which
 * bounds how far fill and marker run past a limit. The marker sits where the fill ended.
 */
#include "DrawToleranceBar.h"

#include "NimbralOSDeviceContext.h"
#include "PrintWidthScale.h"

#include <cmath>

namespace {

constexpr double kClampedPosition = 1.1;

// Within 5e-8 of the limit counts as on it; below 0 as 0.
double NormalisedPosition(double position) {
    if (std::fabs(position - 1.0) < 5e-8)
        return 1.0;
    return position < 0.0 ? 0.0 : position;
}

} // namespace

void DrawToleranceBar(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int x, int y, int width, int margin,
                      int thickness, double p, double q, bool oneSided, double scale) {
    p = NormalisedPosition(p);
    q = NormalisedPosition(q);
    // Exactly 1.0 stays dark grey, and normalising has already pulled a value such as 1.00000001
    // back to it.
    const bool over = p > 1.0 || q > 1.0;
    p = std::fmin(p, kClampedPosition);
    q = std::fmin(q, kClampedPosition);

    const int m = ScaledLength(margin, scale);
    const int b = ScaledLength(2 * thickness + 3, scale);
    // The distance from centre to limit: width 200 and m 10 give 90, so 0.5 fills 45 and the
    // clamped 1.1 fills 99, 9 past the tick.
    const int half = (width - 2 * m) / 2;
    dc->fillRect(x + m / 2, y, x + width - m / 2, y + b, {192, 192, 192, 0, false});

    const NimbralOSColor fill =
        over ? NimbralOSColor{255, 0, 0, 0, false} : NimbralOSColor{64, 64, 64, 0, false};
    const int centre = x + width / 2;
    int end = 0;
    bool arrow = false;
    bool leftwards = false;
    if (oneSided) {
        // Here q spans both halves, and p affects only the colour.
        end = x + m + static_cast<int>(2 * half * q);
        dc->fillRect(x + m, y, end, y + b, fill);
        arrow = q >= kClampedPosition;
    } else if (p > 0.0) {
        // A positive p wins over q, so one side at most is filled.
        end = centre - static_cast<int>(half * p);
        dc->fillRect(end, y, centre, y + b, fill);
        arrow = p >= kClampedPosition;
        leftwards = true;
    } else {
        end = centre + static_cast<int>(half * q);
        dc->fillRect(centre, y, end, y + b, fill);
        arrow = q >= kClampedPosition;
    }

    constexpr NimbralOSColor kBlack{0, 0, 0, 0, false};
    dc->fillRect(x + m, y - b, x + m + 2, y + 2 * b, kBlack);
    dc->fillRect(x + width - m, y - b, x + width - m + 2, y + 2 * b, kBlack);
    if (!oneSided) {
        const int tick = ScaledLength(thickness + 1, scale);
        dc->fillRect(centre, y - tick, centre + 2, y + b + tick, kBlack);
    }

    if (arrow) {
        const int tip = leftwards ? end - ScaledLength(10, scale) : end + ScaledLength(10, scale);
        dc->fillTriangle(end, y - ScaledLength(3, scale), end, y + ScaledLength(2 * thickness + 5, scale),
                         tip, y + ScaledLength(thickness + 1, scale), {255, 0, 0, 0, false});
        return;
    }
    dc->fillCircleSmooth(end, y + ScaledLength(2, scale), b, fill);
}
