#include "ProductSeams.h"

#include "AnnotationEditingSeams.h"
#include "ApplicationManager.h"
#include "ApplicationRunWorkers.h"
#include "AppShellSettings.h"
#include "ArchiveFile.h"
#include "Coordinator.h"
#include "DesktopListManager.h"
#include "DesktopManager.h"
#include "EvaluateCoefficientValue.h"
#include "FrameworkAppSettings.h"
#include "FrameworkDesktopSettings.h"
#include "FrameworkLayoutSession.h"
#include "Graph.h"
#include "GraphAnnotations.h"
#include "GraphKindTables.h"
#include "GraphToolState.h"
#include "JournalUserDisplayName.h"
#include "KvTest.h"
#include "LayoutEditingHost.h"
#include "OOP3d.h"
#include "PeakValleySuperCoefficient.h"
#include "RunCurve.h"
#include "SelectedRunSeries.h"
#include "StepListHost.h"
#include "StepMakers.h"
#include "StoredDateParser.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "TestArchiveWriter.h"
#include "TestDefinitionFile.h"
#include "TestLibraryAccess.h"
#include "TestLibraryServices.h"
#include "TestManager.h"
#include "TestsSettingsManager.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"
#include "ZendalSecurityManager.h"
// The graph tools: their makers and the placement grid they mark.
#include "AnnotationPlacementGrid.h"
#include "ToolPlacementGrid.h"
#include "VisualToolClassMakers.h"

namespace {

class ApplicationThemeReader : public FrameworkAppSettings {
public:
    std::wstring applicationTheme() const override {
        return ApplicationManager::isThemeFlat() ? kThemeFlat : L"ThemeRaised";
    }
};

class DesktopRecordReader : public FrameworkDesktopSettings {
public:
    std::wstring showTitleBar() const override {
        return DesktopManager::instance().desktop()->fieldText(L"ShowTitleBar");
    }
};

class SessionReader : public FrameworkLayoutSession {
public:
    ZendalDataGuid loggedInUserKey() const override {
        const ZendalSecurityManager::UserPtr& user = ZendalSecurityManager::instance().currentUser();
        return user.get() ? user->recordKey() : ZendalDataGuid();
    }
    std::wstring userDisplayName(const ZendalDataGuid& userKey) const override {
        return JournalUserDisplayName(userKey.text());
    }
    std::wstring desktopLockWindows() const override {
        return DesktopManager::instance().desktop()->fieldText(L"DesktopLockWindows");
    }
};

// Stored dates are read over the settings' clock, as they are written.
class SettingsDateParser : public StoredDateParser {
public:
    std::int64_t parseDateFields(const std::wstring& text) const override { return ParseDateFields(text); }
    std::int64_t now() const override { return StoredTimeClock::current().now(); }
};

// A list's click refreshes the desktop parts once the desktop has registered them.
void RefreshCoordinatorDesktopParts(bool) {
    Coordinator& coordinator = Coordinator::instance();
    if (coordinator.bottomToolbarContainer())
        coordinator.refreshDesktopParts(0);
}

// The placement grid of annotation boxes reads the current test's selected run.
class TestSelectedRunSeries : public SelectedRunSeries {
public:
    bool points(std::int32_t graphKind, std::vector<Vantrel::Geometry::Point2>& points) const override {
        return SelectedRunCurvePoints(graphKind, points);
    }
};

// The curve analysis takes its noise band from the tests settings and the identified load cell.
class TestsSettingsCurveSources : public RunCurveSources {
public:
    double noiseThreshold() const override { return TestsSettingsManager::instance().noiseThreshold(); }
};

// The archive a test names after each of its runs is written by the application's archive file.
class ApplicationArchiveWriter : public TestArchiveWriter {
public:
    void writeTestArchive(const std::wstring& archiveName) override { WriteTestArchive(archiveName); }
};

// The test's refreshes of the desktop parts go to the coordinator.
class CoordinatorStepListHost : public StepListHost {
public:
    void refreshDesktopParts() override { RefreshCoordinatorDesktopParts(false); }
};

// The test library reads and saves test files through the application's test file and asks the
// application's edit check; the run bookkeeping reaches the library's records.
class ApplicationTestLibraryServices : public TestLibraryServices {
public:
    KvTestPtr loadTest(const std::wstring& name) override { return ::loadTest(name); }
    bool saveTest(KvTest& test, const std::wstring& path) override {
        // Only the current test is held by a counted pointer that the test file can take.
        return gKvTestPtr.get() == &test && SaveCurrentTest(gKvTestPtr, path, true);
    }
    bool checkTestEditAllowed(const KvTestPtr& test, bool post) override { return CheckTestEditAllowed(test, post); }
};

class TestManagerLibraryAccess : public TestLibraryAccess {
public:
    void updateTestRecord(KvTest& test) override { TestManager::instance().updateTestRecord(test); }
    bool allowRunsDelete() const override {
        return TestsSettingsManager::instance().firstRecord("TestsSettings")->fieldText(L"AllowRunsDelete") == L"Yes";
    }
};

// The tools mark and search the graph's label-placement grid.
class GraphToolPlacementGrid : public ToolPlacementGrid {
public:
    void markLeftward(double x, double y) override { Grid().markLeftward(x, y); }
    void markDownward(double x, double y) override { Grid().markDownward(x, y); }
    void markBox(double x, double y, double width, double height) override { Grid().markBox(x, y, width, height); }
    bool findFreePlace(double& left, double& top, double x, double y, double width, double height) override {
        return Grid().findFreePlace(left, top, x, y, width, height);
    }

private:
    static Vantrel::GraphicalObjects::AnnotationPlacementGrid& Grid() {
        return Vantrel::GraphicalObjects::AnnotationPlacementGrid::instance();
    }
};

// The graph's armed tool, its selection flag and the annotate mode are the coordinator's.
class CoordinatorGraphToolState : public GraphToolState {
public:
    std::int32_t graphToolKind() const override { return Coordinator::instance().m_graphToolKind; }
    void setGraphToolKind(std::int32_t kind) override { Coordinator::instance().m_graphToolKind = kind; }
    bool annotationSelected() const override { return Coordinator::instance().m_annotationSelected; }
    void setAnnotationSelected(bool selected) override { Coordinator::instance().m_annotationSelected = selected; }
    bool annotateMode() const override { return Coordinator::instance().m_annotateMode; }
    void setAnnotateMode(bool on) override { Coordinator::instance().m_annotateMode = on; }
};

int DesktopListRowHeight() {
    return DesktopListManager::instance().listRowHeight();
}

} // namespace

