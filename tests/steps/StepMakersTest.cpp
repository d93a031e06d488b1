#include "StepMakers.h"

#include "DebugLogKeeper.h"
#include "ZendalOSServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
        EXPECT_EQ(step->fixedClassName(), typeName) << "the type answered without a string";
    }
}

// A step whose type only className() tells, as a step outside this folder may be.
class UnfixedStep : public KvTestStep {
public:
    explicit UnfixedStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }

private:
    std::wstring m_type;
};

// Every step kind against every stored name and the names nearest to it (one shorter, one longer, a
// different last letter), as the plain compare of className() tells them apart.
TEST(StepMakersTest, AStepIsOfTheTypesItsClassNameIs) {
    InstallStepMakers();
    std::vector<std::wstring> names{L"", L"K", L"KvTestStep"};
    for (const std::wstring& stored : StepTypeNames()) {
        names.push_back(stored);
        names.push_back(stored.substr(0, stored.size() - 1));
        names.push_back(stored + L"X");
        names.push_back(stored.substr(0, stored.size() - 1) + L"q");
    }
    std::vector<KvTestStepPtr> steps{MakeCounted<KvTestStep>(), MakeCounted<UnfixedStep>(L"KvDataStep"),
                                     MakeCounted<UnfixedStep>(L"KvData")};
    for (const StepMakerRow& row : StepMakerTable())
        steps.push_back(CreateStepByTypeName(row.typeName));
    for (const KvTestStepPtr& step : steps) {
        ASSERT_TRUE(step);
        const std::wstring className = step->className();
        for (const std::wstring& name : names) {
            EXPECT_EQ(IsStepOf(*step, name.c_str()), className == name)
                << std::string(className.begin(), className.end()) << " as "
                << std::string(name.begin(), name.end());
            std::wstring storage;
            EXPECT_EQ(StepClassOf(*step, storage) == name, className == name);
        }
    }
}

// A started step of the kinds that only log their notifies writes each logged one under its stored type,
// as the shared line builds it; a status the log leaves out writes nothing.
TEST(StepMakersTest, AStartedStepLogsItsNotifiesUnderItsStoredType) {
    InstallStepMakers();
    const wchar_t* const kinds[] = {L"KvClearRunsStep", L"KvEndTestStep", L"KvTellStep",  L"KvPauseStep",
                                    L"KvPostTestStep",  L"KvOutputStep",  L"KvElseStep",  L"KvCommentStep",
                                    L"KvAskStep",       L"KvSampleStep"};
    DebugLogKeeper log;
    ZendalOSServices& previous = ZendalOSServices::installed();
    for (const wchar_t* kind : kinds) {
        SCOPED_TRACE(std::string(kind, kind + std::wcslen(kind)));
        const KvTestStepPtr step = CreateStepByTypeName(kind);
        ASSERT_TRUE(step);
        step->m_started = true;
        log.lines.clear();
        ZendalOSServices::install(&log);
        step->handleNotify(1, 4);
        step->handleNotify(2, 4);
        step->handleNotify(5, -1);
        ZendalOSServices::install(&previous);
        EXPECT_EQ(log.lines, (std::vector<std::wstring>{std::wstring(kind) + L"::handleNotify(1, 4)\n",
                                                        std::wstring(kind) + L"::handleNotify(5, -1)\n"}));
    }
}

} // namespace
