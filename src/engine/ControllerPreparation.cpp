/*
 * Sends the stand controller its settings, gathered from the ini file and from the load, line and
 * load-cell records. InitializeController and ResendStandSettings share the helpers for
 * corrections, load limits and line types, and place them between a begin and an end command; the
 * line helpers open no group of their own. SendStageLoadLimits also changes state on this side:
 * the current load cell, the frame capacity and the identified flag.
 */
#include "ControllerPreparation.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "CurrentLoadCellSource.h"
#include "ExtensometerCorrectionsManager.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "LECSettings.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "SetDeflectionCompensation.h"
#include "SharedMemoryLog.h"
#include "StandLimitCommands.h"
#include "TedsChips.h"
#include "VntAxis.h"
#include "ZendalInstanceSeam.h"

#include <string>

namespace {

constexpr std::int32_t kFirstLine = 3;
constexpr std::int32_t kLastLine = 10;
constexpr std::uint8_t kLoadCellChannel = 0;
constexpr std::uint8_t kExtensometerChannel = 1;
constexpr float kStreamingRate = 20.0f;

bool gLoadCellIdentified = false;

float Flag(bool on) {
    return on ? 1.0f : 0.0f;
}

// With the emulated stand only the board selection is skipped; the 1050 commands that follow it
// are still sent.
void SelectTedsChannel(std::uint8_t channel) {
    if (!HardwareManager::instance().isEmulated())
        TedsChannelSelection::current().select(channel);
}

// 1035, 1034 and 1040: the largest load, the pinch load and the grip load.
void SendLoadLimits() {
    SendMaxLoadAllowed();
    LoadsManager& loads = LoadsManager::instance();
    SendToController(cControllerCommand_setPinchLoad,
                     ControllerCommandSink::commandFloat(loads.pinchLoadNegative()));
    SendToController(cControllerCommand_setGripLoad, ControllerCommandSink::commandFloat(loads.gripLoad()));
}

// 1037 for every line: whether the controller drives it as an output.
void SendLineTypes() {
    InputLineSettingsManager& lines = InputLineSettingsManager::instance();
    // Input lines are sent too, with 0.0, so that a line changed from output to input is also told
    // to the controller.
    for (std::int32_t line = kFirstLine; line <= kLastLine; ++line)
        SendToController(cControllerCommand_setOutputs, static_cast<float>(line - kFirstLine),
                         Flag(lines.isOutputLine(line)));
}

// 1036 for every output line: its level while nothing else drives it.
void SendOutputWakeups() {
    InputLineSettingsManager& lines = InputLineSettingsManager::instance();
    const InputLineSettingsManager::RecordPtr record = lines.firstRecord("InputLineSettings");
    for (std::int32_t line = kFirstLine; line <= kLastLine; ++line) {
        if (!lines.isOutputLine(line))
            continue;
        const bool high = record->fieldEquals(L"IOWakeup" + std::to_wstring(line), L"IOWakeupHigh");
        SendToController(cControllerCommand_setOutputLine, static_cast<float>(line - kFirstLine), Flag(high));
    }
}

} // namespace

void InitializeController() {
    // The heartbeat interval and the stop go out ahead of the group and are not part of it.
    SendToController(
        cControllerCommand_setMinHeartBeatInterval,
        static_cast<float>(ReadIniDouble(IniFileName, L"Controller", L"MinHeartBeatInterval", L"3.0")));
    SendToController(cControllerCommand_stopNow);
    SendToController(cControllerCommand_beginCommandGroup);
    ClearWatchdogError();
    SendToController(cControllerCommand_setStreamingRate, kStreamingRate);
    SendToController(cControllerCommand_reset);
    SendToController(cControllerCommand_resetWatches);
    SendToController(cControllerCommand_resetFoundLimits);
    SendToController(cControllerCommand_setTestNo, 0);
    SendToController(cControllerCommand_setStepNo, 0);
    SendToController(cControllerCommand_setEnableJoystick, 1.0f);
    ConfigureLoadCellCorrections();
    SendToController(cControllerCommand_setZeroOnLoad);
    SendToController(cControllerCommand_setZeroOnDistance);
    SendToController(cControllerCommand_setZeroOnExtensometer1);
    SendToController(cControllerCommand_setZeroOnExtensometer2);
    ZeroMassChannel();
    ResetMassScale();
    SendToController(cControllerCommand_switchToDatumNo, 0);
    SendLoadLimits();
    SendMaxVelocity();
    // The types go before the levels, so a line has been declared an output by the time its level
    // is sent.
    SendLineTypes();
    SendOutputWakeups();
    ReleaseElevatorButton();
    SendToController(cControllerCommand_endCommandGroup);
}

