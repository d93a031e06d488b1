#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

// Every test binary starts with private data and runtime folders, so no test touches the user's files
// even when it forgets its fixture.
int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    const std::string root = MakeTempFolder("vantrel-tests-");
    ::setenv("VANTREL_DATA_DIR", (root + "/data").c_str(), 1);
    ::setenv("VANTREL_RUNTIME_DIR", (root + "/run").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RemoveTree(root);
    return result;
}
