/*
 * Gives each test a unique directory under the system's temporary folder and points the two
 * environment variables at its data and run paths. SetUp does not create those two subfolders;
 * writeDataFile makes the ones it needs, and TearDown removes the whole tree.
 */
#include "TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

std::string MakeTempFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it gets the string's own buffer and
    // pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void RemoveTree(const std::string& path) {
    // With an error code remove_all reports a failure there instead of throwing out of a teardown.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TempDataFolder::SetUp() {
    m_root = MakeTempFolder("vantrel-test-");
    m_dataDir = m_root + "/data";
    m_runtimeDir = m_root + "/run";
    ::setenv("VANTREL_DATA_DIR", m_dataDir.c_str(), 1);
    ::setenv("VANTREL_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
}

void TempDataFolder::TearDown() { RemoveTree(m_root); }

std::string TempDataFolder::readDataFile(const std::string& relative) const {
    std::ifstream in(m_dataDir + "/" + relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void TempDataFolder::writeDataFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = m_dataDir + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
