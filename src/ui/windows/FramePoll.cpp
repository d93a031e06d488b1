/*
 * Does the stand's periodic work, one pass per call of run(): a deferred test action, extensometer
 * and height-mode checks, chip data, link and stream supervision, then channel readout. The steps
 * talk through member flags rather than direct calls; a successful reconnect, for example, only
 * requests a chip reload, which the next pass carries out. Trouble is announced through posted
 * events, and a lost controller also asks a running test to stop. Flags and counters remember what
 * was already reported, so a lasting fault is not announced on every pass.
 */
#include "FramePoll.h"

#include "BoardTtlExtensometer.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSender.h"
#include "ControllerPreparation.h"
#include "DataFolder.h"
#include "DeferredTestActions.h"
#include "DeflectionManager.h"
#include "HardwareManager.h"
#include "HeightModeRetract.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "MassChannelSetting.h"
#include "OOP3d.h"
#include "OSMainAccess.h"
#include "PositionSender.h"
#include "PostEvent.h"
#include "QuorbitChannelManager.h"
#include "SampleIntake.h"
#include "SharedMemoryLog.h"
#include "StandChannelPoll.h"
#include "StandHardwareStartup.h"
#include "StreamPipeServer.h"
#include "TarvishProduct.h"
#include "TedsChips.h"
#include "TtlExtensometerSetting.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <string>
#include <vector>

namespace {

// Used when the demonstration stage has no chip file of its own.
constexpr TedsTwoPages kBuiltInTeds = {0x0e, 0x65, 0xc0, 0x03, 0xa0, 0x04, 0x4e, 0x44, 0x0a, 0x84, 0x10,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfa, 0x44, 0x02, 0x00, 0x00,
                                       0x00, 0xfc, 0x58, 0x3d, 0xed, 0x08, 0xda, 0x00, 0x30, 0x26, 0xcf,
                                       0x46, 0xa5, 0xbc, 0x09, 0x01, 0x41, 0x5b, 0x04, 0xe0};

const wchar_t* const kTedsFile = L"Settings\\demostage_teds.bin";
const wchar_t* const kOverloadFile = L"Settings\\overload.bin";

void PostError(const wchar_t* phrase) {
    PostEvent(L"PermanentError", ZendiTextManager::instance().phraseText(ZendalDataGuid(phrase)));
}

// The current test pointer may be empty, which counts as not running.
bool TestRunning() {
    return gKvTestPtr && gKvTestPtr->isRunning();
}

// The operator is told, and a run going on stops: its samples are stored as far as they came.
void ReportControllerLost() {
    PostError(L"BoxConnectionLost");
    if (TestRunning())
        PostEvent(L"StopTest", L"Box disconnected");
}

// A file of the data folder's "Settings" folder.
SmartCountedPtr<NimbralOSFileForReading> OpenPlain(const wchar_t* name) {
    SmartCountedPtr<NimbralOSFileForReading> file =
        OSMainAccess::current()->newFileForReading(ToAppDataPath(name), false, false);
    // A file object that carries an error is dropped, so callers need to test only for an empty
    // pointer.
    if (file && file->error() != 0)
        file.reset();
    return file;
}

// Whether the whole block came; a short block is left undecoded.
template <std::size_t N> bool ReadBlock(NimbralOSFileForReading& file, std::array<std::uint8_t, N>& block) {
    const int size = static_cast<int>(N);
    return file.read(block.data(), size, size) == size;
}

// A missing or short file leaves the overload history untouched.
void LoadOverloads() {
    const SmartCountedPtr<NimbralOSFileForReading> file = OpenPlain(kOverloadFile);
    TedsTwoPages block{};
    if (file && ReadBlock(*file, block))
        DecodeOverloadHistory(block);
}

// Call it after the basic chip data has been read or decoded, as both the board path and the
// demonstration path do.
void ApplyLoadCell() {
    DeflectionManager::instance().applyToCurrentLoadCell();
    ConfigureLoadCellCorrections();
}

void LogExtensometerChip() {
    SharedMemoryLog& log = SharedMemoryLog::instance();
    // Reads slot 0, the one the demonstration decode fills. The casts matter because printf's
    // variable arguments are not converted to match %f and %d.
    log.printf("extensometerTedsNominalLength %f\n", static_cast<double>(ExtensometerTedsGaugeLength(0)));
    log.printf("actualExtensometerLength %f\n", static_cast<double>(ExtensometerGaugeLength(0)));
    log.printf("extensometerModelString %s\n", Vantrel::Text::ToUtf8(ExtensometerModelName(0)).c_str());
    log.printf("extensometerManufacturerId %d\n", static_cast<int>(ExtensometerManufacturerId(0)));
}

void SetChannelValue(QuorbitChannelManager& channels, std::int32_t index, double value) {
    channels.channelAt(index)->atKey(ZendalDataGuid(L"ChannelValue"))->setDouble(value);
}

} // namespace

