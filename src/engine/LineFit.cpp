#include "LineFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr double kTiny = 1e-12;
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2.0;
// Entries the trimming's heap holds at most: it stays in cache, and a refill is a pass over the points.
constexpr std::size_t kHeapLimit = 4096;
// The most trimmed fits whose plain rounds go side by side.
constexpr std::int32_t kMostFitsAtOnce = 4;

// Two doubles in one register; each half rounds as a double of its own.
using Lanes = double __attribute__((vector_size(16)));
using LaneBits = std::int64_t __attribute__((vector_size(16)));
constexpr LaneBits kMagnitudeBits = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};

Lanes Magnitude(Lanes value) {
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(value) & kMagnitudeBits);
}

Lanes Larger(Lanes left, Lanes right) {
    return left < right ? right : left;
}

constexpr std::size_t kDistanceBlock = 64;

// The first point of largest distance from the line, as a scan keeping the first strictly larger one
// finds it. Taking the larger is exact in any order, so the largest of each block of points comes from
// two registers of two points each; the first block at the top is then scanned. The distances are the
// scan's own: the points left in the plain rounds are finite, so none is not a number (were one, the
// scan itself decides).
std::size_t FirstFarthest(const float* x, const float* y, std::size_t size, double a, double b, double c,
                          std::vector<double>& tops) {
    const auto distance = [&](std::size_t i) { return std::fabs(a * x[i] + b * y[i] + c); };
    const Lanes la = {a, a};
    const Lanes lb = {b, b};
    const Lanes lc = {c, c};
    const auto twoDistances = [&](std::size_t i) {
        return Magnitude(la * Lanes{x[i], x[i + 1]} + lb * Lanes{y[i], y[i + 1]} + lc);
    };
    tops.clear();
    for (std::size_t start = 0; start < size; start += kDistanceBlock) {
        const std::size_t end = std::min(start + kDistanceBlock, size);
        const double first = distance(start);
        Lanes top[2] = {{first, first}, {first, first}};
        std::size_t i = start + 1;
        for (; i + 4 <= end; i += 4) {
            top[0] = Larger(top[0], twoDistances(i));
            top[1] = Larger(top[1], twoDistances(i + 2));
        }
        double blockTop = std::max(std::max(top[0][0], top[0][1]), std::max(top[1][0], top[1][1]));
        for (; i < end; ++i)
            blockTop = std::max(blockTop, distance(i));
        tops.push_back(blockTop);
    }
    const double largest = *std::max_element(tops.begin(), tops.end());
    for (std::size_t block = 0; block < tops.size(); ++block) {
        if (!(tops[block] == largest))
            continue;
        const std::size_t end = std::min((block + 1) * kDistanceBlock, size);
        for (std::size_t at = block * kDistanceBlock; at < end; ++at)
            if (distance(at) == largest)
                return at;
    }
    std::size_t farthest = 0;
    double scanned = distance(0);
    for (std::size_t at = 1; at < size; ++at) {
        if (distance(at) > scanned) {
            scanned = distance(at);
            farthest = at;
        }
    }
    return farthest;
}

