// The data-folder paths, the small services of the application core, the run lock around closing the
// current test, and the product's button-press sound.

#include "CoordinatorTestSupport.h"

#include "CoreServices.h"
#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "ListPrintLayout.h"
#include "NamedMutex.h"
#include "NimbralOSPrinting.h"
#include "QuorbitSound.h"
#include "QuorbitSoundManager.h"
#include "SoundRequester.h"

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using CoreServicesTest = CoordinatorFixture;

// Each row pairs a built path with the category's folder name, a backslash and the file name. The
// folder names are read back from the records where possible, so the test does not depend on their
// defaults. An empty name still gets the separator, so the tests folder comes back as its name
// plus "\\".
TEST_F(CoreServicesTest, CategoryPathsJoinTheCatalogueFolderAndTheName) {
    m_files.record(L"FMRuns")->setFieldText(L"FMFolderName", L"Runs");
    struct PathCase {
        std::wstring path;
        std::wstring expected;
    };
    const std::wstring tests = m_files.record(L"FMTests")->fieldText(L"FMFolderName");
    const std::wstring templates = m_files.record(L"FMTemplates")->fieldText(L"FMFolderName");
    const std::wstring exports = m_files.record(L"FMExports")->fieldText(L"FMFolderName");
    const std::wstring diagnostics = m_files.record(L"FMDiagnostics")->fieldText(L"FMFolderName");
    const PathCase cases[] = {
        {RunsFolderPath(m_files, L"Pull_000003"), L"Runs\\Pull_000003"},
        {m_files.pathInTestsFolder(L""), tests + L"\\"},
        {m_files.pathInTemplatesFolder(L"T.vnttestdef"), templates + L"\\T.vnttestdef"},
        {ExportsFolderPath(m_files, L"a.csv"), exports + L"\\a.csv"},
        {DiagnosticsFilePath(L"mainlog.txt"), diagnostics + L"\\mainlog.txt"},
        {SettingsFolderPath(L"NLEC.txt"), L"Settings\\NLEC.txt"},
        {ToAppDataPath(RunsFolderPath(m_files, L"Pull_000003")), ToAppDataPath(L"Runs\\Pull_000003")},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(c.path, c.expected);
    // The row for ToAppDataPath compares two results of the same function, so this line separately
    // checks that the data folder really is part of the absolute path.
    EXPECT_NE(ToAppDataPath(L"Runs\\Pull_000003").find(Vantrel::Text::FromUtf8(dataDir())), std::wstring::npos);

    // Without its record a category has no folder name to join, and the call must throw rather
    // than return a path that lacks the folder.
    m_files.removeKey(ZendalDataGuid(L"FMRuns"));
    EXPECT_THROW(RunsFolderPath(m_files, L"x"), BaseException) << "a missing category";
}

// Asking for the path is enough to create the nested folders; the file itself is not written here.
// The two-part sub-folder "A\\B" proves that more than one missing level is made.
TEST_F(CoreServicesTest, ExportFilePathCreatesTheSubFolders) {
    m_files.record(L"FMExports")->setFieldText(L"FMFolderName", L"Exports");
    const std::wstring path = ExportFilePath(L"A\\B", L"r.csv");
    const std::filesystem::path folder = std::filesystem::path(dataDir()) / "Exports" / "A" / "B";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::path(Vantrel::Text::ToUtf8(path)), folder / "r.csv");
}

TEST_F(CoreServicesTest, PlaneAxisIndicesFollowTheNormalCyclically) {
    struct PlaneCase {
        std::int32_t plane, first, second, normal;
    };
    // For planes 0 to 2 the axes are (plane + 1) % 3, (plane + 2) % 3 and the plane itself, so
    // plane 1 gives 2, 0, 1. The rows 3 and -1 lie outside that range and must leave the outputs
    // alone, which shows as the -7 they were preset to.
    const PlaneCase cases[] = {{2, 0, 1, 2}, {0, 1, 2, 0}, {1, 2, 0, 1}, {3, -7, -7, -7}, {-1, -7, -7, -7}};
    for (const PlaneCase& c : cases) {
        std::int32_t first = -7, second = -7, normal = -7;
        PlaneAxisIndices(c.plane, first, second, normal);
        EXPECT_EQ(std::vector({first, second, normal}), std::vector({c.first, c.second, c.normal})) << c.plane;
    }
    // The loop runs past both ends of the accepted kinds, so a range check such as "21 and above"
    // would fail at 24.
    for (std::int32_t kind = -1; kind < 30; ++kind)
        EXPECT_EQ(IsLoadQuantityKind(kind), kind == 1 || kind == 21 || kind == 22 || kind == 23) << kind;
}

// A print job with a chosen scale and page size, so that the layout's arithmetic can be checked
// without a printer.
class ScaledPrinting : public NimbralOSPrinting {
public:
    ScaledPrinting(double scale, int width, int height) : m_scale(scale) {
        m_pageWidth = width;
        m_pageHeight = height;
    }
    double printScale() const override { return m_scale; }

private:
    double m_scale;
};

