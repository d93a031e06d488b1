#pragma once

#include "Rectangle2.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"

#include <cstdint>
#include <string>

namespace Vantrel::GraphicalObjects {
class DrawingContext;
class PaintOptions;
} // namespace Vantrel::GraphicalObjects
namespace Vantrel::Transforms {
class CoordinateMapping;
}
struct GraphPrintLayout;
class NimbralOSTextStyle;

// The label text one step shorter: an exponent part (from the first "e") is set aside, the last
// character of the rest dropped, then a trailing "." or "," as well, and the exponent put back. An
// empty text stays empty.
std::wstring ShortenNumberText(const std::wstring& text);

// One axis of a graph window: the common data range of the plots, the quantity kind and sign its labels
// are written with, and its title. Positions are world coordinates of the drawing mapping (the data box
// laid on the plot area); fixed distances are pixels turned into world lengths through that mapping
// (px below). The label values follow a second mapping, the view, whose world rectangle is the visible
// part of the data: ticks stay put while their labels follow the zoom. The base answers 0 for every
// position; the horizontal and the vertical axis lay themselves out. Owned by the plot collection; GUI
// thread only.
class GraphAxis {
public:
    using Context = Vantrel::GraphicalObjects::DrawingContext;
    using Options = Vantrel::GraphicalObjects::PaintOptions;
    using Mapping = Vantrel::Transforms::CoordinateMapping;
    using Rect = Vantrel::Geometry::Rectangle2;

    static constexpr std::int32_t kTickCount = 10;

    GraphAxis(std::int32_t axisIndex, const Vector3D& cornerA, const Vector3D& cornerB);
    GraphAxis(const GraphAxis&) = delete;
    GraphAxis& operator=(const GraphAxis&) = delete;
    virtual ~GraphAxis();

    // ---- Drawing ----
    // Line, ticks, fitted labels (or three wide ones), and for a current test that is not running the
    // title and, while zoomed along the axis, the zoom bar. No operating-system main object throws
    // BaseException "operator->() NULL PTR".
    virtual void draw(Context& context, const Options& options, Mapping& view);
    // Print pass one: the line and the ticks.
    virtual void drawLinesScaled(Context& context, const Options& options, Mapping& mapping);
    // Print pass two: labels and title moved for the page and stretched by the print scale.
    virtual void drawTextsScaled(Context& context, const Options& options, Mapping& mapping,
                                 const GraphPrintLayout& layout);

    // ---- Settings ----
    virtual void setCorners(const Vector3D& cornerA, const Vector3D& cornerB);
    virtual void setTitle(const std::wstring& title) { m_title = title; }
    // Also the style word of the title's text style: 2 turns it by 90 degrees.
    virtual std::int32_t orientation() const { return 0; }
    virtual void setQuantityKind(std::int32_t kind) { m_quantityKind = kind; }
    virtual void setSign(double sign) { m_sign = sign; }
    virtual double xMin() const { return m_xMin; }
    virtual void setXMin(double value) { m_xMin = value; }
    virtual double yMin() const { return m_yMin; }
    virtual void setYMin(double value) { m_yMin = value; }
    virtual double xMax() const { return m_xMax; }
    virtual void setXMax(double value) { m_xMax = value; }
    virtual double yMax() const { return m_yMax; }
    virtual void setYMax(double value) { m_yMax = value; }

    // ---- Geometry, in world units of the drawing mapping m ----
    virtual double origin() const { return 0.0; }
    virtual double lineX0(Mapping&) const { return 0.0; }
    virtual double lineX1(Mapping&) const { return 0.0; }
    virtual double lineY0(Mapping&) const { return 0.0; }
    virtual double lineY1(Mapping&) const { return 0.0; }
    // Tick i runs from -1 (the lower end of the axis) to kTickCount - 1 (the upper end).
    virtual double tickX0(std::int32_t, Mapping&) { return 0.0; }
    virtual double tickX1(std::int32_t, Mapping&) { return 0.0; }
    virtual double tickY0(std::int32_t, Mapping&) { return 0.0; }
    virtual double tickY1(std::int32_t, Mapping&) { return 0.0; }
    virtual double tickStep() { return 0.0; }
    // The label box centred on tick i.
    virtual double labelX0(std::int32_t, Mapping&) { return 0.0; }
    virtual double labelX1(std::int32_t, Mapping&) { return 0.0; }
    virtual double labelY0(std::int32_t, Mapping&) { return 0.0; }
    virtual double labelY1(std::int32_t, Mapping&) { return 0.0; }
    virtual double titleX0(Mapping&) const { return 0.0; }
    virtual double titleX1(Mapping&) const { return 0.0; }
    virtual double titleY0(Mapping&) const { return 0.0; }
    virtual double titleY1(Mapping&) const { return 0.0; }
    virtual double barX0(Mapping&, Mapping&) const { return 0.0; }
    virtual double barX1(Mapping&, Mapping&) const { return 0.0; }
    virtual double barY0(Mapping&, Mapping&) const { return 0.0; }
    virtual double barY1(Mapping&, Mapping&) const { return 0.0; }
    virtual double refreshStep() { return 0.0; }
    virtual std::int32_t tickCount() const { return kTickCount; }
    virtual bool hasZeroOffset() const { return false; }
    virtual double zeroOffset() const { return 0.0; }

