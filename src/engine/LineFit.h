#pragma once

#include <cstdint>

// Straight-line fits over the points of a curve stretch, the basis of the slope, tangent and fit results.
// The points come as two parallel arrays of 32-bit floats; every sum is taken in double precision in
// point order, so the same points always give the same bits. GUI thread, no shared state.

// Centroid and second moments about it (Sxx, Syy, Sxy summed, not divided by the count).
struct PointMoments {
    double meanX = 0.0;
    double meanY = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
};

PointMoments PointSetMoments(std::int32_t count, const float* x, const float* y);

// The orthogonal (total least squares) line a*x + b*y + c = 0 through the moments' centroid: (a, b) is
// the unit eigenvector of the smaller eigenvalue. False, with the outputs untouched, when the
// discriminant is negative or an eigenvector candidate is shorter than 1e-12 (points on an exactly
// vertical or horizontal line).
bool OrthogonalLineFromMoments(const PointMoments& moments, double& a, double& b, double& c);

// False below two points or where OrthogonalLineFromMoments fails; the outputs are untouched then.
bool FitLineOrthogonal(std::int32_t count, const float* x, const float* y, double& a, double& b, double& c,
                       double& meanX, double& meanY);

// The orthogonal fit's slope -a/b; 1e12 (-1e12 for a < 0) when abs(b) < 1e-12.
bool FitLineSlope(std::int32_t count, const float* x, const float* y, double& slope, double& meanX,
                  double& meanY);

// The slope after count/10 rounds of dropping the point farthest from the current fit (the first of
// equal ones) and refitting. The arrays end as the one-by-one removal by shifting leaves them: the kept
// points first in their order, then the stale tail. The farthest point is found on an incrementally
// updated fit, so the rounds cost about log(count) each; a round whose choice the rounding of that fit
// could change is redone with the exact fit, and the last fit is exact, so the slope, the centroid and
// the arrays are bit for bit those of the plain rounds. Where the exact fit's own rounding decides the
// rounds (a steep clean line), the rest go as plain rounds on the points left packed, their centroid
// sums kept as points go where those sums are exact in double.
bool FitLineSlopeTrimmed(std::int32_t count, float* x, float* y, double& slope, double& meanX, double& meanY);

// Trimmed fits of as many points each, answering as that many calls of FitLineSlopeTrimmed do (the
// outputs only where `fitted`). Where they go on as plain rounds, up to four at a time go side by side,
// two fits a register, each half the arithmetic of its own fit.
struct TrimmedFitPoints {
    float* x = nullptr;
    float* y = nullptr;
    bool fitted = false;
    double slope = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
};
void FitLinesSlopeTrimmed(std::int32_t count, TrimmedFitPoints* fits, std::int32_t fitCount);

// Ordinary least squares of y on x; a slope above 1 is taken as the inverse of the x-on-y slope, which
// keeps steep stretches well conditioned. False below two points or for a vanishing denominator.
bool FitLineLeastSquares(std::int32_t count, const double* x, const double* y, double& slope,
                         double& intercept);

// The slope the fits report for a normal (a, b).
double SlopeOfNormal(double a, double b);

// Brought into [-2*pi, 2*pi] by whole turns.
double WrapAngle(double angle);
