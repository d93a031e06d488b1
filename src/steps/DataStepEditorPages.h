#pragma once

#include "KvCoefficient.h"
#include "KvTestStep.h"
#include "NimbralOSColor.h"

#include <cstdint>

class KvDataStep;

// The windows of the data step's open row that the builder and the main screen above this folder make:
// the definition editor of one result, and the scrolling holder with the page that lists the results
// (the page takes the step's scroll position when made and gives its own back when it goes). They are
// installed at start-up; until then plain windows stand in at the same places. GUI thread only.
class DataStepEditorPages {
public:
    using Page = KvTestStep::Page;

    DataStepEditorPages() = default;
    DataStepEditorPages(const DataStepEditorPages&) = delete;
    DataStepEditorPages& operator=(const DataStepEditorPages&) = delete;
    virtual ~DataStepEditorPages();

    virtual Page makeCoefficientDefinitionView(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height, KvDataStep& step,
                                               const KvCoefficientPtr& coefficient);
    virtual Page makeDataStepHolder(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                    NimbralOSColor background, NimbralOSColor second);
    virtual Page makeDataStepPage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  std::int32_t remainingHeight, KvDataStep& step);

    // The installed pages (a test double first, ZendalInstanceSeam), else the plain windows.
    static DataStepEditorPages& current();
    // Null goes back to the plain windows. They must outlive their use.
    static void install(DataStepEditorPages* pages);
};
