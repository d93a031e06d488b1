/*
 * Gives Coordinator tests a complete surrounding made of doubles that record. The fixture installs
 * its own product, host, journal, settings managers, stand and controller sink through seams, so
 * code that looks up the installed instance finds the test's. Commands go in through route or the
 * Coordinator itself. What they cause is read from the recorded posts, the parts made and the
 * host's log. SetUp must run before a command is routed, since it sets the centre area and the
 * toolbar container that the Coordinator works on.
 */
#pragma once

#include "AppTestSupport.h"
#include "ColorCatalogSource.h"
#include "ControllerCommandSink.h"
#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DefaultColorCatalog.h"
#include "DeflectionManager.h"
#include "DesktopManager.h"
#include "ExportManager.h"
#include "ExtensometerManager.h"
#include "Hardware.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "LECSettingsManager.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "NewExtensometerManager.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "NimbralOSXPTextStyle.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFileManager.h"
#include "ZendalLogManager.h"
#include "ZendalOSServices.h"
#include "ZendalSettingsManager.h"

#include <optional>
#include <string>
#include <vector>

// A page or toolbar made by the host: it logs the named events offered to it as "Class:event".
class LoggingPart : public ZendalLayoutWindow {
public:
    // The log is kept by reference, so its owner has to live as long as events can reach the part.
    LoggingPart(std::vector<std::wstring>& log, std::wstring className, int width, int height)
        : ZendalLayoutWindow(0, 0, width, height, L""), m_log(log), m_className(std::move(className)) {}
    // Logs first and then hands the event to the base class, so the answer is that of an ordinary
    // layout window.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        m_log.push_back(m_className + L":" + key.text());
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }

private:
    std::vector<std::wstring>& m_log;
    std::wstring m_className;
};

// Makes logging parts and logs every call of the screens above the Coordinator.
class RecordingCoordinatorHost : public CoordinatorHost {
public:
    // The name is noted even when it is empty, so a test can see that a part without a class was
    // asked for. The part writes to this host's own m_log, which puts host calls and part events
    // in one sequence.
    Window makePart(const std::wstring& className, int width, int height) override {
        m_made.push_back(className);
        return Window(new LoggingPart(m_log, className, width, height));
    }
    void endCellEdit() override { m_log.push_back(L"endCellEdit"); }
    int runRowCount() const override { return m_runRows; }
    void selectRunRow(int row) override { m_log.push_back(L"selectRunRow " + std::to_wstring(row)); }
    // Returns what the test has set; the initial empty text acts as a cancelled choice.
    std::wstring chooseRunFileToImport() override { return m_chosenRunFile; }
    void importStoredRun(const std::wstring& coefficients, const std::wstring& data) override {
        m_log.push_back(L"import " + coefficients + L" " + data);
    }
    void buildTemplateTest(const std::wstring& name) override { m_log.push_back(L"build " + name); }
    void showOverloadPrompt() override { m_log.push_back(L"overloadPrompt"); }

    std::vector<std::wstring> m_made;
    std::vector<std::wstring> m_log;
    int m_runRows = 0;
    std::wstring m_chosenRunFile;
};

// Keeps the journal's normal entries instead of dating and storing them.
class RecordingJournal : public ZendalLogManager {
public:
    // The base class is not called, so the text stays exactly as passed and can be compared.
    void addNormalStatus(std::wstring message) override { m_entries.push_back(std::move(message)); }
    std::vector<std::wstring> m_entries;
};


// A stand that counts how often the channel settings were applied.
class CountingStand : public Hardware {
public:
    // Counts in place of the base's work; the settings themselves are not applied.
    void applyChannelSettings() override { ++m_applied; }
    int m_applied = 0;
};