TEST_F(CoreServicesTest, ListPrintLayoutScalesFontMarginAndHeader) {
    struct LayoutCase {
        double scale;
        std::int32_t font, margin, header;
    };
    // The margin is 5 times the scale with the fraction dropped, and the font is four margins: 1.3
    // gives 6.5, so 6 and 24, not 26. The header is 24 times the scale, 31.2 cut to 31. On the
    // 1000 by 1400 page that puts the right edge at 1000 - 18 = 982 and the bottom at 1400 - 31 =
    // 1369.
    const LayoutCase cases[] = {{1.3, 24, 6, 31}, {1.0, 20, 5, 24}, {4.17, 80, 20, 100}};
    for (const LayoutCase& c : cases) {
        ListPrintLayout layout;
        ScaledPrinting job(c.scale, 1000, 1400);
        layout.begin(job);
        EXPECT_EQ(layout.m_baseFontSize, c.font) << c.scale;
        EXPECT_EQ(layout.m_left, c.margin);
        EXPECT_EQ(layout.m_textIndent, c.margin);
        EXPECT_EQ(layout.m_extraIndent, c.margin);
        EXPECT_EQ(layout.m_top, 0);
        EXPECT_EQ(layout.m_lineHeight, c.header);
        EXPECT_EQ(layout.m_right, 1000 - 3 * c.margin);
        EXPECT_EQ(layout.m_bottom, 1400 - c.header);
        EXPECT_EQ(layout.m_pageNumber, 1);
        ASSERT_TRUE(layout.m_largeFont);
    }
}

TEST_F(CoreServicesTest, HardwareQueries) {
    EXPECT_FALSE(IsHardwareEmulated()) << "a stand of its own";
    // A manager that holds a null hardware pointer stands in for the fixture's one until the end
    // of the test. The query must cope with that null and answer "emulated".
    HardwareManager none{SmartCountedPtr<Hardware>()};
    ZendalInstanceSeam<HardwareManager>::Scoped useNone(&none);
    EXPECT_TRUE(IsHardwareEmulated()) << "no hardware object yet";
}

TEST_F(CoreServicesTest, HomeScreenMessageCarriesTheDesktopsChoice) {
    // The empty string is a case of its own: a message is still posted and carries the empty text,
    // so exactly one entry is expected either way.
    for (const wchar_t* home : {L"Zodi-TestsView", L""}) {
        m_desktop.desktop()->setFieldText(L"HomeScreen", home);
        const std::size_t mark = postMark();
        PostHomeScreenMessage();
        EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{home});
    }
}

// Closing the current test waits for a worker that holds "RunLock" and releases the test only after
// the worker let go.
TEST_F(CoreServicesTest, ClosingTheCurrentTestWaitsForTheRunLock) {
    gKvTestPtr = KvTestPtr(new KvTest);
    // Two promises fix the order: "held" tells the main thread that the worker owns the lock, and
    // "release" tells the worker to look at the test and let go.
    std::promise<void> held;
    std::promise<void> release;
    bool testPresentWhileHeld = false;
    std::thread worker([&] {
        Vantrel::Platform::NamedMutex& lock = KvRun::runLock();
        ASSERT_TRUE(lock.lock(60000));
        held.set_value();
        release.get_future().wait();
        // Read before the unlock, while closing may already be under way in the other thread. Only
        // the run lock keeps the pointer set at this point. The plain bool needs no lock of its
        // own, because the main thread reads it after joining the worker.
        testPresentWhileHeld = static_cast<bool>(gKvTestPtr);
        lock.unlock();
    });
    // The closer may start only once the lock is taken; otherwise it could close the test first
    // and the worker would find it gone.
    held.get_future().wait();
    std::thread closer([&] { m_coordinator.closeCurrentTest(); });
    release.set_value();
    closer.join();
    worker.join();
    EXPECT_TRUE(testPresentWhileHeld);
    EXPECT_FALSE(gKvTestPtr);
    EXPECT_EQ(m_coordinator.view().text(), L"Zodi-TestsView");
    // A teardown may take it again.
    ASSERT_TRUE(KvRun::runLock().lock(0));
    KvRun::runLock().unlock();
}

class RecordingSounds : public SoundRequester {
public:
    void requestSound(const std::wstring& fileName) override { m_requested.push_back(fileName); }
    std::vector<std::wstring> m_requested;
};

TEST_F(CoreServicesTest, ButtonPressSoundFollowsTheSoundSwitch) {
    QuorbitSoundManager sounds;
    ZendalInstanceSeam<QuorbitSoundManager>::Scoped useSounds(&sounds);
    RecordingSounds requester;
    ZendalInstanceSeam<SoundRequester>::Scoped useRequester(&requester);
    for (const auto& [enabled, expected] :
         {std::pair{L"Yes", std::vector<std::wstring>{L"Press.wav"}}, std::pair{L"No", std::vector<std::wstring>{}}}) {
        // One requester serves both passes, so the sound from the "Yes" pass has to be dropped
        // before the "No" pass expects none.
        requester.m_requested.clear();
        sounds.record(QuorbitSoundManager::kButtonPressKey)->setFieldText(QuorbitSound::kEnabledKey, enabled);
        // The qualified name calls this class's own version without virtual dispatch, so an
        // override in the fixture's product cannot take its place.
        m_product.TarvishProductBasicDro::playButtonPressSound();
        EXPECT_EQ(requester.m_requested, expected) << Vantrel::Text::ToUtf8(enabled);
    }
}

} // namespace
