/*
 * Reads a load curve from text and answers load and slope at a distance. parse() admits only
 * strictly increasing distances, and the lookups build on that order: loadAt and slopeAt first
 * deal with the ends, then segmentAt bisects for the segment to use.
 */
#include "LoadProfile.h"

#include "DemoStageLog.h"
#include "ProfileTextReader.h"

LoadProfile::ParseResult LoadProfile::parse(std::string_view text) {
    ProfileTextReader::Table table = ProfileTextReader::readTable(text, 2, kMaxPairs);
    ParseResult result;
    if (!table.m_error.empty()) {
        result.m_error = table.m_error;
        return result;
    }
    for (std::size_t index = 0; index + 1 < table.m_values.size(); index += 2)
        result.m_pairs.push_back({table.m_values[index], table.m_values[index + 1]});
    // Equal distances would divide by zero in the interpolation and unsorted ones defeat the bisection.
    for (std::size_t index = 1; index < result.m_pairs.size(); ++index) {
        // For distances 0, 5, 5 the third pair fails and is reported as pair 3. A NaN next to
        // another pair is refused too, since the comparison is then false.
        if (result.m_pairs[index].m_distance > result.m_pairs[index - 1].m_distance)
            continue;
        result.m_error =
            "the distance of pair " + std::to_string(index + 1) + " does not exceed the one before it";
        // A refused text leaves no pairs, so the result holds either pairs or an error.
        result.m_pairs.clear();
        return result;
    }
    return result;
}

LoadProfile LoadProfile::readFile(const std::filesystem::path& file, DemoStageLog& log) {
    const std::optional<std::string> text = ProfileTextReader::readFile(file);
    if (!text)
        return {};
    ParseResult result = parse(*text);
    if (!result.m_error.empty()) {
        log.write(std::string(kFileName) + " refused, running without a load profile: " + result.m_error +
                  "\n");
        return {};
    }
    return LoadProfile(std::move(result.m_pairs));
}

// Needs at least one pair, or size() - 1 wraps round. For distances 0, 10, 20, 30 and distance 12,
// low moves to 1, then high to 2, and the answer is 1. With two or more pairs the result is never
// the last index, so callers may read index + 1.
std::size_t LoadProfile::segmentAt(float distance) const {
    std::size_t low = 0;
    std::size_t high = m_pairs.size() - 1;
    while (high - low >= 2) {
        const std::size_t middle = (low + high) / 2;
        if (m_pairs[middle].m_distance == distance)
            return middle;
        if (m_pairs[middle].m_distance > distance)
            high = middle;
        else
            low = middle;
    }
    return low;
}

float LoadProfile::loadAt(float distance) const {
    const Pair& first = m_pairs.front();
    const Pair& last = m_pairs.back();
    // Written so that a NaN distance takes the first load rather than poisoning the interpolation.
    if (!(distance >= first.m_distance))
        return first.m_load;
    // A profile of one pair always returns by here, so the interpolation has two pairs to work
    // with.
    if (distance >= last.m_distance)
        return last.m_load;
    const std::size_t index = segmentAt(distance);
    const Pair& from = m_pairs[index];
    const Pair& to = m_pairs[index + 1];
    // In double, so distances far apart cannot overflow to inf / inf.
    const double t = (static_cast<double>(distance) - from.m_distance) /
                     (static_cast<double>(to.m_distance) - from.m_distance);
    // Between (0, 0) and (10, 50), distance 4 gives t = 0.4 and a load of 20.
    return static_cast<float>((1 - t) * from.m_load + t * to.m_load);
}

double LoadProfile::slopeAt(float distance, int direction) const {
    if (m_pairs.size() < 2)
        return 0;
    const float first = m_pairs.front().m_distance;
    const float last = m_pairs.back().m_distance;
    // Each end counts as inside only for motion into the table: at the last distance moving down
    // has a slope and moving up has none. A NaN distance is never inside.
    const bool inside =
        direction == 1 ? distance > first && distance <= last : distance >= first && distance < last;
    if (!inside)
        return 0;
    std::size_t index = segmentAt(distance);
    // Moving down from a pair's own distance enters the segment below it.
    if (direction == 1 && index > 0 && m_pairs[index].m_distance == distance)
        --index;
    // With (0, 0), (10, 50), (20, 150), distance 10 gives slope 10 going up and 5 going down.
    const Pair& from = m_pairs[index];
    const Pair& to = m_pairs[index + 1];
    return (static_cast<double>(to.m_load) - from.m_load) /
           (static_cast<double>(to.m_distance) - from.m_distance);
}