// The moments over the points `visit` hands over in order; one template for the plain arrays and the
// points left by the trimming, so both round alike.
// The second moments about a centroid the caller has, with the centroid's own rounding.
template <class Visit> PointMoments MomentsAbout(double sumX, double sumY, std::int32_t count, Visit&& visit) {
    PointMoments moments;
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

template <class Visit> PointMoments MomentsOf(std::int32_t count, Visit&& visit) {
    double sumX = 0.0;
    double sumY = 0.0;
    visit([&](float x, float y) {
        sumX += x;
        sumY += y;
    });
    return MomentsAbout(sumX, sumY, count, visit);
}

// True when every partial sum of the values, in any order, is exact in double: all are multiples of
// the smallest value's unit in the last place and their absolute sum stays within 2^53 of those units.
// Such a sum can then be kept as points go without changing one bit.
bool SumsExactly(std::int32_t count, const float* values) {
    int smallestExponent = std::numeric_limits<int>::max();
    double sumAbs = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
        if (values[i] == 0.0f)
            continue;
        int exponent = 0;
        std::frexp(values[i], &exponent);
        smallestExponent = std::min(smallestExponent, exponent);
        sumAbs += std::fabs(static_cast<double>(values[i]));
    }
    if (smallestExponent == std::numeric_limits<int>::max())
        return true;
    // The float's last place lies 24 binary places below the frexp exponent; the sum's own rounding
    // is covered by the margin.
    return sumAbs * (1.0 + 1e-6) <= std::ldexp(1.0, 53 + smallestExponent - 24);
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

struct TrimEntry {
    double key;   // residual minus the drift when it was computed
    double value; // the residual itself
    std::int32_t index;
    std::int32_t round;
};
struct TrimKeyOrder {
    bool operator()(const TrimEntry& left, const TrimEntry& right) const { return left.key < right.key; }
};
// Everything a round changes but the removal marks and the tail: a trial round is undone by a copy.
struct KeptFit {
    std::int32_t left = 0;
    std::int32_t last = 0;
    std::int32_t round = 0;
    long double sumX = 0.0L;
    long double sumY = 0.0L;
    long double sumXX = 0.0L;
    long double sumYY = 0.0L;
    long double sumXY = 0.0L;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double drift = 0.0;
    std::vector<TrimEntry> heap;
    double outsideKey = -std::numeric_limits<double>::infinity();
};

// What the trimming works in, kept from call to call on each thread: at 1e5 points the fresh pages of
// a first use cost more than all the rounds.
struct TrimStorage {
    std::vector<char> removed;
    std::vector<std::int32_t> tail;
    std::vector<float> tailX;
    std::vector<float> tailY;
    std::vector<double> sample;
    std::vector<float> packedX;
    std::vector<float> packedY;
    std::vector<std::int32_t> packedIndex;
    std::vector<double> tops;
    std::vector<Lanes> laneTops;
    std::vector<Lanes> lanesX[2];
    std::vector<Lanes> lanesY[2];
    KeptFit kept;
    KeptFit saved;
};

// The point trimming on an incrementally kept fit. Sums about the first centroid are kept in long
// double as points go; each round finds the farthest point through a max-heap of residual upper bounds
// (a residual computed on an earlier fit plus the drift of the fit since), so only the points near the
// top are looked at again. A round is taken from the kept fit only when its winner leads every other
// point by more than twice the bound on how far the kept fit's residuals can stray from those of the
// exact fit. Where two points tie within that bound, both go at once when each, dropped first, is
// provably followed by the other: the points left after the two rounds are the same either way. Only
// otherwise is the round redone on the exact fit of the points left, which costs whole passes.
class TrimmedFitRun;
class TrimmedFit {
    friend class TrimmedFitRun;

public:
    using Entry = TrimEntry;
    using ByKey = TrimKeyOrder;
    using Kept = KeptFit;

    TrimmedFit(TrimStorage& storage, std::int32_t count, float* x, float* y)
        : m_count(count), m_x(x), m_y(y), m_storage(storage), m_removed(storage.removed), m_tail(storage.tail),
          m_kept(storage.kept) {
        m_removed.assign(static_cast<std::size_t>(count), 0);
        m_tail.clear();
        std::vector<Entry> heap = std::move(m_kept.heap);
        heap.clear();
        m_kept = Kept{};
        m_kept.heap = std::move(heap);
        m_kept.left = count;
        m_kept.last = count - 1;
    }

    // How far begin() went: all rounds, a refit that fails, or the kept fit turned blind.
    enum class Stage { kTrimmed, kFailed, kBlind };

    // Drops `rounds` points, the first on the exact fit (a, b, c) of all points, whose centroid is
    // (meanX, meanY). False where one of the refits of the plain rounds would fail.
    bool run(std::int32_t rounds, double a, double b, double c, double meanX, double meanY) {
        const Stage stage = begin(rounds, a, b, c, meanX, meanY);
        return stage == Stage::kBlind ? plainRounds() : stage == Stage::kTrimmed;
    }

    // As run(), but stops where the rest would go as plain rounds.
    Stage begin(std::int32_t rounds, double a, double b, double c, double meanX, double meanY) {
        m_rounds = rounds;
        m_tail.reserve(static_cast<std::size_t>(rounds));
        // While a point that is not a number or infinite is left, so is the fit: no distance compares
        // larger and the plain rounds drop the first point left. The kept fit starts once they are gone.
        for (m_kept.round = 0; !(std::isfinite(a) && std::isfinite(b) && std::isfinite(c)); ++m_kept.round) {
            remove(exactFarthest(a, b, c));
            if (m_kept.round + 1 == rounds) {
                finish();
                return Stage::kTrimmed;
            }
            const PointMoments moments = exactMoments();
            if (!OrthogonalLineFromMoments(moments, a, b, c))
                return Stage::kFailed;
            meanX = moments.meanX;
            meanY = moments.meanY;
        }
        keepFitAbout(meanX, meanY, a, b);
        fill();
        remove(exactFarthest(a, b, c));
        std::int32_t blind = 0;
        for (++m_kept.round; m_kept.round < rounds; ++m_kept.round) {
            std::int32_t farthest = -1;
            std::int32_t rival = -1;
            const Outcome outcome = farthestOnKeptFit(farthest, rival);
            if (outcome == Outcome::kProven) {
                blind = 0;
                remove(farthest);
                continue;
            }
            if (outcome == Outcome::kPair && settlePair(farthest, rival)) {
                blind = 0;
                continue;
            }
            // A fit that cannot tell its points apart twice running will not on the next rounds either.
            blind = outcome == Outcome::kBlind ? blind + 1 : 0;
            if (blind >= 2)
                return Stage::kBlind;
            double exactA = 0.0;
            double exactB = 0.0;
            double exactC = 0.0;
            if (!OrthogonalLineFromMoments(exactMoments(), exactA, exactB, exactC))
                return Stage::kFailed;
            remove(exactFarthest(exactA, exactB, exactC));
        }
        finish();
        return Stage::kTrimmed;
    }

    // The rest as plain rounds for `count` fits (2 or 4) of as many points, all turned blind, side by
    // side: a register holds two fits' moments and distances, each half the scalar arithmetic of its own
    // fit. False in `ok` for a fit whose refit fails.
    static void plainRoundsSideBySide(TrimmedFit* fits[], std::size_t count, bool ok[]) {
        std::int32_t round = 0;
        for (std::size_t k = 0; k < count; ++k) {
            fits[k]->pack();
            ok[k] = true;
            round = std::max(round, fits[k]->m_kept.round);
        }
        // Those behind catch up alone.
        bool together = true;
        for (std::size_t k = 0; k < count; ++k) {
            while (ok[k] && fits[k]->m_kept.round < round)
                ok[k] = fits[k]->plainRound();
            together = together && ok[k];
        }
        if (together && count == 4)
            sideBySide<2>(fits);
        else if (together && count == 2)
            sideBySide<1>(fits);
        for (std::size_t k = 0; k < count; ++k) {
            while (ok[k] && fits[k]->m_kept.round < fits[k]->m_rounds)
                ok[k] = fits[k]->plainRound();
            if (ok[k])
                fits[k]->finish();
        }
    }

private:
    // What a round on the kept fit found: its winner, two points it cannot tell apart, or neither; blind
    // where its bound spans the residuals themselves (a steep clean line, whose exact fit's own rounding
    // decides which point is farthest).
    enum class Outcome { kProven, kPair, kExact, kBlind };

    // The kept sums over the points left, about their centroid, where the exact fit's normal (a, b) passes.
    void keepFitAbout(double originX, double originY, double a, double b) {
        m_originX = originX;
        m_originY = originY;
        m_kept.a = a;
        m_kept.b = b;
        m_kept.c = 0.0;
        // In locals: sums kept in the object's memory cost a store and a load of each term.
        long double sumX = 0.0L;
        long double sumY = 0.0L;
        long double sumXX = 0.0L;
        long double sumYY = 0.0L;
        long double sumXY = 0.0L;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (removed(i))
                continue;
            const double dx = m_x[i] - m_originX;
            const double dy = m_y[i] - m_originY;
            sumX += dx;
            sumY += dy;
            sumXX += static_cast<long double>(dx) * dx;
            sumYY += static_cast<long double>(dy) * dy;
            sumXY += static_cast<long double>(dx) * dy;
            m_reachX = std::max(m_reachX, std::fabs(dx));
            m_reachY = std::max(m_reachY, std::fabs(dy));
            m_absX = std::max(m_absX, std::fabs(static_cast<double>(m_x[i])));
            m_absY = std::max(m_absY, std::fabs(static_cast<double>(m_y[i])));
            m_sumAbs += std::fabs(static_cast<double>(m_x[i])) + std::fabs(static_cast<double>(m_y[i]));
        }
        m_kept.sumX = sumX;
        m_kept.sumY = sumY;
        m_kept.sumXX = sumXX;
        m_kept.sumYY = sumYY;
        m_kept.sumXY = sumXY;
    }

    bool removed(std::int32_t i) const { return m_removed[static_cast<std::size_t>(i)] != 0; }

    double residual(std::int32_t i) const {
        return std::fabs(m_kept.a * (m_x[i] - m_originX) + m_kept.b * (m_y[i] - m_originY) + m_kept.c);
    }

    template <class Use> void forEachLeft(Use&& use) const {
        for (std::int32_t i = 0; i < m_count; ++i)
            if (!removed(i))
                use(m_x[i], m_y[i]);
    }

    PointMoments exactMoments() const {
        return MomentsOf(m_kept.left, [this](auto&& use) { forEachLeft(use); });
    }

    // The first point of largest residual on the line, as the plain rounds find it: the first point left
    // when none compares larger.
    std::int32_t exactFarthest(double a, double b, double c) const {
        std::int32_t farthest = -1;
        double largest = 0.0;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (removed(i))
                continue;
            const double distance = std::fabs(a * m_x[i] + b * m_y[i] + c);
            if (farthest < 0 || distance > largest) {
                largest = distance;
                farthest = i;
            }
        }
        return farthest;
    }

    void remove(std::int32_t i) {
        // The slot the shifting frees keeps the last point as it was before the removal.
        m_tail.push_back(m_kept.last);
        m_removed[static_cast<std::size_t>(i)] = 1;
        --m_kept.left;
        while (m_kept.last >= 0 && removed(m_kept.last))
            --m_kept.last;
        const double dx = m_x[i] - m_originX;
        const double dy = m_y[i] - m_originY;
        m_kept.sumX -= dx;
        m_kept.sumY -= dy;
        m_kept.sumXX -= static_cast<long double>(dx) * dx;
        m_kept.sumYY -= static_cast<long double>(dy) * dy;
        m_kept.sumXY -= static_cast<long double>(dx) * dy;
    }

    // Drops p and q, tied at this round, when each dropped first is provably followed by the other in the
    // next round; false, with everything as it was, otherwise. The order would show in the tail when one
    // of them is the last point left, so that case goes the exact way.
    bool settlePair(std::int32_t p, std::int32_t q) {
        if (m_kept.round + 1 >= m_rounds || p == m_kept.last || q == m_kept.last)
            return false;
        m_storage.saved = m_kept;
        const bool qThenP = dropThenProve(q, p);
        undoDrop(q);
        if (!qThenP)
            return false;
        if (dropThenProve(p, q)) {
            remove(q);
            return true;
        }
        undoDrop(p);
        return false;
    }

    bool dropThenProve(std::int32_t first, std::int32_t second) {
        remove(first);
        ++m_kept.round;
        std::int32_t farthest = -1;
        std::int32_t rival = -1;
        return farthestOnKeptFit(farthest, rival) == Outcome::kProven && farthest == second;
    }

    void undoDrop(std::int32_t index) {
        m_removed[static_cast<std::size_t>(index)] = 0;
        m_tail.pop_back();
        m_kept = m_storage.saved;
    }

    // Updates the kept fit and finds its farthest point, or the two points that tie within the bound.
    Outcome farthestOnKeptFit(std::int32_t& farthest, std::int32_t& rival) {
        Kept& k = m_kept;
        const long double left = k.left;
        const long double meanX = k.sumX / left;
        const long double meanY = k.sumY / left;
        const double sxx = static_cast<double>(k.sumXX - k.sumX * meanX);
        const double syy = static_cast<double>(k.sumYY - k.sumY * meanY);
        const double sxy = static_cast<double>(k.sumXY - k.sumX * meanY);
        const NormalChoice normal = ChooseNormal(sxx, syy, sxy);
        const double trace = std::fabs(sxx) + std::fabs(syy);
        // How far the exact fit's moments, its eigen arithmetic and ours may differ.
        const double momentError = (4.0 * k.left + 64.0) * kUnitRoundoff * trace;
        if (!normal.ok || std::min(normal.length1, normal.length2) - 64.0 * momentError <= kTiny * 1.000001)
            return Outcome::kBlind;
        const double chosenLength =
            std::fabs(normal.lambda1) > std::fabs(normal.lambda2) ? normal.length2 : normal.length1;
        if (std::fabs(std::fabs(normal.lambda1) - std::fabs(normal.lambda2)) <= 64.0 * momentError ||
            chosenLength <= 1e6 * momentError)
            return Outcome::kBlind;

        double a = normal.a;
        double b = normal.b;
        double c = -(a * static_cast<double>(meanX)) - b * static_cast<double>(meanY);
        // Residuals ignore the sign of the normal; keep it turned the way of the last one.
        if (a * k.a + b * k.b < 0.0) {
            a = -a;
            b = -b;
            c = -c;
        }
        const double evaluationError =
            16.0 * kUnitRoundoff * (2.0 * (m_absX + m_absY) + m_reachX + m_reachY + std::fabs(c));
        k.drift += (std::fabs(a - k.a) * m_reachX + std::fabs(b - k.b) * m_reachY + std::fabs(c - k.c) +
                    evaluationError) *
                   (1.0 + 1e-9);
        k.a = a;
        k.b = b;
        k.c = c;
        const double reach = std::hypot(m_reachX, m_reachY) + std::hypot(static_cast<double>(meanX),
                                                                          static_cast<double>(meanY));
        const double direction = 16.0 * momentError / chosenLength;
        const double centroid = 4.0 * (m_count + 4.0) * kUnitRoundoff * m_sumAbs / k.left;
        const double tolerance = 4.0 * (direction * reach + centroid + evaluationError);
        const double largest = std::max(k.outsideKey, k.heap.empty() ? k.outsideKey : k.heap.front().key) + k.drift;
        if (!(4.0 * tolerance < largest))
            return Outcome::kBlind;

        for (bool filled = false;; filled = true) {
            const Entry best = popFreshTop();
            const double floor = best.value - 2.0 * tolerance;
            // The points whose bound reaches the winner's: at most one other may, as the rival.
            Entry second{};
            bool paired = false;
            bool crowded = false;
            while (!k.heap.empty() && k.heap.front().key + k.drift >= floor) {
                const Entry top = k.heap.front();
                if (top.round != k.round || removed(top.index)) {
                    refreshTop();
                    continue;
                }
                if (paired) {
                    crowded = true;
                    break;
                }
                second = top;
                paired = true;
                std::pop_heap(k.heap.begin(), k.heap.end(), ByKey{});
                k.heap.pop_back();
            }
            if (paired)
                pushFresh(second.index, second.value);
            const bool bounded = !crowded && k.outsideKey + k.drift < floor;
            if (bounded && !paired) {
                farthest = best.index;
                return Outcome::kProven;
            }
            pushFresh(best.index, best.value);
            if (bounded) {
                farthest = best.index;
                rival = second.index;
                return Outcome::kPair;
            }
            if (crowded || filled)
                return Outcome::kExact;
            // A point left out of the heap may have caught up: take all in again on this fit.
            fill();
        }
    }

    // The heap holds only the points of largest residual on the current fit, enough for a stretch of the
    // rounds left; the rest are bounded by one key. A small heap keeps the rounds cheap and in cache.
    // The largest are chosen through a buffer of twice the size, cut in half by selection when full,
    // behind a first cut guessed from a sample, so most points cost one comparison and nothing of the
    // size of all points is built.
    void fill() {
        const std::size_t keep =
            std::min(std::min<std::size_t>(2 * static_cast<std::size_t>(m_rounds - m_kept.round) + 64, kHeapLimit),
                     static_cast<std::size_t>(m_kept.left));
        fillBehind(keep, sampledCut(keep));
        // A guess that left too few in the heap: once more without it.
        if (4 * m_kept.heap.size() < keep)
            fillBehind(keep, -std::numeric_limits<double>::infinity());
    }

    void fillBehind(std::size_t keep, double cutKey) {
        Kept& k = m_kept;
        const auto byKeyDescending = [](const Entry& left, const Entry& right) { return ByKey{}(right, left); };
        k.heap.clear();
        k.heap.reserve(2 * keep);
        k.outsideKey = -std::numeric_limits<double>::infinity();
        // Keep the largest `keep`; the largest key cut off bounds every point left out.
        const auto cut = [&] {
            std::nth_element(k.heap.begin(), k.heap.begin() + static_cast<std::ptrdiff_t>(keep), k.heap.end(),
                             byKeyDescending);
            k.outsideKey = std::max(k.outsideKey, k.heap[keep].key);
            k.heap.resize(keep);
        };
        const double a = k.a;
        const double b = k.b;
        const double c = k.c;
        const double drift = k.drift;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (removed(i))
                continue;
            const double value = std::fabs(a * (m_x[i] - m_originX) + b * (m_y[i] - m_originY) + c);
            const double key = value - drift;
            if (key <= cutKey) {
                k.outsideKey = std::max(k.outsideKey, key);
                continue;
            }
            k.heap.push_back({key, value, i, k.round});
            if (k.heap.size() == 2 * keep) {
                cut();
                cutKey = k.outsideKey;
            }
        }
        if (k.heap.size() > keep)
            cut();
        std::make_heap(k.heap.begin(), k.heap.end(), ByKey{});
    }

    // A key that about one and a half times `keep` of the points left exceed, from a sample of spread
    // points; no cut where the heap takes most of them anyway.
    double sampledCut(std::size_t keep) {
        constexpr std::int32_t kSample = 1024;
        const auto left = static_cast<std::size_t>(m_kept.left);
        if (left <= 4 * keep || m_count < 4 * kSample)
            return -std::numeric_limits<double>::infinity();
        std::vector<double>& keys = m_storage.sample;
        keys.clear();
        for (std::int32_t i = 0; i < m_count; i += m_count / kSample)
            if (!removed(i))
                keys.push_back(residual(i) - m_kept.drift);
        const std::size_t rank = keys.size() * 3 * keep / (2 * left);
        if (rank >= keys.size())
            return -std::numeric_limits<double>::infinity();
        std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(rank), keys.end(),
                         std::greater<>());
        return keys[rank];
    }

    // The top again on this round's fit, or off the heap when its point is gone; sifted down in place.
    void refreshTop() {
        std::vector<Entry>& heap = m_kept.heap;
        const Entry top = heap.front();
        if (removed(top.index)) {
            std::pop_heap(heap.begin(), heap.end(), ByKey{});
            heap.pop_back();
            return;
        }
        const double value = residual(top.index);
        const Entry fresh{value - m_kept.drift, value, top.index, m_kept.round};
        const std::size_t size = heap.size();
        std::size_t hole = 0;
        for (;;) {
            std::size_t child = 2 * hole + 1;
            if (child >= size)
                break;
            if (child + 1 < size && heap[child].key < heap[child + 1].key)
                ++child;
            if (!(fresh.key < heap[child].key))
                break;
            heap[hole] = heap[child];
            hole = child;
        }
        heap[hole] = fresh;
    }

    void pushFresh(std::int32_t index, double value) {
        m_kept.heap.push_back({value - m_kept.drift, value, index, m_kept.round});
        std::push_heap(m_kept.heap.begin(), m_kept.heap.end(), ByKey{});
    }

    // Brings residuals of this round to the top until the top is one; takes it off the heap.
    Entry popFreshTop() {
        std::vector<Entry>& heap = m_kept.heap;
        for (;;) {
            if (heap.empty())
                fill();
            const Entry top = heap.front();
            if (top.round == m_kept.round && !removed(top.index)) {
                std::pop_heap(heap.begin(), heap.end(), ByKey{});
                heap.pop_back();
                return top;
            }
            refreshTop();
        }
    }

    // The rounds left as the plain rounds do them, on the points left packed in order. Where their sums
    // are exact in any order they are kept as points go, which saves a pass each round.
    bool plainRounds() {
        pack();
        while (m_kept.round < m_rounds)
            if (!plainRound())
                return false;
        finish();
        return true;
    }

    void pack() {
        std::vector<float>& x = m_storage.packedX;
        std::vector<float>& y = m_storage.packedY;
        std::vector<std::int32_t>& index = m_storage.packedIndex;
        x.clear();
        y.clear();
        index.clear();
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (removed(i))
                continue;
            x.push_back(m_x[i]);
            y.push_back(m_y[i]);
            index.push_back(i);
        }
        const std::int32_t left = static_cast<std::int32_t>(x.size());
        m_exactSums = SumsExactly(left, x.data()) && SumsExactly(left, y.data());
        m_sumX = 0.0;
        m_sumY = 0.0;
        for (std::size_t i = 0; m_exactSums && i < x.size(); ++i) {
            m_sumX += x[i];
            m_sumY += y[i];
        }
    }

    PointMoments packedMoments() const {
        const std::vector<float>& x = m_storage.packedX;
        const std::vector<float>& y = m_storage.packedY;
        const auto visit = [&x, &y](auto&& use) {
            for (std::size_t i = 0; i < x.size(); ++i)
                use(x[i], y[i]);
        };
        return m_exactSums ? MomentsAbout(m_sumX, m_sumY, m_kept.left, visit) : MomentsOf(m_kept.left, visit);
    }

    bool plainRound() {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        if (!OrthogonalLineFromMoments(packedMoments(), a, b, c))
            return false;
        removePacked(FirstFarthest(m_storage.packedX.data(), m_storage.packedY.data(), m_storage.packedX.size(), a,
                                   b, c, m_storage.tops));
        return true;
    }

    void removePacked(std::size_t at) {
        std::vector<float>& x = m_storage.packedX;
        std::vector<float>& y = m_storage.packedY;
        std::vector<std::int32_t>& index = m_storage.packedIndex;
        m_sumX -= x[at];
        m_sumY -= y[at];
        remove(index[at]);
        x.erase(x.begin() + static_cast<std::ptrdiff_t>(at));
        y.erase(y.begin() + static_cast<std::ptrdiff_t>(at));
        index.erase(index.begin() + static_cast<std::ptrdiff_t>(at));
        ++m_kept.round;
    }

    // The rounds the 2 * kRegisters fits have left, on their points as doubles (exact for floats), two
    // fits a register. A refit that fails, or a distance that is not a number, ends this way; each fit
    // then goes on alone as it would.
    template <std::size_t kRegisters> static void sideBySide(TrimmedFit* fits[]) {
        constexpr std::size_t kFits = 2 * kRegisters;
        TrimStorage& storage = fits[0]->m_storage;
        const std::size_t size = storage.packedX.size();
        Lanes* x[kRegisters];
        Lanes* y[kRegisters];
        for (std::size_t r = 0; r < kRegisters; ++r) {
            storage.lanesX[r].resize(size);
            storage.lanesY[r].resize(size);
            x[r] = storage.lanesX[r].data();
            y[r] = storage.lanesY[r].data();
            const TrimStorage& low = fits[2 * r]->m_storage;
            const TrimStorage& high = fits[2 * r + 1]->m_storage;
            for (std::size_t i = 0; i < size; ++i) {
                x[r][i] = Lanes{low.packedX[i], high.packedX[i]};
                y[r][i] = Lanes{low.packedY[i], high.packedY[i]};
            }
        }
        // Vector elements are read and written by value: not every compiler binds a reference to one.
        const auto lane = [](const Lanes (&values)[kRegisters], std::size_t fit) { return values[fit / 2][fit % 2]; };
        const auto setLane = [](Lanes (&values)[kRegisters], std::size_t fit, double value) {
            values[fit / 2][fit % 2] = value;
        };
        for (std::size_t left = size; fits[0]->m_kept.round < fits[0]->m_rounds; --left) {
            Lanes meanX[kRegisters];
            Lanes meanY[kRegisters];
            for (std::size_t k = 0; k < kFits; ++k) {
                // A fit whose sums round takes them in order, as the plain rounds do.
                const TrimmedFit& fit = *fits[k];
                double sumX = fit.m_sumX;
                double sumY = fit.m_sumY;
                if (!fit.m_exactSums) {
                    sumX = 0.0;
                    sumY = 0.0;
                    for (std::size_t i = 0; i < left; ++i) {
                        sumX += fit.m_storage.packedX[i];
                        sumY += fit.m_storage.packedY[i];
                    }
                }
                setLane(meanX, k, sumX / fit.m_kept.left);
                setLane(meanY, k, sumY / fit.m_kept.left);
            }
            Lanes sxx[kRegisters] = {};
            Lanes syy[kRegisters] = {};
            Lanes sxy[kRegisters] = {};
            for (std::size_t i = 0; i < left; ++i) {
#pragma GCC unroll 2
                for (std::size_t r = 0; r < kRegisters; ++r) {
                    const Lanes dx = x[r][i] - meanX[r];
                    const Lanes dy = y[r][i] - meanY[r];
                    sxx[r] += dx * dx;
                    syy[r] += dy * dy;
                    sxy[r] += dx * dy;
                }
            }
            Lanes a[kRegisters];
            Lanes b[kRegisters];
            Lanes c[kRegisters];
            for (std::size_t k = 0; k < kFits; ++k) {
                const PointMoments moments{lane(meanX, k), lane(meanY, k), lane(sxx, k), lane(syy, k), lane(sxy, k)};
                double fitA = 0.0;
                double fitB = 0.0;
                double fitC = 0.0;
                if (!OrthogonalLineFromMoments(moments, fitA, fitB, fitC))
                    return;
                setLane(a, k, fitA);
                setLane(b, k, fitB);
                setLane(c, k, fitC);
            }
            // As in FirstFarthest: the largest of each block, then in each fit the first point at the top.
            const auto distance = [&](std::size_t r, std::size_t i) {
                return Magnitude(a[r] * x[r][i] + b[r] * y[r][i] + c[r]);
            };
            std::vector<Lanes>& tops = storage.laneTops;
            tops.clear();
            for (std::size_t start = 0; start < left; start += kDistanceBlock) {
                const std::size_t end = std::min(start + kDistanceBlock, left);
                // Two of each register's tops, taken in turns, so that no one waits for the last.
                Lanes top[2][kRegisters];
#pragma GCC unroll 2
                for (std::size_t r = 0; r < kRegisters; ++r)
                    top[0][r] = top[1][r] = distance(r, start);
                std::size_t i = start + 1;
                for (; i + 2 <= end; i += 2) {
#pragma GCC unroll 2
                    for (std::size_t r = 0; r < kRegisters; ++r) {
                        top[0][r] = Larger(top[0][r], distance(r, i));
                        top[1][r] = Larger(top[1][r], distance(r, i + 1));
                    }
                }
#pragma GCC unroll 2
                for (std::size_t r = 0; r < kRegisters; ++r) {
                    if (i < end)
                        top[0][r] = Larger(top[0][r], distance(r, i));
                    tops.push_back(Larger(top[0][r], top[1][r]));
                }
            }
            std::size_t at[kFits];
            for (std::size_t k = 0; k < kFits; ++k) {
                const std::size_t r = k / 2;
                double largest = tops[r][k % 2];
                for (std::size_t block = 1; block < tops.size() / kRegisters; ++block)
                    largest = std::max(largest, tops[block * kRegisters + r][k % 2]);
                at[k] = left;
                for (std::size_t block = 0; block < tops.size() / kRegisters && at[k] == left; ++block) {
                    if (!(tops[block * kRegisters + r][k % 2] == largest))
                        continue;
                    const std::size_t end = std::min((block + 1) * kDistanceBlock, left);
                    for (std::size_t j = block * kDistanceBlock; j < end && at[k] == left; ++j)
                        if (distance(r, j)[k % 2] == largest)
                            at[k] = j;
                }
                if (at[k] == left)
                    return;
            }
            for (std::size_t k = 0; k < kFits; ++k)
                fits[k]->removePacked(at[k]);
            // In each register the points after each fit's farthest move down one: the stretch past both
            // whole, the one between only in the half of the earlier.
            for (std::size_t r = 0; r < kRegisters; ++r) {
                const std::size_t low = std::min(at[2 * r], at[2 * r + 1]);
                const std::size_t high = std::max(at[2 * r], at[2 * r + 1]);
                const LaneBits earlier = {at[2 * r] == low ? -1 : 0, at[2 * r + 1] == low ? -1 : 0};
                for (std::size_t j = low; j < high; ++j) {
                    x[r][j] = earlier ? x[r][j + 1] : x[r][j];
                    y[r][j] = earlier ? y[r][j + 1] : y[r][j];
                }
                std::copy(x[r] + high + 1, x[r] + left, x[r] + high);
                std::copy(y[r] + high + 1, y[r] + left, y[r] + high);
            }
        }
    }

    // The kept points first in order, then the tail slots as the shifting left them.
    void finish() {
        std::vector<float>& tailX = m_storage.tailX;
        std::vector<float>& tailY = m_storage.tailY;
        tailX.clear();
        tailY.clear();
        for (const std::int32_t index : m_tail) {
            tailX.push_back(m_x[index]);
            tailY.push_back(m_y[index]);
        }
        std::int32_t write = 0;
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (removed(i))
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
    float* m_x;
    float* m_y;
    double m_originX = 0.0;
    double m_originY = 0.0;
    TrimStorage& m_storage;
    std::vector<char>& m_removed;
    std::vector<std::int32_t>& m_tail;
    double m_reachX = 0.0;
    double m_reachY = 0.0;
    double m_absX = 0.0;
    double m_absY = 0.0;
    double m_sumAbs = 0.0;
    std::int32_t m_rounds = 0;
    Kept& m_kept;
    // The plain rounds' centroid sums, where they are exact.
    bool m_exactSums = false;
    double m_sumX = 0.0;
    double m_sumY = 0.0;
};

