/*
 * Plugs the test builder's windows and checks into the slots from which other code makes them.
 * Nothing is built here: the lambdas run later, with the size wanted at that time.
 */
#include "InstallBuilderParts.h"

#include "CoordinatorHost.h"
#include "DataStepEditorPages.h"
#include "DisplayFormatThresholdChecks.h"
#include "FormDataStep.h"
#include "FormTestTemplate.h"
#include "KvDataStep.h"

void InstallBuilderParts() {
    DataStepEditorPages::Slots& pages = DataStepEditorPages::slots();
    pages.dataStepHolder = [](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                              NimbralOSColor background, NimbralOSColor) {
        const DataStepEditorPages::Page holder(new FormDataStepHolder(x, y, width, height));
        holder->setBackgroundColour(background);
        return holder;
    };
    // The step supplies only its saved scroll offset here; the page is not given the step itself.
    pages.dataStepPage = [](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::int32_t, KvDataStep& step) {
        const DataStepEditorPages::Page page(new FormDataStep(x, y, width, height));
        // The page opens where the last one was left.
        page->setScroll(0, step.pageScrollOffset());
        return page;
    };
    CoordinatorHost::registerPart(L"FormTestTemplate", [](int width, int height) {
        return CoordinatorHost::Window(new FormTestTemplate(0, 0, width, height, L""));
    });
    // Static because install() receives its address, which must stay valid after this function
    // returns.
    static DisplayFormatThresholdChecks checks;
    DisplayFormatPageChecks::install(&checks);
}
