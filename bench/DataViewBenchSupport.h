#pragma once

// The long run list of the run-view benchmarks (the data view, the tolerance and statistics views and
// their printing): the current test with a data step of 60 results and a few thousand runs.
#include "BenchRuntimeFolder.h"

#include "KvDataStep.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <cstdlib>
#include <string>

namespace DataViewBench {

constexpr int kColumns = 60;
constexpr int kColumnWidth = 60;
constexpr int kPageRows = 30;

// Text styles as bench/ListWindowBench makes them, and run ids without the random source.
class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(name, size, flags));
    }
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"RUN-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

inline CoefficientFieldPtr Number(const wchar_t* name, const std::wstring& value) {
    return MakeCounted<CoefficientField>(name, value, 1, ZendalDataNumber4(10), 13, 0);
}

// A result of quantity kind 13; with limits, between 100 and 900.
inline KvCoefficientPtr Result(const std::wstring& label, const std::wstring& value, bool limits = false) {
    auto coefficient = MakeCounted<KvCoefficient>();
    coefficient->setValueHolder(Number(L"CoefValue", value));
    coefficient->setLabel(label);
    if (limits) {
        coefficient->addTolerance(Number(L"lower", L"100"));
        coefficient->addTolerance(Number(L"upper", L"900"));
    }
    return coefficient;
}

inline std::wstring Label(int column) {
    return L"Result" + std::to_wstring(column);
}

// The value of a result column in a run of the long run list.
inline int Value(int run, int column) {
    return (run * 7919 + column) % 1000;
}

// The current test: a data step of 60 results, one value column each, and `runs` runs holding the 60
// results (0 to 999) with the run-record values before them; a user who may author tests. With limits,
// every result has the limits 100 and 900, so some runs pass, some warn and some fail.
class LongRunList {
public:
    explicit LongRunList(int runs, bool limits = false) {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        const SmartCountedPtr<ZendalSecurityUser> user(new ZendalSecurityUser);
        user->addField(L"cId", L"Bench", 0);
        user->addField(L"TestAuthoring", L"AccessReadWrite", 0);
        user->addField(L"UserDisplayName", L"Bench User", 0);
        m_users.setCurrentUser(user);
        gKvTestPtr = KvTestPtr(new KvTest);
        const SmartCountedPtr<KvDataStep> dataStep(new KvDataStep);
        for (int column = 0; column < kColumns; ++column) {
            dataStep->dataCoefficients()->push_back(Result(Label(column), L"0", limits));
            gKvTestPtr->dataViewColInfos().push_back(
                DataViewColInfo::make(1, Label(column), true, true, kColumnWidth, false, 1, 0, -1));
        }
        gKvTestPtr->steps().push_back(dataStep);
        for (int i = 0; i < runs; ++i) {
            const KvRunPtr run = MakeCounted<KvRun>();
            for (const wchar_t* record : {L"Batch", L"User", L"Outcome", L"Date", L"Time"})
                run->coefficients().push_back(Result(record, L"x"));
            for (int column = 0; column < kColumns; ++column)
                run->coefficients().push_back(
                    Result(Label(column), std::to_wstring(Value(i, column)), limits));
            gKvTestPtr->runs().push_back(run);
        }
        gKvTestPtr->rebuildShownRuns();
    }
    ~LongRunList() { gKvTestPtr.reset(); }
    LongRunList(const LongRunList&) = delete;
    LongRunList& operator=(const LongRunList&) = delete;

private:
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
};

} // namespace DataViewBench
