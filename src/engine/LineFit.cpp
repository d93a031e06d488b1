#include "LineFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr double kTiny = 1e-12;
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2.0;
// Entries the trimming's heap holds at most: it stays in cache, and a refill is a pass over the points.
constexpr std::size_t kHeapLimit = 4096;

// The moments over the points `visit` hands over in order; one template for the plain arrays and the
// points left by the trimming, so both round alike.
template <class Visit> PointMoments MomentsOf(std::int32_t count, Visit&& visit) {
    PointMoments moments;
    double sumX = 0.0;
    double sumY = 0.0;
    visit([&](float x, float y) {
        sumX += x;
        sumY += y;
    });
    moments.meanX = sumX / count;
    moments.meanY = sumY / count;
    visit([&](float x, float y) {
        const double dx = x - moments.meanX;
        const double dy = y - moments.meanY;
        moments.sxx += dx * dx;
        moments.syy += dy * dy;
        moments.sxy += dx * dy;
    });
    return moments;
}

// The two eigenvector candidates of the moment matrix and the normal chosen from them.
struct NormalChoice {
    bool ok = false;
    double a = 0.0;
    double b = 0.0;
    double lambda1 = 0.0;
    double lambda2 = 0.0;
    double length1 = 0.0;
    double length2 = 0.0;
};

NormalChoice ChooseNormal(double sxx, double syy, double sxy) {
    NormalChoice choice;
    const double trace = sxx + syy;
    const double discriminant = trace * trace - 4.0 * (sxx * syy - sxy * sxy);
    if (discriminant < 0.0)
        return choice;
    const double root = std::sqrt(discriminant);
    choice.lambda1 = (trace + root) / 2.0;
    choice.lambda2 = (trace - root) / 2.0;
    const double u1x = sxy;
    const double u1y = choice.lambda1 - sxx;
    const double u2x = sxy;
    const double u2y = choice.lambda2 - sxx;
    choice.length1 = std::sqrt(u1x * u1x + u1y * u1y);
    choice.length2 = std::sqrt(u2x * u2x + u2y * u2y);
    if (choice.length1 < kTiny || choice.length2 < kTiny)
        return choice;
    choice.a = u1x / choice.length1;
    choice.b = u1y / choice.length1;
    if (std::fabs(choice.lambda1) > std::fabs(choice.lambda2)) {
        choice.a = u2x / choice.length2;
        choice.b = u2y / choice.length2;
    }
    choice.ok = true;
    return choice;
}

// The point trimming on an incrementally kept fit. Sums about the first centroid are kept in long
// double as points go; each round finds the farthest point through a max-heap of residual upper bounds
// (a residual computed on an earlier fit plus the drift of the fit since), so only the points near the
// top are looked at again. A round is taken from the kept fit only when its winner leads every other
// point by more than twice the bound on how far the kept fit's residuals can stray from those of the
// exact fit; otherwise the round is redone on the exact fit of the points left.
class TrimmedFit {
public:
    TrimmedFit(std::int32_t count, float* x, float* y, double meanX, double meanY)
        : m_count(count), m_left(count), m_x(x), m_y(y), m_originX(meanX), m_originY(meanY),
          m_removed(static_cast<std::size_t>(count), 0), m_last(count - 1) {
        for (std::int32_t i = 0; i < count; ++i) {
            const double dx = x[i] - m_originX;
            const double dy = y[i] - m_originY;
            m_sumX += dx;
            m_sumY += dy;
            m_sumXX += static_cast<long double>(dx) * dx;
            m_sumYY += static_cast<long double>(dy) * dy;
            m_sumXY += static_cast<long double>(dx) * dy;
            m_reachX = std::max(m_reachX, std::fabs(dx));
            m_reachY = std::max(m_reachY, std::fabs(dy));
            m_absX = std::max(m_absX, std::fabs(static_cast<double>(x[i])));
            m_absY = std::max(m_absY, std::fabs(static_cast<double>(y[i])));
            m_sumAbs += std::fabs(static_cast<double>(x[i])) + std::fabs(static_cast<double>(y[i]));
        }
    }