// The pointer is tested first because there may be no hardware object at all; an emulated one
// never counts as a board.
bool RealBoardPresent() {
    HardwareManager& hardware = HardwareManager::instance();
    return hardware.hardware() && !hardware.isEmulated() && hardware.isPresent();
}

// Starts from the present count, so streams that ended before this object existed are not taken
// for a loss.
FramePoll::FramePoll() : m_streamsEndedSeen(StreamPipeServer::processStreamsEnded()) {}
FramePoll::~FramePoll() = default;

bool FramePoll::standReady() const {
    return StandHardwareStarted();
}

void FramePoll::readBoardChips() {
    ReadBasicTeds();
    ReadLoadCellCalibration();
    ReadExtensometerTedsInfo(1);
}

void FramePoll::run() {
    // Runs before the readiness check, so deferred actions go ahead even while the stand has not
    // started.
    DeferredTestActions::runOne();
    if (!standReady())
        return;
    syncExtensometer();
    HeightModeRetractTick();
    // Comes before superviseLink, so a reload requested by a reconnect there waits until the next
    // pass.
    loadTeds();
    superviseLink();
    superviseStream();
    // A listener on the position pipe hears every frame, idle or not.
    if (StandReadoutDue() || PositionSender::instance().sending())
        readChannels();
    SampleIntake& intake = SampleIntake::instance();
    if (intake.watchdogPending()) {
        // Lowered before the error is cleared, so a watchdog report arriving during that call can
        // raise the flag again for the next pass.
        intake.clearWatchdogPending();
        ClearWatchdogError();
    }
}

void FramePoll::syncExtensometer() {
    const bool active = HardwareManager::instance().isExtensometerActive();
    // Acts on changes only; without the stored state the toolbars would be rebuilt on every pass.
    if (active == m_extensometerWasActive)
        return;
    m_extensometerWasActive = active;
    PostEvent(L"RegenToolbars");
}

void FramePoll::loadTeds() {
    if (!m_tedsReloadRequested)
        return;
    // The request is used up whatever follows. If a real board is selected but absent, nothing is
    // read, and superviseLink makes a new request once it reconnects.
    m_tedsReloadRequested = false;
    bool limitsChanged = false;
    HardwareManager& hardware = HardwareManager::instance();
    if (hardware.hardware() && !hardware.isEmulated()) {
        if (hardware.isPresent()) {
            readBoardChips();
            ApplyLoadCell();
            limitsChanged = true;
        }
    } else {
        limitsChanged = loadDemoTeds();
    }
    // Limits go out only when something was decoded, and after the load cell was applied, so they
    // rest on the new data.
    if (limitsChanged)
        SendStageLoadLimits();
}

bool FramePoll::loadDemoTeds() {
    const SmartCountedPtr<NimbralOSFileForReading> file = OpenPlain(kTedsFile);
    if (!file) {
        DecodeBasicTeds(kBuiltInTeds, 0);
        LoadOverloads();
        ApplyLoadCell();
        // The built-in table serves both chips: its leading page is decoded again as the
        // extensometer's.
        TedsPage chip{};
        std::copy_n(kBuiltInTeds.begin(), chip.size(), chip.begin());
        DecodeExtensometerTedsInfo(chip, 0);
        LogExtensometerChip();
        return true;
    }
    // From here the file is read strictly in sequence: one two-page block for the load cell, three
    // that are skipped, then a single page for the extensometer. Each part counts on its own, so a
    // file holding only the first block still returns true.
    bool changed = false;
    TedsTwoPages block{};
    if (ReadBlock(*file, block)) {
        DecodeBasicTeds(block, 0);
        LoadOverloads();
        ApplyLoadCell();
        changed = true;
    }
    // These reads only move the file position forward. Overwriting the block does no harm, as it
    // was decoded above.
    for (int unused = 0; unused < 3; ++unused)
        ReadBlock(*file, block);
    TedsPage chip{};
    if (ReadBlock(*file, chip)) {
        DecodeExtensometerTedsInfo(chip, 0);
        LogExtensometerChip();
        changed = true;
    }
    return changed;
}