    // ---- What the labels show ----
    // The decimals, in the unit shown, that tell labels one step apart and keep each within half a step
    // of its tick. Worked out once per drawing and handed to the label operations below as `needed`.
    std::int32_t stepDecimals(Mapping& view) const;
    // The unshortened text of label k (0 at the lower end of the view): in the display format, with
    // at least `needed` decimals.
    std::wstring labelText(std::int32_t k, Mapping& view, std::int32_t needed) const;
    // The label cell in whole pixels.
    std::int32_t cellWidthPixels(Mapping& mapping);
    // Shortened until it is narrower than the cell in the label's style; keeping its value, never below
    // the step's decimals nor into its whole digits (it may then stay wider than the cell). A shortening
    // that changes nothing ends the fitting: an exponent part alone never gets shorter.
    std::wstring fittedLabel(Context& context, std::int32_t k, Mapping& view, std::int32_t cellWidth,
                             const SmartCountedPtr<NimbralOSTextStyle>& style, std::int32_t needed,
                             bool keepValue = true) const;
    // Along the horizontal axis, every how many ticks a label is shown (1, 2, 5 or 10) so that no label
    // runs into the next shown one; each then takes that many cells, centred on its tick. 1 upright.
    std::int32_t labelStride(Context& context, Mapping& view, std::int32_t cellWidth,
                             const SmartCountedPtr<NimbralOSTextStyle>& style, std::int32_t needed);

    const std::wstring& title() const { return m_title; }
    std::int32_t quantityKind() const { return m_quantityKind; }
    double sign() const { return m_sign; }
    std::int32_t axisIndex() const { return m_axisIndex; }

protected:
    // The view's start and step of the labels along this axis.
    virtual double visibleStart(Mapping& view) const = 0;
    virtual double visibleStep(Mapping& view) const = 0;
    // Label alignment (0 left, 1 centred, 2 right); the three wide labels' alignments.
    virtual std::int32_t labelAlignment() const = 0;
    virtual std::int32_t wideLabelAlignment(std::int32_t which) const = 0;
    // Whether the view shows only part of the data along this axis.
    virtual bool viewIsZoomed(Mapping& view) const = 0;
    // A label or title box on the print page: moved outward by the offset (world units), its depth
    // stretched by the print scale.
    virtual Rect printBox(Rect box, double offset, double scale) const = 0;
    // The unscaled pixels the labels (title) move by on the print page.
    virtual double printOffsetPixels(bool title) const = 0;

private:
    void drawLineAndTicks(Context& context, Mapping& mapping);
    void drawTitle(Context& context, const Rect& box);
    // The label of tick i in its box; a load label with a direction mark as a signed value text.
    void drawLabel(Context& context, std::int32_t tick, const std::wstring& text, const Rect& box,
                   bool print);
    Rect labelBox(std::int32_t first, std::int32_t last, Mapping& mapping);
    // Tick i's label box widened to `stride` cells about its tick.
    Rect strideLabelBox(std::int32_t tick, std::int32_t stride, Mapping& mapping);
    // Labels -1 .. tickCount() - 1, every `stride`-th from the lower end, each in its widened box.
    void drawLabels(Context& context, Mapping& view, Mapping& mapping, std::int32_t cellWidth,
                    std::int32_t needed, bool print, double printOffset, double printScale);

    Vector3D m_cornerA;
    Vector3D m_cornerB;
    std::int32_t m_axisIndex;
    double m_xMin = 0.0;
    double m_yMin = 0.0;
    double m_xMax = 0.0;
    double m_yMax = 0.0;
    double m_sign = 1.0;
    std::int32_t m_quantityKind = 2;
    std::wstring m_title = L"?";
};

class HorizontalGraphAxis : public GraphAxis {
public:
    HorizontalGraphAxis(std::int32_t axisIndex, const Vector3D& cornerA, const Vector3D& cornerB)
        : GraphAxis(axisIndex, cornerA, cornerB) {}