    // Drops `rounds` points, the first on the exact fit (a, b, c) of all points. False where one of the
    // refits of the plain rounds would fail.
    bool run(std::int32_t rounds, double a, double b, double c) {
        m_a = a;
        m_b = b;
        m_c = 0.0;
        m_rounds = rounds;
        m_tail.reserve(static_cast<std::size_t>(rounds));
        fill();
        remove(exactFarthest(a, b, c));
        for (m_round = 1; m_round < rounds; ++m_round) {
            std::int32_t farthest = -1;
            if (!farthestOnKeptFit(farthest)) {
                double exactA = 0.0;
                double exactB = 0.0;
                double exactC = 0.0;
                if (!OrthogonalLineFromMoments(exactMoments(), exactA, exactB, exactC))
                    return false;
                farthest = exactFarthest(exactA, exactB, exactC);
            }
            remove(farthest);
        }
        finish();
        return true;
    }

private:
    struct Entry {
        double key;   // residual minus the drift when it was computed
        double value; // the residual itself
        std::int32_t index;
        std::int32_t round;
    };
    struct ByKey {
        bool operator()(const Entry& left, const Entry& right) const { return left.key < right.key; }
    };

    double residual(std::int32_t i) const {
        return std::fabs(m_a * (m_x[i] - m_originX) + m_b * (m_y[i] - m_originY) + m_c);
    }

    template <class Use> void forEachLeft(Use&& use) const {
        for (std::int32_t i = 0; i < m_count; ++i)
            if (!m_removed[static_cast<std::size_t>(i)])
                use(m_x[i], m_y[i]);
    }

    PointMoments exactMoments() const {
        return MomentsOf(m_left, [this](auto&& use) { forEachLeft(use); });
    }

