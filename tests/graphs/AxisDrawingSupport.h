#pragma once

#include "CoordinateMapping.h"
#include "DefaultDisplayFormatSource.h"
#include "DeviceContext.h"
#include "DeviceContextWin32GDIPlus.h"
#include "GraphAnnotationSettings.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"

#include <string>
#include <vector>

// Keeps the lines, texts and bars the axes and the frame draw, in pixels; every character is
// m_charWidth pixels wide in a style's font, m_plainCharWidth in the device's current font.
class AxisDevice : public Vantrel::OSIndependence::XP2::DeviceContext {
public:
    struct Call {
        std::string op;
        Rect rect;
        Point from;
        Point to;
        Colour colour{};
        std::wstring text;
        int alignment = -1;
        int kind = 0;
        bool mark = false;
        // The resource of the sign mark drawn before the text; 0 for none.
        int markResource = 0;
        // The mark of a "-" or "+" the text gave up.
        bool pushMark() const {
            using Device = Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus;
            return markResource == Device::kSignIcon || markResource == Device::kSignBitmap;
        }
    };

    // Labels are measured in their style; the device's plain font is narrower.
    int textWidth(Style, std::wstring text) override { return static_cast<int>(text.size()) * m_charWidth; }
    int textWidthCurrentFont(std::wstring, int count) override { return count * m_plainCharWidth; }
    void drawLine(Point from, Point to, Colour colour, int) override {
        Call& call = add("line", colour, {});
        call.from = from;
        call.to = to;
    }
    void drawAlignedText(int alignment, Rect rect, std::wstring text, Colour colour, bool, Style) override {
        add("text", colour, rect, std::move(text)).alignment = alignment;
    }
    // A value text is kept as the program's device shows it: its sign drawn as a mark, or left out.
    void drawValueText(Rect rect, int alignment, std::wstring text, Colour colour, bool, Style, int kind,
                       bool mark) override {
        addValue("value", rect, alignment, std::move(text), colour, kind, mark, false);
    }
    void drawValueTextWithBitmap(Rect rect, int alignment, std::wstring text, Colour colour, bool, Style,
                                 int kind, bool mark) override {
        addValue("printValue", rect, alignment, std::move(text), colour, kind, mark, true);
    }
    void drawTextCentred(Rect rect, std::wstring text, Colour colour, bool, Style) override {
        add("centred", colour, rect, std::move(text));
    }
    void drawTextLeft(Rect rect, std::wstring text, Colour colour, bool, Style) override {
        add("turned", colour, rect, std::move(text));
    }
    void fillRoundedRectangle(Rect rect, int, Colour colour) override { add("bar", colour, rect); }

    std::vector<Call> of(const std::string& op) const {
        std::vector<Call> found;
        for (const Call& call : m_calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }
    // The labels in the order drawn: plain texts and value texts alike.
    std::vector<Call> labels() const {
        std::vector<Call> found;
        for (const Call& call : m_calls)
            if (call.op == "text" || call.op == "value" || call.op == "printValue")
                found.push_back(call);
        return found;
    }
    // The texts of the label operations, in order.
    std::vector<std::wstring> texts(const std::string& op) const {
        std::vector<std::wstring> found;
        for (const Call& call : of(op))
            found.push_back(call.text);
        return found;
    }

    std::vector<Call> m_calls;
    int m_charWidth = 1;
    int m_plainCharWidth = 1;

private:
    void addValue(std::string op, Rect rect, int alignment, std::wstring text, Colour colour, int kind,
                  bool mark, bool bitmap) {
        using Shown = Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus;
        Shown::ShownValue shown = Shown::ShownValueText(std::move(text), kind, mark, bitmap);
        Call& call = add(std::move(op), colour, rect, std::move(shown.text));
        call.alignment = alignment;
        call.kind = kind;
        call.mark = mark;
        call.markResource = shown.mark;
    }
    Call& add(std::string op, Colour colour, Rect rect, std::wstring text = {}) {
        Call& call = m_calls.emplace_back();
        call.op = std::move(op);
        call.colour = colour;
        call.rect = rect;
        call.text = std::move(text);
        return call;
    }
};

// Remembers the style words the axes ask for; the styles themselves are empty.
class StyleRecordingOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring&, int size, int flags) override {
        m_sizes.push_back(size);
        m_flags.push_back(flags);
        return {};
    }
    std::vector<int> m_sizes;
    std::vector<int> m_flags;
};

// A data folder for the INI file, the built-in display formats, a main object and a current test that is
// not running.
class AxisDrawingTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        ForgetGraphAnnotationSettings();
        gKvTestPtr = KvTestPtr(new KvTest);
    }
    void TearDown() override {
        gKvTestPtr.reset();
        ForgetGraphAnnotationSettings();
        TempDataFolder::TearDown();
    }

    // The world rectangle laid on the device rectangle, its bounds the data box.
    static Vantrel::Transforms::CoordinateMapping Mapping(const Vantrel::Geometry::Rectangle2& world,
                                                          const Vantrel::Geometry::Rectangle2& device,
                                                          const Vantrel::Geometry::Rectangle2& bounds) {
        Vantrel::Transforms::CoordinateMapping mapping = Vantrel::Transforms::MappingOnto(world, device);
        mapping.m_bounds = Vantrel::Geometry::RectangularPrism({bounds.m_x, bounds.m_y, 0.0}, bounds.m_width,
                                                               bounds.m_height, 0.0);
        return mapping;
    }
    static Vantrel::Transforms::CoordinateMapping Mapping(const Vantrel::Geometry::Rectangle2& world,
                                                          const Vantrel::Geometry::Rectangle2& device) {
        return Mapping(world, device, world);
    }

    DefaultDisplayFormatSource m_formats;
    SmartCountedPtr<StyleRecordingOSMain> m_osMain{new StyleRecordingOSMain};

private:
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useFormats{&m_formats};
};