    double origin() const override { return xMin(); }
    double lineX0(Mapping& m) const override;
    double lineX1(Mapping&) const override { return xMax(); }
    double lineY0(Mapping&) const override { return yMin(); }
    double lineY1(Mapping&) const override { return yMin(); }
    double tickX0(std::int32_t i, Mapping&) override { return xMin() + tickStep() * (i + 1); }
    double tickX1(std::int32_t i, Mapping&) override { return xMin() + tickStep() * (i + 1); }
    double tickY0(std::int32_t i, Mapping& m) override;
    double tickY1(std::int32_t i, Mapping& m) override;
    double tickStep() override { return (xMax() - xMin()) / tickCount(); }
    double labelX0(std::int32_t i, Mapping& m) override { return tickX0(i, m) - tickStep() / 2.0; }
    double labelX1(std::int32_t i, Mapping& m) override { return tickX0(i, m) + tickStep() / 2.0; }
    double labelY0(std::int32_t i, Mapping& m) override;
    double labelY1(std::int32_t i, Mapping& m) override;
    double titleX0(Mapping&) const override { return xMin(); }
    double titleX1(Mapping&) const override { return xMax(); }
    double titleY0(Mapping& m) const override;
    double titleY1(Mapping& m) const override;
    double barX0(Mapping& m, Mapping& view) const override;
    double barX1(Mapping& m, Mapping& view) const override;
    double barY0(Mapping& m, Mapping& view) const override;
    double barY1(Mapping& m, Mapping& view) const override;
    double refreshStep() override { return tickStep(); }

protected:
    double visibleStart(Mapping& view) const override;
    double visibleStep(Mapping& view) const override;
    std::int32_t labelAlignment() const override { return 1; }
    std::int32_t wideLabelAlignment(std::int32_t which) const override { return which; }
    double printOffsetPixels(bool title) const override { return title ? 49.0 : 24.0; }
    bool viewIsZoomed(Mapping& view) const override;
    Rect printBox(Rect box, double offset, double scale) const override;
};

class VerticalGraphAxis : public GraphAxis {
public:
    VerticalGraphAxis(std::int32_t axisIndex, const Vector3D& cornerA, const Vector3D& cornerB)
        : GraphAxis(axisIndex, cornerA, cornerB) {}

    std::int32_t orientation() const override { return 2; }
    double origin() const override { return yMin(); }
    double lineX0(Mapping&) const override { return xMin(); }
    double lineX1(Mapping&) const override { return xMin(); }
    double lineY0(Mapping& m) const override;
    double lineY1(Mapping&) const override { return yMax(); }
    double tickX0(std::int32_t i, Mapping& m) override;
    double tickX1(std::int32_t i, Mapping& m) override;
    double tickY0(std::int32_t i, Mapping&) override { return yMin() + m_zeroOffset + tickStep() * (i + 1); }
    double tickY1(std::int32_t i, Mapping&) override { return yMin() + m_zeroOffset + tickStep() * (i + 1); }
    // Recomputes the zero offset first.
    double tickStep() override;
    double labelX0(std::int32_t i, Mapping& m) override;
    double labelX1(std::int32_t i, Mapping& m) override;
    double labelY0(std::int32_t i, Mapping& m) override { return tickY0(i, m) - tickStep() / 2.0; }
    double labelY1(std::int32_t i, Mapping& m) override { return tickY0(i, m) + tickStep() / 2.0; }
    double titleX0(Mapping& m) const override;
    double titleX1(Mapping& m) const override;
    double titleY0(Mapping& m) const override { return lineY0(m); }
    double titleY1(Mapping& m) const override { return lineY1(m); }
    double barX0(Mapping& m, Mapping& view) const override;
    double barX1(Mapping& m, Mapping& view) const override;
    double barY0(Mapping& m, Mapping& view) const override;
    double barY1(Mapping& m, Mapping& view) const override;
    double refreshStep() override { return tickStep(); }
    bool hasZeroOffset() const override { return m_zeroOffset != 0.0; }
    double zeroOffset() const override { return m_zeroOffset; }
    // When the range crosses zero and reaches at most one tick interval below it, the ticks start at
    // zero: the offset is -yMin; else 0.
    void updateZeroOffset();

protected:
    double visibleStart(Mapping& view) const override;
    double visibleStep(Mapping& view) const override;
    std::int32_t labelAlignment() const override { return 2; }
    std::int32_t wideLabelAlignment(std::int32_t) const override { return 2; }
    double printOffsetPixels(bool title) const override { return title ? 46.0 : 42.0; }
    bool viewIsZoomed(Mapping& view) const override;
    Rect printBox(Rect box, double offset, double scale) const override;

private:
    double m_zeroOffset = 0.0;
};

using GraphAxisPtr = SmartCountedPtr<GraphAxis>;
using HorizontalGraphAxisPtr = SmartCountedPtr<HorizontalGraphAxis>;
using VerticalGraphAxisPtr = SmartCountedPtr<VerticalGraphAxis>;