    // The first point of largest residual on the line, as the plain rounds find it.
    std::int32_t exactFarthest(double a, double b, double c) const {
        std::int32_t farthest = -1;
        double largest = -1.0;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (m_removed[static_cast<std::size_t>(i)])
                continue;
            const double distance = std::fabs(a * m_x[i] + b * m_y[i] + c);
            if (distance > largest) {
                largest = distance;
                farthest = i;
            }
        }
        return farthest;
    }

    void remove(std::int32_t i) {
        // The slot the shifting frees keeps the last point as it was before the removal.
        m_tail.push_back(m_last);
        m_removed[static_cast<std::size_t>(i)] = 1;
        --m_left;
        while (m_last >= 0 && m_removed[static_cast<std::size_t>(m_last)])
            --m_last;
        const double dx = m_x[i] - m_originX;
        const double dy = m_y[i] - m_originY;
        m_sumX -= dx;
        m_sumY -= dy;
        m_sumXX -= static_cast<long double>(dx) * dx;
        m_sumYY -= static_cast<long double>(dy) * dy;
        m_sumXY -= static_cast<long double>(dx) * dy;
    }

    // Updates the kept fit and finds its farthest point; false when the round must be redone exactly.
    bool farthestOnKeptFit(std::int32_t& farthest) {
        const long double left = m_left;
        const long double meanX = m_sumX / left;
        const long double meanY = m_sumY / left;
        const double sxx = static_cast<double>(m_sumXX - m_sumX * meanX);
        const double syy = static_cast<double>(m_sumYY - m_sumY * meanY);
        const double sxy = static_cast<double>(m_sumXY - m_sumX * meanY);
        const NormalChoice normal = ChooseNormal(sxx, syy, sxy);
        const double trace = std::fabs(sxx) + std::fabs(syy);
        // How far the exact fit's moments, its eigen arithmetic and ours may differ.
        const double momentError = (4.0 * m_left + 64.0) * kUnitRoundoff * trace;
        if (!normal.ok || std::min(normal.length1, normal.length2) - 64.0 * momentError <= kTiny * 1.000001)
            return false;
        const double chosenLength =
            std::fabs(normal.lambda1) > std::fabs(normal.lambda2) ? normal.length2 : normal.length1;
        if (std::fabs(std::fabs(normal.lambda1) - std::fabs(normal.lambda2)) <= 64.0 * momentError ||
            chosenLength <= 1e6 * momentError)
            return false;

        double a = normal.a;
        double b = normal.b;
        double c = -(a * static_cast<double>(meanX)) - b * static_cast<double>(meanY);
        // Residuals ignore the sign of the normal; keep it turned the way of the last one.
        if (a * m_a + b * m_b < 0.0) {
            a = -a;
            b = -b;
            c = -c;
        }
        const double evaluationError =
            16.0 * kUnitRoundoff * (2.0 * (m_absX + m_absY) + m_reachX + m_reachY + std::fabs(c));
        m_drift += (std::fabs(a - m_a) * m_reachX + std::fabs(b - m_b) * m_reachY + std::fabs(c - m_c) +
                    evaluationError) *
                   (1.0 + 1e-9);
        m_a = a;
        m_b = b;
        m_c = c;
        const double reach = std::hypot(m_reachX, m_reachY) + std::hypot(static_cast<double>(meanX),
                                                                          static_cast<double>(meanY));
        const double direction = 16.0 * momentError / chosenLength;
        const double centroid = 4.0 * (m_count + 4.0) * kUnitRoundoff * m_sumAbs / m_left;
        const double tolerance = 4.0 * (direction * reach + centroid + evaluationError);

        for (bool filled = false;; filled = true) {
            const Entry best = popFreshTop();
            while (!m_heap.empty() && m_heap.front().key + m_drift >= best.value - 2.0 * tolerance) {
                const Entry top = m_heap.front();
                if (top.round == m_round) {
                    pushFresh(best.index, best.value);
                    return false;
                }
                refreshTop();
            }
            if (m_outsideKey + m_drift < best.value - 2.0 * tolerance) {
                farthest = best.index;
                return true;
            }
            // A point left out of the heap may have caught up: take all in again on this fit.
            pushFresh(best.index, best.value);
            if (filled)
                return false;
            fill();
        }
    }

    // The heap holds only the points of largest residual on the current fit, enough for a stretch of the
    // rounds left; the rest are bounded by one key. A small heap keeps the rounds cheap and in cache.
    void fill() {
        const std::size_t keep = std::min(
            std::min<std::size_t>(2 * static_cast<std::size_t>(m_rounds - m_round) + 64, kHeapLimit),
            static_cast<std::size_t>(m_left));
        const auto byKeyDescending = [](const Entry& left, const Entry& right) { return ByKey{}(right, left); };
        m_heap.clear();
        m_heap.reserve(keep);
        m_outsideKey = -std::numeric_limits<double>::infinity();
        // Chosen through a heap of the smallest kept key, so nothing of the size of all points is built.
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (m_removed[static_cast<std::size_t>(i)])
                continue;
            const double value = residual(i);
            const Entry entry{value - m_drift, value, i, m_round};
            if (m_heap.size() < keep) {
                m_heap.push_back(entry);
                std::push_heap(m_heap.begin(), m_heap.end(), byKeyDescending);
            } else if (entry.key > m_heap.front().key) {
                m_outsideKey = std::max(m_outsideKey, m_heap.front().key);
                std::pop_heap(m_heap.begin(), m_heap.end(), byKeyDescending);
                m_heap.back() = entry;
                std::push_heap(m_heap.begin(), m_heap.end(), byKeyDescending);
            } else {
                m_outsideKey = std::max(m_outsideKey, entry.key);
            }
        }
        std::make_heap(m_heap.begin(), m_heap.end(), ByKey{});
    }

    // The top again on this round's fit, or off the heap when its point is gone; sifted down in place.
    void refreshTop() {
        const Entry top = m_heap.front();
        if (m_removed[static_cast<std::size_t>(top.index)]) {
            std::pop_heap(m_heap.begin(), m_heap.end(), ByKey{});
            m_heap.pop_back();
            return;
        }
        const double value = residual(top.index);
        const Entry fresh{value - m_drift, value, top.index, m_round};
        const std::size_t size = m_heap.size();
        std::size_t hole = 0;
        for (;;) {
            std::size_t child = 2 * hole + 1;
            if (child >= size)
                break;
            if (child + 1 < size && m_heap[child].key < m_heap[child + 1].key)
                ++child;
            if (!(fresh.key < m_heap[child].key))
                break;
            m_heap[hole] = m_heap[child];
            hole = child;
        }
        m_heap[hole] = fresh;
    }

    void pushFresh(std::int32_t index, double value) {
        m_heap.push_back({value - m_drift, value, index, m_round});
        std::push_heap(m_heap.begin(), m_heap.end(), ByKey{});
    }

    // Brings residuals of this round to the top until the top is one; takes it off the heap.
    Entry popFreshTop() {
        for (;;) {
            if (m_heap.empty())
                fill();
            const Entry top = m_heap.front();
            if (top.round == m_round && !m_removed[static_cast<std::size_t>(top.index)]) {
                std::pop_heap(m_heap.begin(), m_heap.end(), ByKey{});
                m_heap.pop_back();
                return top;
            }
            refreshTop();
        }
    }

    // The kept points first in order, then the tail slots as the shifting left them.
    void finish() {
        std::vector<float> tailX;
        std::vector<float> tailY;
        for (const std::int32_t index : m_tail) {
            tailX.push_back(m_x[index]);
            tailY.push_back(m_y[index]);
        }
        std::int32_t write = 0;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (m_removed[static_cast<std::size_t>(i)])
                continue;
            m_x[write] = m_x[i];
            m_y[write] = m_y[i];
            ++write;
        }
        for (std::size_t round = 0; round < m_tail.size(); ++round) {
            m_x[m_count - 1 - static_cast<std::int32_t>(round)] = tailX[round];
            m_y[m_count - 1 - static_cast<std::int32_t>(round)] = tailY[round];
        }
    }

    std::int32_t m_count;
    std::int32_t m_left;
    float* m_x;
    float* m_y;
    double m_originX;
    double m_originY;
    std::vector<char> m_removed;
    std::int32_t m_last;
    std::vector<std::int32_t> m_tail;
    long double m_sumX = 0.0L;
    long double m_sumY = 0.0L;
    long double m_sumXX = 0.0L;
    long double m_sumYY = 0.0L;
    long double m_sumXY = 0.0L;
    double m_reachX = 0.0;
    double m_reachY = 0.0;
    double m_absX = 0.0;
    double m_absY = 0.0;
    double m_sumAbs = 0.0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_drift = 0.0;
    std::int32_t m_round = 0;
    std::int32_t m_rounds = 0;
    std::vector<Entry> m_heap;
    double m_outsideKey = -std::numeric_limits<double>::infinity();
};

} // namespace