void InstallProductSeams() {
    static const ApplicationThemeReader theme;
    static const DesktopRecordReader desktop;
    static const SessionReader session;
    static const SettingsDateParser dates;
    static const TestSelectedRunSeries selectedRunSeries;
    static CoordinatorStepListHost stepListHost;
    AppShellSettings::install();
    FrameworkAppSettings::install(&theme);
    FrameworkDesktopSettings::install(&desktop);
    FrameworkLayoutSession::install(&session);
    StoredDateParser::install(&dates);
    InstallListViewRowHeightSource(DesktopListRowHeight);
    LayoutEditingHost::installForEditors();
    OOP3d::installAngleMapping();
    Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
    ZendalLayoutListWindow::installRefreshDesktopParts(RefreshCoordinatorDesktopParts);
    InstallCurveAnalysisMakers();
    InstallCoefficientDefinitionReaction();
    InstallCheckTestEditAllowed(CheckTestEditAllowed);
    SelectedRunSeries::install(&selectedRunSeries);
    static const TestsSettingsCurveSources curveSources;
    RunCurveSources::install(&curveSources);
    StepListHost::install(&stepListHost);
    InstallStepMakers();
    // The steps' value texts: numbers, the current run's results, test variables and answers.
    InstallCoefficientValueLookup();
    ApplicationRunWorkers::installForProgram();
    static ApplicationArchiveWriter archiveWriter;
    TestArchiveWriter::install(&archiveWriter);
    static ApplicationTestLibraryServices testLibraryServices;
    TestLibraryServices::install(&testLibraryServices);
    static TestManagerLibraryAccess testLibraryAccess;
    TestLibraryAccess::install(&testLibraryAccess);
    static GraphToolPlacementGrid toolPlacementGrid;
    ToolPlacementGrid::install(&toolPlacementGrid);
    InstallVisualToolClassMakers();
    // Every test holds the graph's annotation list; the graph tools work on the coordinator's state.
    GraphAnnotations::install();
    static CoordinatorGraphToolState graphToolState;
    GraphToolState::install(&graphToolState);
}
