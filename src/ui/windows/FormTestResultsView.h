#pragma once

#include "KvCoefficient.h"
#include "KvRun.h"
#include "Timer.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <vector>

class KvTest;

// The results of one run of the current test, one row per data-step coefficient in the step's order:
// label left, value and unit right, coloured by the tolerance verdict. While the test runs it shows the
// newest run under "LastRunResults"; once results are available (the test stands and has runs) the run
// selected in the run list. A tap on a row opens that coefficient's definition editor; a long press picks
// the row up and dragging it reorders the data step. Rows are laid out afresh at every paint and every hit
// test, from one layout, so a tap hits the row drawn under it. GUI thread only.
class FormTestResultsView : public ZendalLayoutWindow {
public:
    // The geometry of a row of one display size at a view scale.
    struct RowMetrics {
        int nameWidth = 0;
        int largeFont = 0;
        int smallFont = 0;
    };
    // One laid-out row: the data-step index, its top and height; separators are never hit.
    struct Row {
        std::int32_t index = -1;
        int top = 0;
        int height = 0;
        int displaySize = 64;
        bool separator = false;
    };

    FormTestResultsView(int x, int y, int width, int height, int lowestScrollOffset);
    ~FormTestResultsView() override;

    // ---- Geometry ----
    // k = min(1, width / 600) x 0.6 + 0.4.
    static double scaleForWidth(int width);
    static RowMetrics rowMetrics(std::int32_t displaySize, double scale);
    // The shown run's rows of the data step (rows hidden from the results take no place); empty without a
    // test, a run or a data step. Live rows start below the 30-pixel header.
    std::vector<Row> layoutRows() const;
    // The data-step index of the row under the point; -1 for none, a separator, no selected run or no
    // data step.
    std::int32_t rowAtPoint(int x, int y) const;
    std::int32_t pickedRow() const { return m_pickedRow; }
    int lowestScrollOffset() const { return m_lowestScrollOffset; }

    // ---- Slots ----
    void animate() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // Always clipped to the view, whether it scrolls or not, and always restored.
    void beginClip(DeviceContext dc) override;
    void endClip(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    // "ResetScrollOfs" (code 300) zeroes both offsets and answers not handled, so others see it too.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    // While a test is current.
    bool scrollsContent() const override;

    // ---- What the view shows ----
    // The test stands and has runs: the run list's selection is shown, not the live run.
    static bool resultsAvailable(const KvTest& test);
    // The run shown: the selected one once results are available, else the newest run; empty when none,
    // or for a collapsed run.
    static KvRunPtr shownRun(const KvTest& test);

private:
    // The run's coefficient of the data-step coefficient's name, else the step's own.
    static KvCoefficientPtr rowSource(const KvRunPtr& run, const KvCoefficientPtr& coefficient);
    std::vector<KvCoefficientPtr>* coefficients() const;
    void paintRow(NimbralOSDeviceContext& dc, const Row& row, const KvCoefficientPtr& coefficient,
                  const KvCoefficientPtr& source, NimbralOSColor baseColour, double scale);
    // The row's label and its value with the unit; signKind is the load kind whose sign is drawn, else 0.
    void drawValueRightOfLabel(NimbralOSDeviceContext& dc, int y, NimbralOSColor colour,
                               const std::wstring& label, const std::wstring& text, int signKind,
                               const RowMetrics& metrics);
    // A tap on the row under the release point; true when an editor was asked for.
    bool tapAt(int x, int y);

    int m_lowestScrollOffset = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_pointerX = 0;
    int m_pointerY = 0;
    std::int32_t m_pickedRow = -1;
    Vantrel::CommonData::Timer m_longPressTimer;
};