PointMoments PointSetMoments(std::int32_t count, const float* x, const float* y) {
    return MomentsOf(count, [count, x, y](auto&& use) {
        for (std::int32_t i = 0; i < count; ++i)
            use(x[i], y[i]);
    });
}

bool OrthogonalLineFromMoments(const PointMoments& moments, double& a, double& b, double& c) {
    const NormalChoice normal = ChooseNormal(moments.sxx, moments.syy, moments.sxy);
    if (!normal.ok)
        return false;
    a = normal.a;
    b = normal.b;
    c = -(a * moments.meanX) - b * moments.meanY;
    return true;
}

bool FitLineOrthogonal(std::int32_t count, const float* x, const float* y, double& a, double& b, double& c,
                       double& meanX, double& meanY) {
    if (count <= 1)
        return false;
    const PointMoments moments = PointSetMoments(count, x, y);
    if (!OrthogonalLineFromMoments(moments, a, b, c))
        return false;
    meanX = moments.meanX;
    meanY = moments.meanY;
    return true;
}

double SlopeOfNormal(double a, double b) {
    if (std::fabs(b) < kTiny)
        return a < 0.0 ? -1e12 : 1e12;
    return -a / b;
}

bool FitLineSlope(std::int32_t count, const float* x, const float* y, double& slope, double& meanX,
                  double& meanY) {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    if (!FitLineOrthogonal(count, x, y, a, b, c, meanX, meanY))
        return false;
    slope = SlopeOfNormal(a, b);
    return true;
}

bool FitLineSlopeTrimmed(std::int32_t count, float* x, float* y, double& slope, double& meanX, double& meanY) {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    if (!FitLineOrthogonal(count, x, y, a, b, c, centreX, centreY))
        return false;
    const std::int32_t rounds = count / 10;
    if (rounds > 0) {
        TrimmedFit trimming(count, x, y, centreX, centreY);
        if (!trimming.run(rounds, a, b, c))
            return false;
        if (!FitLineOrthogonal(count - rounds, x, y, a, b, c, centreX, centreY))
            return false;
    }
    slope = SlopeOfNormal(a, b);
    meanX = centreX;
    meanY = centreY;
    return true;
}

bool FitLineLeastSquares(std::int32_t count, const double* x, const double* y, double& slope,
                         double& intercept) {
    if (count <= 1)
        return false;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumYY = 0.0;
    double sumXY = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        sumX += x[i];
        sumY += y[i];
        sumXX += x[i] * x[i];
        sumYY += y[i] * y[i];
        sumXY += x[i] * y[i];
    }
    const double denominator = count * sumXX - sumX * sumX;
    if (std::fabs(denominator) < 1e-18)
        return false;
    double result = (count * sumXY - sumX * sumY) / denominator;
    if (result > 1.0) {
        const double inverse = (count * sumXY - sumX * sumY) / (count * sumYY - sumY * sumY);
        if (std::fabs(inverse) < 1e-18)
            return false;
        result = 1.0 / inverse;
    }
    slope = result;
    intercept = (sumY - result * sumX) / count;
    return true;
}

double WrapAngle(double angle) {
    constexpr double kTurn = 6.283185307179586;
    while (angle > kTurn)
        angle -= kTurn;
    while (angle < -kTurn)
        angle += kTurn;
    return angle;
}