// A Coordinator of its own with a recording host and product, the settings catalogues it reads, a
// stand without a board and a desktop whose centre area and bottom toolbar container are set.
class CoordinatorFixture : public TempDataFolder {
protected:
    // The base class comes first because it provides the data folder. The services are installed
    // next, so they are in place when the hardware manager is made.
    void SetUp() override {
        TempDataFolder::SetUp();
        // Remembered so that TearDown can put it back; the installed services are global to the
        // process.
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_services);
        // The manager shares the stand with m_stand, so tests can still read its count.
        m_hardware.emplace(SmartCountedPtr<Hardware>(m_stand));
        m_useHardware.emplace(&*m_hardware);
        m_centreArea = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, 640, 400, L"Centre"));
        m_toolbarContainer = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, 640, 60, L"Toolbars"));
        m_coordinator.setCentreArea(m_centreArea);
        m_coordinator.setBottomToolbarContainer(m_toolbarContainer);
    }
    // Undoes SetUp in reverse order: the seam before the manager it points to, and the earlier
    // services before m_services is destroyed. The current test is a global and is dropped first,
    // so it does not reach the next test.
    void TearDown() override {
        gKvTestPtr.reset();
        m_useHardware.reset();
        m_hardware.reset();
        ZendalOSServices::install(m_previousServices);
        TempDataFolder::TearDown();
    }

    // The ids posted since the mark.
    std::vector<std::wstring> postedSince(std::size_t mark) const {
        const std::vector<std::wstring> all = m_product.postedIds();
        // A mark beyond the end is cut to the length and gives an empty list. With five ids and a
        // mark of 2, the last three come back.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    // The mark is the number of messages so far, so it is also the index of the next one.
    std::size_t postMark() const { return m_product.messages().size(); }
    // The results are dropped; a test that needs to know whether a command was handled calls
    // routeEvent itself.
    void route(const std::vector<std::wstring>& commands) {
        for (const std::wstring& command : commands)
            m_coordinator.routeEvent(ZendalDataGuid(command), {});
    }
    std::wstring bigCenterMode() { return m_desktop.desktop()->fieldText(L"BigCenterMode"); }
    void setBigCenterMode(const std::wstring& mode) { m_desktop.desktop()->setFieldText(L"BigCenterMode", mode); }
    void setExportAlwaysPrompt(bool prompt) {
        m_export.at(0)->setFieldText(L"ExportAlwaysPrompt-zodi", prompt ? L"Yes" : L"No");
    }

    // From here on each object stands before the seam that installs it. Members are built in this
    // order and destroyed in reverse, so a seam is released while its object still exists, and a
    // later manager can find the earlier ones as it is built. Keep each pair together and in this
    // order.
    SmartCountedPtr<PlainOSMain> m_osMain{new PlainOSMain};
    OSMainAccess::Scoped m_useMain{m_osMain};
    DefaultColorCatalog m_colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped m_useColours{&m_colours};
    RecordingProduct m_product;
    ZendalInstanceSeam<TarvishProduct>::Scoped m_useProduct{&m_product};
    Coordinator m_coordinator;
    ZendalInstanceSeam<Coordinator>::Scoped m_useCoordinator{&m_coordinator};
    RecordingCoordinatorHost m_host;
    ZendalInstanceSeam<CoordinatorHost>::Scoped m_useHost{&m_host};
    RecordingJournal m_journal;
    ZendalInstanceSeam<ZendalLogManager>::Scoped m_useJournal{&m_journal};
    ZendalSettingsManager m_settings;
    ZendalInstanceSeam<ZendalSettingsManager>::Scoped m_useSettings{&m_settings};
    DesktopManager m_desktop;
    ZendalInstanceSeam<DesktopManager>::Scoped m_useDesktop{&m_desktop};
    ExportManager m_export;
    ZendalInstanceSeam<ExportManager>::Scoped m_useExport{&m_export};
    LoadsManager m_loads;
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    MotionManager m_motion;
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
    QuorbitFileManager m_files;
    ZendalInstanceSeam<QuorbitFileManager>::Scoped m_useFiles{&m_files};
    ExtensometerManager m_extensometers;
    ZendalInstanceSeam<ExtensometerManager>::Scoped m_useExtensometers{&m_extensometers};
    NewExtensometerManager m_newExtensometer;
    ZendalInstanceSeam<NewExtensometerManager>::Scoped m_useNewExtensometer{&m_newExtensometer};
    LECSettingsManager m_loadCellSettings;
    ZendalInstanceSeam<LECSettingsManager>::Scoped m_useLoadCellSettings{&m_loadCellSettings};
    DeflectionManager m_deflections;
    ZendalInstanceSeam<DeflectionManager>::Scoped m_useDeflections{&m_deflections};
    SmartCountedPtr<CountingStand> m_stand{new CountingStand};
    // Made once the data folder is the test's: the manager reads the INI file's axis map.
    std::optional<HardwareManager> m_hardware;
    // Filled after the manager and emptied before it, since it holds a pointer to it.
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_useHardware;
    ControllerCommandSink m_controller;
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useController{&m_controller};
    // Both windows are made in SetUp and held here too, so a test can take them from the
    // Coordinator without destroying them.
    ZendalLayoutWindow::Window m_centreArea;
    ZendalLayoutWindow::Window m_toolbarContainer;

private:
    NimbralOSDataServices m_services;
    // Not owned; it is valid between SetUp and TearDown.
    ZendalOSServices* m_previousServices = nullptr;
};
