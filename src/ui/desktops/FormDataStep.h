#pragma once

#include "KvCoefficient.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <string>

class KvDataStep;

// The grid of the data step's result cells in the test builder: a press and release selects a cell, a
// press on the selected cell drags it to another place in the step's order (moved at once, on the move),
// and the connect-code keys add offset fields to the selected result's scopes. Everything it works on
// lives with the data step of the current test or in DataStepPageState, so it survives the page being
// rebuilt. Without a current test or data step it takes no input, handles nothing and paints nothing.
// GUI thread only.
class FormDataStep : public ZendalLayoutWindow {
public:
    FormDataStep(int x, int y, int width, int height);
    // Keeps the vertical scroll offset in the data step for the next page.
    ~FormDataStep() override;

    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    // Code 300 only; always not handled, so the event goes on to the other windows. The children are not
    // offered it.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    // While a data step is current and no cell is dragged.
    bool scrollsContent() const override;
    // The press, drag and release of a cell, at a point in page coordinates.
    virtual void reorderCoefficient(const ZendalLayoutEvent& event);

    // ---- Cell geometry: a cell is the coefficient's cell width wide, 31 pixels a row, 28 high for hits ----
    // The first cell in list order whose hit box holds the point (shifted right by `shift`); -1 for none.
    static std::int32_t cellAt(KvDataStep& step, int x, int y, int shift);

private:
    void connectCodeKey(const std::wstring& key);
};

// The page's state that outlives the page (and is kept per data step): the drag, the field that takes
// the focus at the next rebuild, and the test's scope-editing flag with the scope value remembered when a
// scope field got the focus. A new data step starts it afresh.
struct DataStepPageState {
    std::int32_t draggedIndex = -1;
    int grabX = 0;
    int grabY = 0;
    int lastX = 0;
    int lastY = 0;
    int draggedWidth = 0;
    ZendalDataGuid focusFieldId;
    bool scopeEditing = false;
    std::int32_t rememberedScopeValue = 0;

    // The state of that step; a different step than the last one asked starts with a fresh state.
    static DataStepPageState& of(const KvDataStep& step);
};

// The clipping holder of the page: it always clips to (0, 0, width, height - 1) and restores afterwards,
// so the scrolling page never draws outside it.
class FormDataStepHolder : public ZendalLayoutWindow {
public:
    FormDataStepHolder(int x, int y, int width, int height);
    void beginClip(DeviceContext dc) override;
    void endClip(DeviceContext dc) override;
};

// The data step of the current test; null without one.
KvDataStep* CurrentDataStep();