// One trimmed fit: the fit of all points, the rounds up to where they would go as plain rounds, then
// (after those) the last fit over the points kept. `storage` picks the thread's working set.
class TrimmedFitRun {
public:
    TrimmedFitRun(std::int32_t storage, std::int32_t count, TrimmedFitPoints& points)
        : m_count(count), m_rounds(count / 10), m_points(points) {
        m_points.fitted = false;
        if (!FitLineOrthogonal(count, points.x, points.y, m_a, m_b, m_c, m_meanX, m_meanY)) {
            m_stage = TrimmedFit::Stage::kFailed;
            return;
        }
        if (m_rounds == 0) {
            m_stage = TrimmedFit::Stage::kTrimmed;
            return;
        }
        thread_local TrimStorage storages[kMostFitsAtOnce];
        m_trimming.emplace(storages[storage], count, points.x, points.y);
        m_stage = m_trimming->begin(m_rounds, m_a, m_b, m_c, m_meanX, m_meanY);
    }

    TrimmedFit::Stage stage() const { return m_stage; }

    // The runs (up to four) that turned blind go on side by side, in fours or twos; any left alone.
    static void plainRounds(TrimmedFitRun* runs[], std::size_t count) {
        TrimmedFit* blind[4];
        TrimmedFitRun* blindRuns[4];
        std::size_t found = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (runs[k]->m_stage == TrimmedFit::Stage::kBlind) {
                blind[found] = &*runs[k]->m_trimming;
                blindRuns[found++] = runs[k];
            }
        }
        const std::size_t together = found >= 4 ? 4 : found >= 2 ? 2 : 0;
        bool ok[4] = {false, false, false, false};
        if (together > 0)
            TrimmedFit::plainRoundsSideBySide(blind, together, ok);
        for (std::size_t k = 0; k < found; ++k) {
            if (k >= together)
                ok[k] = blindRuns[k]->m_trimming->plainRounds();
            blindRuns[k]->m_stage = ok[k] ? TrimmedFit::Stage::kTrimmed : TrimmedFit::Stage::kFailed;
        }
    }

    void conclude() {
        if (m_stage != TrimmedFit::Stage::kTrimmed)
            return;
        if (m_rounds > 0 &&
            !FitLineOrthogonal(m_count - m_rounds, m_points.x, m_points.y, m_a, m_b, m_c, m_meanX, m_meanY))
            return;
        m_points.fitted = true;
        m_points.slope = SlopeOfNormal(m_a, m_b);
        m_points.meanX = m_meanX;
        m_points.meanY = m_meanY;
    }

