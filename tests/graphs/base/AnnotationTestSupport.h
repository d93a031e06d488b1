/*
 * Gives annotation tests surroundings they control: a clock moved by hand, a poster and an icon
 * source that only record, and an annotation whose gates and marker counts are plain fields. The
 * fixture installs its own services while it is constructed and removes them when it is destroyed,
 * so they are already in place when SetUp runs. SetUp and TearDown clear the state that outlives a
 * test, such as the settings, the current test object and the drag phase.
 */
#pragma once

#include "AnnotationEditingSeams.h"
#include "ApplicationMessagePoster.h"
#include "CoordinateMapping.h"
#include "DefaultDisplayFormatSource.h"
#include "GraphAnnotation.h"
#include "GraphAnnotationSettings.h"
#include "IniSettings.h"
#include "KvRun.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "RunCurveFixture.h"
#include "TempDataFolder.h"
#include "ToleranceSettings.h"
#include "ZendalInstanceSeam.h"

#include <cstdint>
#include <string>
#include <vector>

// A main object with a clock the test moves, real text styles and the icons it was asked for.
class AnnotationOSMain : public NimbralOSMain {
public:
    // Time stands still until a test adds to m_now, so a fade can be checked at an exact moment.
    std::uint32_t milliseconds() const override { return m_now; }
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
    // Answers an empty pointer, so a test learns that an icon was wanted only from its id in
    // m_icons. The two size arguments are dropped.
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int, int) override {
        m_icons.push_back(id);
        return {};
    }
    std::uint32_t m_now = 1000;
    std::vector<int> m_icons;
};

// Keeps every posted message.
class RecordingPoster : public ApplicationMessagePoster {
public:
    struct Message {
        std::wstring id;
        int code;
        std::wstring text;
    };
    // Only the id, the code and the first text are kept; the other four texts are dropped.
    void postMessage(const ZendalDataGuid& id, int code, const std::wstring& text1, const std::wstring&,
                     const std::wstring&, const std::wstring&, const std::wstring&) override {
        m_messages.push_back({id.text(), code, text1});
    }
    std::vector<Message> m_messages;
};

// An annotation with the marker counts and the gates a tool would give it.
class TestAnnotation : public GraphAnnotation {
public:
    TestAnnotation() : GraphAnnotation({}, {}, {}) {}
    std::int32_t pointMarkerCount() const override { return m_points; }
    std::int32_t rangeMarkerCount() const override { return m_ranges; }
    std::int32_t isLockedFromEditing() const override { return m_locked; }
    bool isFixed() const override { return m_fixed; }
    // Keeps the phases in the order they arrive; the first argument and the mapping are not
    // recorded.
    void positionsChanged(std::int32_t, std::int32_t phase, Mapping&) override { m_phases.push_back(phase); }
    double getScopeStartIndex() const override { return m_scopeStart; }
    // Each gate opens for exactly one graph kind, the one held in its field.
    bool showsInBodyPasses(std::int32_t graphKind) const override { return graphKind == m_bodyKind; }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return graphKind == m_markerKind; }
    bool showsInBoxPasses(std::int32_t graphKind) const override { return graphKind == m_boxKind; }
    // Stored here so that a row count set during one drawing is what the next one reads.
    std::int32_t getMarkupTextHeightRows() const override { return m_rows; }
    void setMarkupTextHeightRows(std::int32_t rows) override { m_rows = rows; }

    std::int32_t m_points = 0;
    std::int32_t m_ranges = 2;
    std::int32_t m_locked = 0;
    bool m_fixed = false;
    // The drawing tests put 0 here for a resolved start and -1 for an unresolved one.
    double m_scopeStart = -1.0;
    // With -1 the three gates stay shut for graph kinds from 0 up until a test sets one.
    std::int32_t m_bodyKind = -1;
    std::int32_t m_markerKind = -1;
    std::int32_t m_boxKind = -1;
    std::int32_t m_rows = 1;
    std::vector<std::int32_t> m_phases;
};

// A current test, a fresh data folder for the INI file, and a mapping of the world (0, 0) - (100, 100)
// onto 500 by 500 pixels: 5 pixels a unit, world y up.
class AnnotationTest : public TempDataFolder {
protected:
    // World units in one pixel of the default mapping: 100 / 500.
    static constexpr double kPixel = 0.2;

    // The base runs first so that the data folder is there before settings are read; the settings
    // are then forgotten so that values from an earlier test do not carry over.
    void SetUp() override {
        TempDataFolder::SetUp();
        ForgetGraphAnnotationSettings();
        ForgetToleranceSettings();
        // addSelectedRun appends to this object, so a new one keeps the runs of an earlier test
        // out.
        gKvTestPtr = KvTestPtr(new KvTest);
        m_mapping = WorldMapping({0.0, 0.0, 100.0, 100.0}, {0.0, 0.0, 500.0, 500.0});
    }
    // The base comes last, the mirror of SetUp. The drag phase is global, so a test that stops in
    // mid-drag would otherwise pass it on to the next.
    void TearDown() override {
        gKvTestPtr.reset();
        AnnotationDragPhase = 0;
        ForgetGraphAnnotationSettings();
        ForgetToleranceSettings();
        TempDataFolder::TearDown();
    }

    static Vantrel::Transforms::CoordinateMapping WorldMapping(const Vantrel::Geometry::Rectangle2& world,
                                                               const Vantrel::Geometry::Rectangle2& device) {
        Vantrel::Transforms::CoordinateMapping mapping = Vantrel::Transforms::MappingOnto(world, device);
        // The bounds repeat the world rectangle as a flat prism, at z 0 and without depth.
        mapping.m_bounds = Vantrel::Geometry::RectangularPrism({world.m_x, world.m_y, 0.0}, world.m_width,
                                                               world.m_height, 0.0);
        return mapping;
    }

    // A coefficient shown on the graph or not, with a plain value text.
    static KvCoefficientPtr Coefficient(const std::wstring& label, bool onGraph, const std::wstring& value = L"1.5",
                                        std::int32_t kind = 13) {
        auto coefficient = MakeCounted<KvCoefficient>();
        coefficient->setLabel(label);
        coefficient->setYesNo(onGraph);
        // The kind decides how the value is drawn: the drawing tests see kind 13 recorded as a
        // plain value and kind 1 as a signed one.
        coefficient->setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", value, 1, ZendalDataNumber4(20), kind, 0));
        return coefficient;
    }

    // A selected run of the current test along the load-distance curve (distance, load).
    void addSelectedRun(const std::vector<SampleValues>& samples) {
        auto run = MakeCounted<KvRun>();
        run->samples() = MakeSamples(samples);
        run->setSelected(1);
        gKvTestPtr->runs().push_back(run);
    }

    Vantrel::Transforms::CoordinateMapping m_mapping;
    DirectedQueries m_queries;
    FakeShapeSources m_sources;
    DefaultDisplayFormatSource m_formats;
    RecordingPoster m_poster;
    SmartCountedPtr<AnnotationOSMain> m_osMain{new AnnotationOSMain};

private:
    // These come after the objects they refer to. Members are destroyed in reverse order, so each
    // seam is released while its object still exists; moved above them, the seams would refer to
    // members not yet constructed.
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
    ZendalInstanceSeam<RunCurveSources>::Scoped m_useSources{&m_sources};
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useFormats{&m_formats};
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_usePoster{&m_poster};
};