void ConfigureLoadCellCorrections() {
    const SmartCountedPtr<SettingsRecord> loadCell = CurrentLoadCellSource::current().requireCurrentRecord();
    const double lec =
        loadCell->fieldEquals(L"EnabledFlagLEC", L"Yes") ? LECSettings::lecFactor(*loadCell) : 1.0;
    SendToController(cControllerCommand_setLEC, ControllerCommandSink::commandFloat(lec));
    SetDeflectionCompensation();
    SelectTedsChannel(kExtensometerChannel);
    SendToController(cControllerCommand_enableCellCalibrations,
                     Flag(ExtensometerCorrectionsManager::instance().isCalibrationEnabled()));
    // The load cell comes second, so a real board is left with the load cell's chip selected when
    // this returns.
    SelectTedsChannel(kLoadCellChannel);
    SendToController(cControllerCommand_enableCellCalibrations,
                     Flag(loadCell->fieldEquals(L"EnabledFlagCellCalibrations", L"Yes")));
}

// Leaves out the stop, the resets, the zero points and the output levels that InitializeController
// sends.
void ResendStandSettings() {
    SendToController(cControllerCommand_beginCommandGroup);
    ConfigureLoadCellCorrections();
    SendLoadLimits();
    SendLineTypes();
    SendToController(cControllerCommand_endCommandGroup);
}

// An unread model (0) or one the catalogue has no key for returns before anything is changed or
// sent. The identified flag then keeps its earlier value; it is not cleared here.
void SendStageLoadLimits() {
    const std::uint8_t model = LoadCellTedsModel();
    if (model == 0)
        return;
    const ZendalDataGuid cell = LoadCellTableKeyForModel(model);
    if (cell.text().empty())
        return;
    SetLoadCellIdentifiedFlag(true);
    LoadsManager& loads = LoadsManager::instance();
    const LoadsManager::RecordPtr record = loads.firstRecord("LoadsSettings");
    record->setFieldText(L"CurLoadCell", cell.text());
    // The cell must be selected before the zone is worked out below, as that uses the selected
    // cell's capacity.
    LoadCellTableSelect(cell);

    SendToController(cControllerCommand_beginCommandGroup);
    const auto oldMaximum =
        static_cast<float>(ReadIniDouble(IniFileName, L"Options", L"OldMaxStageLoad", L"50000"));
    // The ini value is narrowed to float before this exact comparison. With the defaults a
    // capacity of 50000 becomes 52000 and is sent; on the next call 52000 no longer equals 50000,
    // so nothing is raised or sent again. A frame with some other capacity is left as it is.
    if (FrameCapacity() == oldMaximum) {
        SetFrameCapacity(
            static_cast<float>(ReadIniDouble(IniFileName, L"Options", L"NewMaxStageLoad", L"52000")));
        SharedMemoryLog::instance().printf("setMinMaxStageLoad = %.12g\n",
                                           static_cast<double>(FrameCapacity()));
        SendToController(cControllerCommand_setStageLoadLimit, FrameCapacity());
    }
    // Stored whether or not the limit was raised, so that the record holds the capacity now in
    // force.
    record->atKey(L"FrameCapacity")->setDouble(FrameCapacity());

    const double zonePercent =
        ReadIniDouble(IniFileName, L"Controller", L"LoadContinuationZoneSizePercent", L".005");
    SharedMemoryLog::instance().printf("setLoadContinuationZoneSize = %.12g\n", zonePercent);
    // The setting is a percentage, hence the 0.01: a capacity of 10000 with the default .005 gives
    // 10000 * 0.01 * 0.005 = 0.5.
    SendToController(cControllerCommand_setLoadContinuationZone,
                     ControllerCommandSink::commandFloat(SelectedLoadCellCapacity() * 0.01 * zonePercent));
    SendToController(cControllerCommand_endCommandGroup);
}

void ResetController() {
    SendToController(cControllerCommand_reset);
}

void ClearWatchdogError() {
    SendToController(cControllerCommand_clearWatchdogError);
}

void PressElevatorButton() {
    SendToController(cControllerCommand_setElevatorButton, 1.0f);
}

void ReleaseElevatorButton() {
    SendToController(cControllerCommand_setElevatorButton);
}

bool LoadCellIdentifiedFlag() {
    return gLoadCellIdentified;
}

void SetLoadCellIdentifiedFlag(bool identified) {
    gLoadCellIdentified = identified;
}

TedsChannelSelection::~TedsChannelSelection() = default;

void TedsChannelSelection::select(std::uint8_t channel) {
    VNTAxis_CNCSetTEDSChannel(channel);
}

// The double is looked up on each call, so one put in place later is used from the next selection
// on.
TedsChannelSelection& TedsChannelSelection::current() {
    if (TedsChannelSelection* const fake = ZendalInstanceSeam<TedsChannelSelection>::override())
        return *fake;
    static TedsChannelSelection board;
    return board;
}
