#pragma once

#include "Point2.h"

#include <cstdint>
#include <source_location>
#include <vector>

// The curve of the current test's selected run in one graph kind, as the placement grid of annotation
// boxes reads it: the run's samples built into a series with the test's load direction and the run's
// shape parameters. The test engine's side installs the real one; until then there is no selected run.
// GUI thread only.
class SelectedRunSeries {
public:
    virtual ~SelectedRunSeries() = default;

    // False, with the points left alone, when there is no selected run with samples or its series
    // cannot be built.
    virtual bool points(std::int32_t graphKind, std::vector<Vantrel::Geometry::Point2>& points) const;

    // A test double first, else the installed one, else the one without a run.
    static const SelectedRunSeries& instance();
    // Null goes back to the one without a run. It must outlive its use.
    static void install(const SelectedRunSeries* series,
                        std::source_location where = std::source_location::current());
};
