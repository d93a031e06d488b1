#pragma once

#include <cstdint>

// The stand settings the controller must hold before and between tests (heartbeat, streaming rate,
// zero points, load-cell corrections, jogging limits, the input and output lines, the stage load limit
// and the load continuation zone), each sent as one group of controller commands through
// ControllerCommandSink, and a few single commands. None reports anything: the command sender logs what
// it could not deliver. A missing settings record or field throws BaseException "operator->() NULL PTR".
// GUI thread only.

// The full set-up of a fresh controller, once the stand hardware has started.
void InitializeController();
// 1048 (linear error correction, 1.0 without it), the deflection compensation, then for the
// extensometer's and the load cell's identification chip in turn: its channel selected on the board
// (not with the emulated stand, which has none) and 1050 switching that chip's calibration. The
// selection decides which chip the following 1050 addresses, so each 1050 follows its own selection.
void ConfigureLoadCellCorrections();
// The stand-settings group sent when the operator leaves the settings: corrections, load limits and
// the line types.
void ResendStandSettings();
// After the identification chips were read: a load cell whose model the catalogue knows becomes the
// current cell (marked identified), the stage load limit is raised once from the old to the new
// largest frame capacity, and the load continuation zone follows the cell's capacity.
void SendStageLoadLimits();
// 1000, all arguments 0.
void ResetController();
// 1047, all arguments 0.
void ClearWatchdogError();
// 1031 with 1.0, and with 0.
void PressElevatorButton();
void ReleaseElevatorButton();

// A load cell was identified: set by SendStageLoadLimits for a cell the catalogue knows, cleared when
// the sample intake reports the load cell removed. False at start.
bool LoadCellIdentifiedFlag();
void SetLoadCellIdentifiedFlag(bool identified);

// The board's choice of the identification chip that the next chip calls address (0 load cell, 1
// extensometer), outside the command stream. A test double first (ZendalInstanceSeam), else the board
// library's call, whose result is not looked at.
class TedsChannelSelection {
public:
    TedsChannelSelection() = default;
    TedsChannelSelection(const TedsChannelSelection&) = delete;
    TedsChannelSelection& operator=(const TedsChannelSelection&) = delete;
    virtual ~TedsChannelSelection();

    virtual void select(std::uint8_t channel);

    static TedsChannelSelection& current();
};
