/*
 * Stands in for a drawn graph and keeps what it is given so that tests can inspect it. Adding a
 * point widens the data range but only reports whether the point falls outside the plot range; the
 * caller then moves the plot range by resetting or extending it. The scoped maker at the end makes
 * newly requested graphs of this kind.
 */
#pragma once

#include "RunGraph.h"

#include <algorithm>
#include <vector>

// A graph that records what the run puts into it, with the plot-range rules of the real one.
class RecordingRunGraph : public RunGraph {
public:
    struct Point {
        double x;
        double y;
        std::int32_t mark;
        bool operator==(const Point&) const = default;
    };
    // An empty range is inverted, so the first point sets both ends: 5 gives min(1000000, 5) and
    // max(-1000000, 5). This holds for values between the two limits.
    static constexpr double kNoLow = 1000000.0;
    static constexpr double kNoHigh = -1000000.0;

    explicit RecordingRunGraph(std::int32_t graphKind) : m_graphKind(graphKind) {}
    std::int32_t graphKind() const override { return m_graphKind; }
    // Thinning ratios, key and colour survive a clear.
    void clear() override {
        m_points.clear();
        m_dataXMin = m_dataYMin = m_plotXMin = m_plotYMin = kNoLow;
        m_dataXMax = m_dataYMax = m_plotXMax = m_plotYMax = kNoHigh;
        ++m_clears;
    }
    bool addPoint(double x, double y, std::int32_t mark) override {
        m_points.push_back({x, y, mark});
        m_dataXMin = std::min(m_dataXMin, x);
        m_dataXMax = std::max(m_dataXMax, x);
        m_dataYMin = std::min(m_dataYMin, y);
        m_dataYMax = std::max(m_dataYMax, y);
        return x < m_plotXMin || x > m_plotXMax || y < m_plotYMin || y > m_plotYMax;
    }
    void resetPlotRange() override {
        m_plotXMin = m_dataXMin;
        m_plotXMax = m_dataXMax;
        m_plotYMin = m_dataYMin;
        m_plotYMax = m_dataYMax;
    }
    // Only widens: plot 0 to 10 with data 2 to 12 becomes 0 to 12, where a reset gives 2 to 12.
    void extendPlotRange() override {
        m_plotXMin = std::min(m_plotXMin, m_dataXMin);
        m_plotXMax = std::max(m_plotXMax, m_dataXMax);
        m_plotYMin = std::min(m_plotYMin, m_dataYMin);
        m_plotYMax = std::max(m_plotYMax, m_dataYMax);
    }
    void buildThinnedPoints(double zoomRatio) override { m_thinnedWith.push_back(zoomRatio); }
    void setRunKey(const ZendalDataGuid& key) override { m_runKey = key; }
    void setRunColour(const NimbralOSColor& colour) override { m_colour = colour; }

    std::int32_t m_graphKind;
    std::vector<Point> m_points;
    std::vector<double> m_thinnedWith;
    std::int32_t m_clears = 0;
    ZendalDataGuid m_runKey;
    NimbralOSColor m_colour{-1, -1, -1, -1, true};
    // Until the first clear() the ranges are 0 to 0, not empty, so they include zero.
    double m_dataXMin = 0, m_dataXMax = 0, m_dataYMin = 0, m_dataYMax = 0;
    double m_plotXMin = 0, m_plotXMax = 0, m_plotYMin = 0, m_plotYMax = 0;
};

// Installs a maker of recording graphs for the length of a test.
class ScopedRecordingGraphMaker {
public:
    ScopedRecordingGraphMaker() {
        InstallRunGraphMaker([](std::int32_t kind) { return RunGraphPtr(new RecordingRunGraph(kind)); });
    }
    // Removes the maker instead of restoring an earlier one, so these scopes must not be nested.
    ~ScopedRecordingGraphMaker() { InstallRunGraphMaker(nullptr); }
};
