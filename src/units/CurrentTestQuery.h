#pragma once

#include <source_location>

// What the distance editor asks of the test engine above this folder: whether the current test is in
// height mode. The engine installs its implementation at start-up; until then there is no current test,
// which counts as not in height mode. GUI thread only.
class CurrentTestQuery {
public:
    CurrentTestQuery() = default;
    CurrentTestQuery(const CurrentTestQuery&) = delete;
    CurrentTestQuery& operator=(const CurrentTestQuery&) = delete;
    virtual ~CurrentTestQuery();

    virtual bool isCurrentTestInHeightMode() const;

    // The installed query (a test double first, ZendalInstanceSeam), else the built-in one.
    static const CurrentTestQuery& current();
    // Installs the engine's query; null goes back to the built-in one. It must outlive its use.
    static void install(const CurrentTestQuery* query,
                        std::source_location where = std::source_location::current());
};
