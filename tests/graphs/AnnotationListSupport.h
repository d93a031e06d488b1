/*
 * Gives annotation list tests a graph whose surroundings are fakes that record what they are asked
 * to do. AnnotationListTest installs a maker for each tool class, so a tool the list creates is a
 * FakeTool that the test can reach through m_made; addTool puts one on the list directly. Tests
 * arm a tool kind, send presses and then read the counters, moves, passes and posted messages.
 * Tool state, desktop host and message poster are swapped in through scoped seams, while the
 * makers and other globals are cleared by TearDown.
 */
#pragma once

#include "AnnotationTestSupport.h"
#include "GraphAnnotations.h"
#include "GraphToolState.h"
#include "KvScope.h"
#include "KvTestStep.h"
#include "StepListHost.h"
#include "ToolSetup.h"
#include "VisualTool.h"

#include <memory>
#include <string>
#include <vector>

// A visual tool as the maker seam makes it: what it was made with, the press answer the test gives it,
// and one coefficient (labelled after the tool) carrying its tool key with a start and an end scope.
class FakeTool : public VisualTool {
public:
    FakeTool(std::wstring className, VisualToolSettings settings, const std::wstring& toolKey)
        : VisualTool({}, {}, {}), m_className(std::move(className)), m_settings(std::move(settings)) {
        // Reads the member because the `settings` parameter has been moved from by now. Without a
        // tool id in the settings, the class name serves as the id.
        m_toolId = m_settings.toolId.empty() ? m_className : m_settings.toolId;
        m_toolKey = toolKey;
        auto coefficient = MakeCounted<KvCoefficient>();
        // The label derives from the key, so the tool "Made1" carries the coefficient "Made1Value"
        // and tests can tell which tool a coefficient came from.
        coefficient->setLabel(toolKey + L"Value");
        coefficient->setGroupId(toolKey);
        coefficient->setYesNo(true);
        coefficient->addScope(MakeCounted<KvScope>(L"BeginAtFixedOfs", L"1", 1, 4, 8));
        coefficient->addScope(MakeCounted<KvScope>(L"EndAtFixedOfs", L"3", 1, 4, 8));
        GraphAnnotation::addCoefficient(coefficient);
    }

    void setUpPositions() override { ++m_setUps; }
    std::wstring toolName() const override { return m_toolKey; }
    void setToolName(const std::wstring& name) override { m_toolKey = name; }
    // Calls the GraphAnnotation version directly, passing over VisualTool.
    void addCoefficient(const KvCoefficientPtr& coefficient) override {
        GraphAnnotation::addCoefficient(coefficient);
    }

    // Counts the press whatever the answer, but selects the tool only when the answer is 1. Other
    // answers are returned without touching the selection.
    std::int32_t pointerDown(Point, Point, Mapping&, const Plot&, std::int32_t) override {
        ++m_presses;
        if (m_pressAnswer == 1)
            setSelected(true);
        return m_pressAnswer;
    }
    // The move is recorded even when the tool then declines it, so m_moves shows what was offered,
    // not what was taken.
    bool pointerMove(Point point, Point, Mapping&, const Plot&, std::int32_t,
                     std::int32_t dragging) override {
        m_moves.push_back({point, dragging});
        return m_takesMoves;
    }
    std::int32_t isLockedFromEditing() const override { return m_locked; }
    void applyAlgorithmSetting() override { ++m_algorithmApplied; }
    // Each pass as its layer (the pre-pass as -1), with the graph kind it was given.
    void annotationHook(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, -1, kind}); }
    void drawPass20(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 20, kind}); }
    void drawPass30(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 30, kind}); }
    void drawPass40(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 40, kind}); }
    void drawPass10(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 10, kind}); }
    void drawPass15(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 15, kind}); }
    void drawPass0(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 0, kind}); }
    void drawPass200(Context&, std::int32_t kind) override { m_passes->push_back({m_toolKey, 200, kind}); }

    struct Pass {
        std::wstring tool;
        std::int32_t layer;
        std::int32_t graphKind;
        bool operator==(const Pass&) const = default;
    };
    std::vector<Pass> m_ownPasses;
    // Each tool records into its own list until a test points several tools at one shared vector,
    // which then shows the drawing order across tools. That vector must outlive the drawing.
    std::vector<Pass>* m_passes = &m_ownPasses;

    struct Move {
        Point point;
        std::int32_t dragging;
    };
    std::wstring m_className;
    VisualToolSettings m_settings;
    std::int32_t m_pressAnswer = 0;
    std::int32_t m_presses = 0;
    std::int32_t m_setUps = 0;
    std::int32_t m_locked = 0;
    std::int32_t m_algorithmApplied = 0;
    bool m_takesMoves = false;
    std::vector<Move> m_moves;
};

