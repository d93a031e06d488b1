#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class DemoStageLog;

// The table of "fullprofile.txt": up to kMaxTriples triples, read and kept; nothing uses them yet.
class FullProfile {
public:
    static constexpr int kMaxTriples = 10000;
    static constexpr const char* kFileName = "fullprofile.txt";

    struct Triple {
        float m_first;
        float m_second;
        float m_third;
    };

    struct ParseResult {
        std::vector<Triple> m_triples;
        std::string m_error; // empty when the text was good
    };

    FullProfile() = default;
    explicit FullProfile(std::vector<Triple> triples) : m_triples(std::move(triples)) {}

    static ParseResult parse(std::string_view text);

    // The table of `file`; empty when the file is missing, and empty with a log line when it is bad.
    static FullProfile readFile(const std::filesystem::path& file, DemoStageLog& log);

    bool empty() const { return m_triples.empty(); }
    std::size_t size() const { return m_triples.size(); }
    const std::vector<Triple>& triples() const { return m_triples; }

private:
    std::vector<Triple> m_triples;
};