// A small state machine: 0 is the first pass, 1 means watching, 2 means waiting between reconnect
// attempts. When the board vanishes, one pass starts the timer and enters 2; later passes return
// at once until kReconnectSeconds have gone by, and then one attempt is made. The loss is reported
// only after that attempt fails, so a short dropout does not stop a test.
void FramePoll::superviseLink() {
    if (m_connectionState == 0) {
        // A negative value means the setting has not been read yet.
        if (m_demoSetting < 0)
            m_demoSetting = ReadIniInt(IniFileName, L"Communication", L"Demo", L"0");
        if (m_demoSetting != 0) {
            // Demonstration mode turns supervision off, so later passes leave at the check below
            // without looking for a board.
            m_linkSupervised = false;
            m_connectionState = 1;
            return;
        }
        // Only a board that is there counts as connected, so a board found later is reported lost too.
        m_boxConnected = RealBoardPresent();
        // Posted once at most, since state 0 is left right after and not entered again here.
        if (!m_boxConnected)
            PostError(L"BoxConnectionNotFound");
        m_connectionState = 1;
    }
    if (!m_linkSupervised || RealBoardPresent())
        return;
    if (m_connectionState == 1) {
        m_reconnectTimer.start(kReconnectSeconds);
        m_connectionState = 2;
        return;
    }
    if (m_reconnectTimer.elapsed() < m_reconnectTimer.duration())
        return;
    HardwareManager& hardware = HardwareManager::instance();
    // Hardware is chosen anew on each attempt, and presence must be asked again afterwards because
    // the earlier answer belonged to the previous choice.
    hardware.chooseHardware();
    if (RealBoardPresent()) {
        m_connectionState = 1;
        PostError(L"BoxConnectionEstablished");
        m_boxConnected = true;
        // A board that has come back is started and its channels configured again; its chips are
        // read on the next pass through the reload flag.
        hardware.startHardware();
        QuorbitChannelManager::instance().configureHardware();
        m_tedsReloadRequested = true;
    } else if (m_boxConnected) {
        // Cleared before reporting, so further failed attempts stay silent until a board has been
        // found again.
        m_boxConnected = false;
        ReportControllerLost();
    }
    // Restarted after a failure too, which keeps attempts a full interval apart.
    m_reconnectTimer.restart();
}

void FramePoll::superviseStream() {
    const std::uint64_t ended = StreamPipeServer::processStreamsEnded();
    if (ended == m_streamsEndedSeen)
        return;
    // Stored even when no test runs; otherwise a stream that ended between runs would be blamed on
    // the next run. Several ends between two passes give one report.
    m_streamsEndedSeen = ended;
    // Between runs the stage may be restarted at will; during one its samples are gone.
    if (TestRunning())
        ReportControllerLost();
}

void FramePoll::readChannels() {
    HardwareManager& hardware = HardwareManager::instance();
    std::vector<std::int32_t> counts;
    bool newError = false;
    const std::int32_t channelCount = hardware.channelCount();
    for (std::int32_t axis = 0; axis < channelCount; ++axis) {
        counts.push_back(hardware.readChannel(axis));
        const auto index = static_cast<std::size_t>(axis);
        // The range test must come first: it guards the flag arrays, which hold kAxes entries,
        // while the hardware may have more channels. Extra channels still have their counts
        // stored.
        if (index < kAxes && hardware.channelError(axis) && !m_scaleErrorIgnored[index] &&
            !m_scaleErrorReported[index]) {
            m_scaleErrorReported[index] = true;
            newError = true;
        }
    }
    // One event covers all axes that failed in this pass. The reported flags keep it from being
    // posted again on every frame while the error lasts.
    if (newError)
        PostEvent(L"ScaleErrorOccured");
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    for (std::size_t axis = 0; axis < counts.size(); ++axis)
        channels.channelAt(static_cast<std::int32_t>(axis))
            ->atKey(ZendalDataGuid(L"ChannelCurrentCount"))
            ->fromWideString(std::to_wstring(counts[axis]));

    OOP3d& transform = OOP3d::instance();
    // Settings are applied at the first readout and not again by this object, so later changes
    // need another route to the transform.
    if (!m_positionTransformReady) {
        transform.applySettings();
        m_positionTransformReady = true;
    }
    std::array<double, kAxes> position{};
    // Fills four values by reference, so kAxes must not drop below 4.
    transform.transformPosition(position[0], position[1], position[2], position[3]);
    for (std::size_t axis = 0; axis < kAxes; ++axis)
        SetChannelValue(channels, static_cast<std::int32_t>(axis), position[axis]);
    PositionSender::instance().sendPositions(position[0], position[1]);

    // Without a hardware object the reading is 0, and that 0 is still written when one of the
    // settings below is on.
    const double mass = hardware.hardware() ? hardware.hardware()->rawMassReading() : 0.0;
    // Must follow the axis loop, which also writes channel 2: with the mass channel on,
    // position[2] is replaced by the mass reading. Both settings write the same reading, so having
    // both on changes nothing.
    if (IsMassChannelEnabled())
        SetChannelValue(channels, 2, mass);
    if (IsTtlExtensometerEnabled())
        SetChannelValue(channels, 2, mass);
}

// Clears the error in the hardware as well as the flag, so a new error on the axis is reported
// again by readChannels.
void FramePoll::acknowledgeScaleErrors() {
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        if (!m_scaleErrorReported[axis])
            continue;
        m_scaleErrorReported[axis] = false;
        HardwareManager::instance().clearChannelError(static_cast<std::int32_t>(axis));
    }
}

// Unlike acknowledging, this leaves the hardware error standing and silences the axis instead. If
// axes 0 and 2 were reported, both are skipped by later error checks, while an error on axis 1 is
// still announced.
void FramePoll::ignoreScaleErrors() {
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        if (!m_scaleErrorReported[axis])
            continue;
        m_scaleErrorIgnored[axis] = true;
        m_scaleErrorReported[axis] = false;
    }
}
