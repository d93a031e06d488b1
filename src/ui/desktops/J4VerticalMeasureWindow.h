#pragma once

#include "QuorbitDimension.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitForm.h"
#include "Rectangle2.h"

#include <cstdint>
#include <vector>

// The vertical desktop's live readout: one row per measuring channel (load, distance or height, then
// the extensometer or the mass) with a square label button, the value in large digits and its unit;
// above the rows the current step's load and distance targets, or a red limit warning while a limit
// switch input reads 0; a load bar at the left edge; below the rows the speed line or the gauge of a
// raw-data export. Everything is laid out from the width at every paint. Touching a row's square zeroes
// that channel; during a test, touching the extensometer or mass row stops the motion or aborts the
// test. The stop while a limit switch is active is the frame's, not the paint's (a paused or hidden
// readout still stops the test), so the paint only draws the warning. GUI thread only.
class J4VerticalMeasureWindow
    : public QuorbitForm<SmartCountedPtr<QuorbitDimension>, QuorbitDimensionManager, QuorbitDimension> {
public:
    J4VerticalMeasureWindow() = default;
    J4VerticalMeasureWindow(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}
    ~J4VerticalMeasureWindow() override;

    // The manager's prompt emptied, a redraw requested, a white background and no pressed row.
    void build() override;
    // A left press inside the window; moves and left releases only while it holds the mouse.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // Presses stop the motion (or, during a test, abort it from the extensometer or mass row); a
    // release on a row while no test runs zeroes that channel. Always consumed.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    // The children's answer when they handled it (6202), else 6200.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new J4VerticalMeasureWindow); }

    // The record page's keys; the readout does not show records.
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"CurrentPosition"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelDimension"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"ChannelName"); }

    // The whole readout; a missing channel, colour or main object throws BaseException.
    void drawReadout(NimbralOSDeviceContext& dc);

    // The rows drawn at the last paint (x, y, width, height), in row order.
    const std::vector<Vantrel::Geometry::Rectangle2>& hitRectangles() const { return m_hitRectangles; }
    std::int32_t pressedRow() const { return m_pressedRow; }

private:
    struct Layout;
    int hitRow(int x, int y) const;
    void pressRow(int row);
    void releaseOnRow(int row);
    void drawTargetTags(NimbralOSDeviceContext& dc, const Layout& layout);
    void drawLimitWarning(NimbralOSDeviceContext& dc, const Layout& layout, std::int32_t io);
    void drawRows(NimbralOSDeviceContext& dc, const Layout& layout, double gaugeLength);
    void drawLoadBar(NimbralOSDeviceContext& dc, const Layout& layout);
    void drawSpeedOrExport(NimbralOSDeviceContext& dc, const Layout& layout);

    std::vector<Vantrel::Geometry::Rectangle2> m_hitRectangles;
    std::int32_t m_pressedRow = -1;
};

// The colour of the load bar at a share of the load cell's capacity: green, yellow from 0.66, red from
// 0.9.
NimbralOSColor LoadBarColour(double share);
// |raw load| over the selected load cell's capacity (125 N until one is chosen), at most 1.
double LoadBarShare(double rawLoad);