// Keeps every posted message with its first three texts.
class TextsPoster : public ApplicationMessagePoster {
public:
    struct Message {
        std::wstring id, text1, text2, text3;
    };
    // The id is kept as text so that it compares with plain strings; the number and the last two
    // texts are dropped.
    void postMessage(const ZendalDataGuid& id, int, const std::wstring& text1, const std::wstring& text2,
                     const std::wstring& text3, const std::wstring&, const std::wstring&) override {
        m_messages.push_back({id.text(), text1, text2, text3});
    }
    std::vector<Message> m_messages;
};

// Counts the desktop refreshes.
class CountingStepListHost : public StepListHost {
public:
    void refreshDesktopParts() override { ++m_refreshes; }
    int m_refreshes = 0;
};

// A step the test takes for its data step.
class FakeDataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    // Hands out the address of the member, so a test can fill m_results directly and the list sees
    // the change. The pointer is good only as long as the step lives.
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &m_results; }
    std::vector<KvCoefficientPtr> m_results;
};

// The annotation list of a current test with a data step, the graph tool state, the desktop and the
// posts kept here, and the tool classes of the graph made as fakes in the order they are made.
class AnnotationListTest : public AnnotationTest {
protected:
    // SetUp and TearDown both walk this array, so a class added here gets its maker installed and
    // removed again.
    static constexpr const wchar_t* kToolClasses[] = {
        L"MarkupTextVisualTool", L"FormulaVisualTool",   L"PointVisualTool",  L"SlopeVisualTool",
        L"PeakVisualTool",       L"ValleyVisualTool",    L"MinMaxVisualTool", L"AverageVisualTool",
        L"EnvelopeVisualTool",   L"WorkVisualTool",      L"DeltaVisualTool",  L"BreakVisualTool",
        L"MinMaxMultiRunTool",   L"AverageMultiRunTool", L"DeltaMultiRunTool"};

    // GraphAnnotations is installed before the base SetUp, and the data step is added after it,
    // when gKvTestPtr is dereferenced.
    void SetUp() override {
        GraphAnnotations::install();
        AnnotationTest::SetUp();
        gKvTestPtr->steps().push_back(KvTestStepPtr(new FakeDataStep));
        for (const wchar_t* name : kToolClasses)
            InstallVisualToolMaker(name, [this, name](const VisualToolSettings& settings) {
                // The number is taken before the tool is added to m_made and runs across all
                // classes: the first tool made is "Made1" and the second "Made2", whatever their
                // class.
                auto* const tool = new FakeTool(name, settings, L"Made" + std::to_wstring(m_made.size() + 1));
                // A plain pointer that owns nothing; the counted pointer returned below is the
                // owner. An entry dangles once the last counted pointer to its tool is gone.
                m_made.push_back(tool);
                return VisualToolPtr(tool);
            });
    }
    // The makers capture `this`, so they have to go before the fixture does. The pending anchor
    // and the installed hooks are globals too, and would carry over into the next test.
    void TearDown() override {
        for (const wchar_t* name : kToolClasses)
            InstallVisualToolMaker(name, nullptr);
        PendingAnchor.reset();
        PendingAnchorCount = 0;
        InstallCheckTestEditAllowed(nullptr);
        AnnotationTest::TearDown();
        AnnotationList::installMaker(nullptr);
        InstallPrepareAnnotationsForDrawing(nullptr);
    }

    GraphAnnotations& list() { return *GraphAnnotations::current(); }
    // A tool already on the graph, answering presses with `answer`.
    SmartCountedPtr<FakeTool> addTool(const std::wstring& key, std::int32_t answer = 0) {
        // Bypasses the makers, so the tool is not in m_made and does not advance the "Made"
        // numbers. Every such tool has the same class and tool id; only the key tells them apart.
        SmartCountedPtr<FakeTool> tool(new FakeTool(L"SlopeVisualTool", {}, key));
        tool->m_pressAnswer = answer;
        list().addAnnotation(tool);
        return tool;
    }
    // m_pressPoint and m_mapping are members of the fixture, so their state carries from one press
    // to the next within a test.
    bool press(double x, double y) {
        return list().handlePointerEvent({x, y}, m_pressPoint, m_mapping, {}, 2);
    }
    std::vector<std::wstring> postedIds() const {
        std::vector<std::wstring> ids;
        for (const auto& message : m_posts.m_messages)
            ids.push_back(message.id);
        return ids;
    }
    std::int32_t toolKind() const { return m_toolState.graphToolKind(); }
    void arm(std::int32_t kind) { m_toolState.setGraphToolKind(kind); }

    GraphToolState m_toolState;
    CountingStepListHost m_host;
    TextsPoster m_posts;
    GraphAnnotation::Point m_pressPoint{-1.0, -1.0};
    std::vector<FakeTool*> m_made;

private:
    // Declared after the objects they point to, so they are built later and destroyed earlier. The
    // fakes are thus in place before SetUp runs and until TearDown has finished.
    ZendalInstanceSeam<GraphToolState>::Scoped m_useToolState{&m_toolState};
    ZendalInstanceSeam<StepListHost>::Scoped m_useHost{&m_host};
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_usePosts{&m_posts};
};
