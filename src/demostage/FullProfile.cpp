/*
 * Reads a text table of numbers in threes and keeps it as triples, or as an empty profile when the
 * file is missing or refused.
 */
#include "FullProfile.h"

#include "DemoStageLog.h"
#include "ProfileTextReader.h"

FullProfile::ParseResult FullProfile::parse(std::string_view text) {
    const ProfileTextReader::Table table = ProfileTextReader::readTable(text, 3, kMaxTriples);
    ParseResult result;
    result.m_error = table.m_error;
    if (!result.m_error.empty())
        return result;
    // Adding 2 to the index, rather than subtracting it from the unsigned size, keeps an empty
    // table from wrapping round. Six values give triples starting at 0 and 3.
    for (std::size_t index = 0; index + 2 < table.m_values.size(); index += 3)
        result.m_triples.push_back(
            {table.m_values[index], table.m_values[index + 1], table.m_values[index + 2]});
    return result;
}

FullProfile FullProfile::readFile(const std::filesystem::path& file, DemoStageLog& log) {
    const std::optional<std::string> text = ProfileTextReader::readFile(file);
    if (!text)
        return {};
    ParseResult result = parse(*text);
    if (!result.m_error.empty()) {
        log.write(std::string(kFileName) + " refused, running without a full profile: " + result.m_error +
                  "\n");
        return {};
    }
    return FullProfile(std::move(result.m_triples));
}
