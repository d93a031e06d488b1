#pragma once

#include <gtest/gtest.h>

#include <string>

// A fresh data folder (VANTREL_DATA_DIR) and runtime folder (VANTREL_RUNTIME_DIR) for each test,
// removed afterwards.
class TempDataFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& dataDir() const { return m_dataDir; }
    const std::string& runtimeDir() const { return m_runtimeDir; }

    // The whole content of a file below the data folder, or "" when it cannot be read.
    std::string readDataFile(const std::string& relative) const;
    void writeDataFile(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_root;
    std::string m_dataDir;
    std::string m_runtimeDir;
};

// Makes a unique temporary folder and returns its path.
std::string MakeTempFolder(const char* prefix);
void RemoveTree(const std::string& path);
