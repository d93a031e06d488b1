#include "StepMakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(StepMakersTest, EveryRowMakesAStepOfItsOwnStoredType) {
    InstallStepMakers();
    std::set<std::wstring> seen;
    for (const StepMakerRow& row : StepMakerTable()) {
        const std::wstring typeName = row.typeName;
        SCOPED_TRACE(std::string(typeName.begin(), typeName.end()));
        EXPECT_TRUE(seen.insert(typeName).second) << "listed twice";
        const auto& stored = StepTypeNames();
        EXPECT_NE(std::find(stored.begin(), stored.end(), typeName), stored.end()) << "not a stored step type";
        const KvTestStepPtr step = CreateStepByTypeName(typeName);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->className(), typeName);
    }
}

} // namespace
