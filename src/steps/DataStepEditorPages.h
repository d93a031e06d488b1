#pragma once

#include "KvCoefficient.h"
#include "KvTestStep.h"
#include "NimbralOSColor.h"

#include <cstdint>
#include <functional>
#include <source_location>

class KvDataStep;

// The windows of the data step's open row that the builder and the main screen above this folder make:
// the definition editor of one result, and the scrolling holder with the page that lists the results
// (the page takes the step's scroll position when made and gives its own back when it goes). Each owner
// above fills its own maker at start-up (`slots`); a window without its maker is a plain window at the
// same place. GUI thread only.
class DataStepEditorPages {
public:
    using Page = KvTestStep::Page;

    DataStepEditorPages() = default;
    DataStepEditorPages(const DataStepEditorPages&) = delete;
    DataStepEditorPages& operator=(const DataStepEditorPages&) = delete;
    virtual ~DataStepEditorPages();

    // The makers the screens above fill, one slot each; an empty slot keeps the plain window.
    struct Slots {
        std::function<Page(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           KvDataStep& step, const KvCoefficientPtr& coefficient)>
            coefficientDefinitionView;
        std::function<Page(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           NimbralOSColor background, NimbralOSColor second)>
            dataStepHolder;
        std::function<Page(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t remainingHeight, KvDataStep& step)>
            dataStepPage;
    };
    static Slots& slots();

    virtual Page makeCoefficientDefinitionView(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height, KvDataStep& step,
                                               const KvCoefficientPtr& coefficient);
    virtual Page makeDataStepHolder(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                    NimbralOSColor background, NimbralOSColor second);
    virtual Page makeDataStepPage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  std::int32_t remainingHeight, KvDataStep& step);

    // The installed pages (a test double first, ZendalInstanceSeam), else the ones of the slots.
    static DataStepEditorPages& current();
    // Null goes back to the slots. They must outlive their use.
    static void install(DataStepEditorPages* pages,
                        std::source_location where = std::source_location::current());
};
