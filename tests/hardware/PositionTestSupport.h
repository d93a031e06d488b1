/*
 * Gives the position tests private catalogues, so that a test can write settings and run a
 * pipeline without touching the shared ones. Seams put each catalogue in the place of its
 * process-wide instance for the life of the fixture. The helpers write the texts, switches and
 * stations that the pipeline later reads, so they are called before the settings are loaded or
 * applied. The frame catalogue alone is built in SetUp, after the counting GUID source is in
 * place.
 */
#pragma once

#include "../settings/app/SettingsFileFixture.h"
#include "ErrorCorrectionManager.h"
#include "NLECCalManager.h"
#include "QuorbitChannelManager.h"
#include "QuorbitReferenceFrameManager.h"
#include "SLECManager.h"
#include "SquarenessManager.h"
#include "ZendalInstanceSeam.h"

#include <memory>
#include <string>
#include <vector>

// Real files, a still clock and GUIDs counted up from 1.
class CountingGuidOSMain : public SettingsFileOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"GUID-" + std::to_wstring(++m_made)); }

private:
    // Belongs to the object, so each test, having its own source, starts counting afresh.
    int m_made = 0;
};

// A data folder and fresh channel, correction, squareness, calibration, SLEC and frame catalogues in
// place of the process-wide ones.
class PositionFixture : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        m_useGuids = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(new CountingGuidOSMain));
        // On the heap because a plain member would be built before SetUp runs, and so before the
        // counted GUIDs are in use.
        m_frames = std::make_unique<QuorbitReferenceFrameManager>();
        m_useFrames = std::make_unique<ZendalInstanceSeam<QuorbitReferenceFrameManager>::Scoped>(m_frames.get());
    }
    void TearDown() override {
        // Undone in reverse order: the seam points at the frame catalogue and has to go before it,
        // and the GUID source goes before the base class cleans up.
        m_useFrames.reset();
        m_frames.reset();
        m_useGuids.reset();
        SettingsFileTest::TearDown();
    }

    QuorbitChannelManager::RecordPtr channel(int index) { return m_channels.channelAt(index); }
    void setChannel(int index, const wchar_t* key, const std::wstring& text) {
        channel(index)->atKey(ZendalDataGuid(key))->fromWideString(text);
    }
    // Takes texts and not numbers, so tests can pass fractions or 1e300 exactly as a stored count
    // would hold them.
    void setCounts(const std::wstring& x, const std::wstring& y, const std::wstring& z, const std::wstring& q) {
        const std::wstring counts[] = {x, y, z, q};
        for (int axis = 0; axis < 4; ++axis)
            setChannel(axis, L"ChannelCurrentCount", counts[axis]);
    }
    void setSwitch(const wchar_t* key, bool on) {
        m_switches.firstRecord("ErrorCorrectionSettings")->setFieldText(key, on ? L"Yes" : L"No");
    }
    // Stations (standard, observed) of the table of an axis.
    void setTable(int axis, const std::vector<std::pair<double, double>>& stations) {
        const SLECManager::RecordPtr table = m_tables.tableAt(axis);
        table->atKey(ZendalDataGuid(L"StationNo"))->fromInt(static_cast<int>(stations.size()));
        for (std::size_t k = 0; k < stations.size(); ++k) {
            table->addField(L"Standard" + std::to_wstring(k), L"0", 0)->setDouble(stations[k].first);
            table->addField(L"Observed" + std::to_wstring(k), L"0", 0)->setDouble(stations[k].second);
        }
    }

    QuorbitChannelManager m_channels;
    ErrorCorrectionManager m_switches;
    SquarenessManager m_squareness;
    NLECCalManager m_calibration;
    SLECManager m_tables;
    // The seams are declared after the catalogues they point at: members are destroyed in reverse,
    // so each seam is gone before its catalogue.
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
    ZendalInstanceSeam<ErrorCorrectionManager>::Scoped m_useSwitches{&m_switches};
    ZendalInstanceSeam<SquarenessManager>::Scoped m_useSquareness{&m_squareness};
    ZendalInstanceSeam<NLECCalManager>::Scoped m_useCalibration{&m_calibration};
    ZendalInstanceSeam<SLECManager>::Scoped m_useTables{&m_tables};
    std::unique_ptr<OSMainAccess::Scoped> m_useGuids;
    std::unique_ptr<QuorbitReferenceFrameManager> m_frames;
    std::unique_ptr<ZendalInstanceSeam<QuorbitReferenceFrameManager>::Scoped> m_useFrames;
};
