// The registry of seams: what it reports for a seam left at its test default, one installed (with the
// function that installed it) and one whose default is the product's own.

#include "ZendalSeamRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <string>
#include <vector>

namespace {

// The two pointers stand in for seams. Null means that nothing is installed, which is the state
// the test expects to start from.
int* gHook = nullptr;
int* gRealHook = nullptr;

// The lambda reads the pointer each time the registry asks, so the answer follows gHook even when
// no install was recorded.
const ZendalSeamRegistry::Declaration kHookSeam("SeamRegistryTest.Hook", [] { return gHook != nullptr; });
const ZendalSeamRegistry::Declaration kRealHookSeam(
    "SeamRegistryTest.RealHook", [] { return gRealHook != nullptr; }, ZendalSeamRegistry::Default::Real);

// A default argument is evaluated where the function is called, so the location names the caller.
// Taking it inside the body would name InstallHook each time.
void InstallHook(int* hook, std::source_location where = std::source_location::current()) {
    gHook = hook;
    kHookSeam.recordInstall(where);
}

// Gives the install a caller with a name the test can look for.
void InstallAtStartUp(int* hook) {
    InstallHook(hook);
}

// The result points into the vector passed in, so it is good only until that vector is assigned to
// or destroyed. Null means no seam has that name.
const ZendalSeamRegistry::Seam* Find(const std::vector<ZendalSeamRegistry::Seam>& seams,
                                     const std::string& name) {
    const auto found = std::find_if(seams.begin(), seams.end(),
                                    [&](const ZendalSeamRegistry::Seam& seam) { return seam.name == name; });
    return found == seams.end() ? nullptr : &*found;
}

bool Left(const std::string& name) {
    const std::vector<std::string> left = ZendalSeamRegistry::leftAtTestDefaults();
    return std::find(left.begin(), left.end(), name) != left.end();
}

TEST(SeamRegistryTest, ASeamIsReportedUntilInstalledAndNamesItsInstaller) {
    EXPECT_TRUE(Left("SeamRegistryTest.Hook"));
    EXPECT_FALSE(Left("SeamRegistryTest.RealHook")) << "a real default is never reported";

    int hook = 0;
    InstallAtStartUp(&hook);
    EXPECT_FALSE(Left("SeamRegistryTest.Hook"));
    std::vector<ZendalSeamRegistry::Seam> seams = ZendalSeamRegistry::seams();
    const ZendalSeamRegistry::Seam* seam = Find(seams, "SeamRegistryTest.Hook");
    ASSERT_TRUE(seam);
    EXPECT_TRUE(seam->installed);
    // Searched for, not compared whole, because the compiler decides how a function's name is
    // written out.
    EXPECT_NE(seam->installer.find("InstallAtStartUp"), std::string::npos) << seam->installer;
    EXPECT_TRUE(std::is_sorted(seams.begin(), seams.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));

    // A direct write is seen too: the question asks the seam itself.
    gHook = nullptr;
    EXPECT_TRUE(Left("SeamRegistryTest.Hook"));
    // Records an installer again, so that the install of null has one to forget. That second call
    // also leaves no pointer to the local hook behind.
    InstallHook(&hook);
    InstallHook(nullptr);
    seams = ZendalSeamRegistry::seams();
    // Looked up anew, since the assignment above replaced the elements the old pointer led to.
    seam = Find(seams, "SeamRegistryTest.Hook");
    ASSERT_TRUE(seam);
    EXPECT_FALSE(seam->installed);
    EXPECT_EQ(seam->installer, "") << "an install of nothing forgets the installer";

    const ZendalSeamRegistry::Seam* real = Find(seams, "SeamRegistryTest.RealHook");
    ASSERT_TRUE(real);
    EXPECT_EQ(real->byDefault, ZendalSeamRegistry::Default::Real);
    EXPECT_FALSE(real->installed);
}

} // namespace
