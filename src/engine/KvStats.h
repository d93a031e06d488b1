#pragma once

#include <cstdint>
#include <functional>
#include <string>

class KvRun;
class RunCoefficientIndex;

// The statistics of one result over the runs of the current test: how many values count, their
// extremes and range, mean, sample standard deviation and six times it. GUI thread only.
class KvStats {
public:
    // Fills the record from the current test's runs; true when at least one value was taken. With an
    // index the runs' coefficients are found through it (the same answers as
    // KvTest::findStatisticsCoefficient). With `takesPart` only the numbered runs it answers true for
    // count, whatever is selected (a printout's rows); without it the selection decides as the views show.
    using RunFilter = std::function<bool(const KvRun&)>;
    bool compute(const std::wstring& label, const RunCoefficientIndex* index = nullptr,
                 const RunFilter& takesPart = {});

    std::wstring coefficientName;
    // The value kind (textType) of the last value taken.
    std::int32_t kind = 0;
    std::int32_t count = 0;
    double maximum = 0;
    double minimum = 0;
    double range = 0;
    double mean = 0;
    double standardDeviation = 0;
    double sixSigma = 0;

private:
    void clearFigures();
};
