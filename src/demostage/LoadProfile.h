#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class DemoStageLog;

// A measured load-versus-distance curve that replaces the straight-line load model: pairs in strictly
// increasing order of distance, interpolated linearly and held flat beyond both ends.
class LoadProfile {
public:
    static constexpr int kMaxPairs = 10000;
    static constexpr const char* kFileName = "loadprofile.txt";

    struct Pair {
        float m_distance;
        float m_load;
    };

    struct ParseResult {
        std::vector<Pair> m_pairs;
        std::string m_error; // empty when the text was good
    };

    LoadProfile() = default;
    explicit LoadProfile(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    // The text of a profile file, checked: a bad count, a bad number, too few numbers, more than
    // kMaxPairs pairs or distances that are not strictly increasing make it an error.
    static ParseResult parse(std::string_view text);

    // The profile of `file`; empty when the file is missing, and empty with a log line when it is bad.
    static LoadProfile readFile(const std::filesystem::path& file, DemoStageLog& log);

    bool empty() const { return m_pairs.empty(); }
    std::size_t size() const { return m_pairs.size(); }
    const std::vector<Pair>& pairs() const { return m_pairs; }

    // The load at `distance`; needs at least one pair.
    float loadAt(float distance) const;

    // N/mm of the segment the stage moves into from `distance`, up (direction 0) or down (1); 0 beyond
    // the ends, where the profile is flat.
    double slopeAt(float distance, int direction) const;

private:
    // The segment i with x_i <= distance < x_(i+1), for a distance inside the table.
    std::size_t segmentAt(float distance) const;

    std::vector<Pair> m_pairs;
};