private:
    std::int32_t m_count;
    std::int32_t m_rounds;
    TrimmedFitPoints& m_points;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_meanX = 0.0;
    double m_meanY = 0.0;
    std::optional<TrimmedFit> m_trimming;
    TrimmedFit::Stage m_stage = TrimmedFit::Stage::kFailed;
};

// Below this many points the plain rounds cost less than keeping a fit up to date: a pass over a
// few hundred points is cheaper than the bookkeeping that saves it.
constexpr std::int32_t kShortTrimming = 320;

// The trimming as the rounds are defined: refit, drop the first farthest point by shifting the later
// ones down, count/10 times.
void ShortTrimmedFit(std::int32_t count, TrimmedFitPoints& points) {
    points.fitted = false;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    if (!FitLineOrthogonal(count, points.x, points.y, a, b, c, meanX, meanY))
        return;
    float* x = points.x;
    float* y = points.y;
    for (std::int32_t left = count; left > count - count / 10; --left) {
        std::int32_t farthest = 0;
        double largest = std::fabs(a * x[0] + b * y[0] + c);
        for (std::int32_t i = 1; i < left; ++i) {
            const double distance = std::fabs(a * x[i] + b * y[i] + c);
            if (distance > largest) {
                largest = distance;
                farthest = i;
            }
        }
        std::copy(x + farthest + 1, x + left, x + farthest);
        std::copy(y + farthest + 1, y + left, y + farthest);
        if (!FitLineOrthogonal(left - 1, x, y, a, b, c, meanX, meanY))
            return;
    }
    points.fitted = true;
    points.slope = SlopeOfNormal(a, b);
    points.meanX = meanX;
    points.meanY = meanY;
}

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
    TrimmedFitPoints points{x, y};
    FitLinesSlopeTrimmed(count, &points, 1);
    if (!points.fitted)
        return false;
    slope = points.slope;
    meanX = points.meanX;
    meanY = points.meanY;
    return true;
}

void FitLinesSlopeTrimmed(std::int32_t count, TrimmedFitPoints* fits, std::int32_t fitCount) {
    if (count < kShortTrimming) {
        for (std::int32_t k = 0; k < fitCount; ++k)
            ShortTrimmedFit(count, fits[k]);
        return;
    }
    for (std::int32_t from = 0; from < fitCount; from += kMostFitsAtOnce) {
        std::optional<TrimmedFitRun> runs[kMostFitsAtOnce];
        TrimmedFitRun* started[kMostFitsAtOnce];
        const std::size_t size = static_cast<std::size_t>(std::min(fitCount - from, kMostFitsAtOnce));
        for (std::size_t k = 0; k < size; ++k)
            started[k] = &runs[k].emplace(static_cast<std::int32_t>(k), count, fits[from + static_cast<std::int32_t>(k)]);
        TrimmedFitRun::plainRounds(started, size);
        for (std::size_t k = 0; k < size; ++k)
            started[k]->conclude();
    }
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
