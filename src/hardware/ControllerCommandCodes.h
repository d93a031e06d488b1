/*
 * Gives names to the numbers that go into a command's code field. The codes run without a gap from
 * 1000 to 1061 and travel to the receiver as plain 32-bit integers, so an existing number must
 * keep its meaning: renumbering one side alone would make the other carry out a different command.
 * Each constant is inline, so the header can be included in many source files without duplicate
 * definitions.
 */
#pragma once

#include <cstdint>

// The command codes the controller and the demonstration stage understand, named after what the
// controller does. Arguments travel as floats: flags and indexes as 1.0 / 0.0, values in newtons,
// millimetres, millimetres per minute and samples per second.
inline constexpr std::int32_t cControllerCommand_reset = 1000;
inline constexpr std::int32_t cControllerCommand_resetWatches = 1001;
inline constexpr std::int32_t cControllerCommand_resetFoundLimits = 1002;
inline constexpr std::int32_t cControllerCommand_stopMotion = 1003;
// This is the code SendStopNow sends, as the record 2, 0, 0, 1004 followed by three zero floats.
// It is distinct from 1003, so the two must not be swapped.
inline constexpr std::int32_t cControllerCommand_stopNow = 1004;
// Command velocities are per minute, whereas some controller settings, such as the hold force
// maximum velocity, are named in mm/s. A value carried from one to the other needs the factor 60:
// 2 mm/s is 120 mm/min.
inline constexpr std::int32_t cControllerCommand_moveAtVelocity = 1005;
inline constexpr std::int32_t cControllerCommand_gotoLoadAtVelocity = 1006;
inline constexpr std::int32_t cControllerCommand_gotoDistanceAtVelocity = 1007;
inline constexpr std::int32_t cControllerCommand_holdLoad = 1008;
inline constexpr std::int32_t cControllerCommand_holdDistance = 1009;
inline constexpr std::int32_t cControllerCommand_setStreamingRate = 1010;
inline constexpr std::int32_t cControllerCommand_gotoWorldDistanceAtVelocity = 1011;
inline constexpr std::int32_t cControllerCommand_setMinLoadForMove = 1012;
inline constexpr std::int32_t cControllerCommand_setMaxLoadForMove = 1013;
inline constexpr std::int32_t cControllerCommand_setMinDistanceForMove = 1014;
inline constexpr std::int32_t cControllerCommand_setMaxDistanceForMove = 1015;
inline constexpr std::int32_t cControllerCommand_setMinBreak = 1016;
inline constexpr std::int32_t cControllerCommand_setBreakPercent = 1017;
inline constexpr std::int32_t cControllerCommand_setBreakAfterDropLoad = 1018;
inline constexpr std::int32_t cControllerCommand_setLoadContinuationZone = 1019;
inline constexpr std::int32_t cControllerCommand_setDistanceContinuationZone = 1020;
// The group's start and end are two separate commands, and each is delivered on its own. The
// sender does not pair them, so a caller has to check both answers if it relies on the group being
// complete.
inline constexpr std::int32_t cControllerCommand_beginCommandGroup = 1021;
inline constexpr std::int32_t cControllerCommand_endCommandGroup = 1022;
// Whole numbers sent as float arguments are exact up to 16777216; 16777217 would arrive as
// 16777216.
inline constexpr std::int32_t cControllerCommand_setTestNo = 1023;
// This is a command of its own and does not set the record's step field, which stays 0.
inline constexpr std::int32_t cControllerCommand_setStepNo = 1024;
inline constexpr std::int32_t cControllerCommand_setZeroOnLoad = 1025;
inline constexpr std::int32_t cControllerCommand_setZeroOnDistance = 1026;
inline constexpr std::int32_t cControllerCommand_switchToDatumNo = 1027;
inline constexpr std::int32_t cControllerCommand_presetLoad = 1028;
inline constexpr std::int32_t cControllerCommand_presetDistance = 1029;
inline constexpr std::int32_t cControllerCommand_clearSecondDatum = 1030;
inline constexpr std::int32_t cControllerCommand_setElevatorButton = 1031;
inline constexpr std::int32_t cControllerCommand_heartbeat = 1032;
inline constexpr std::int32_t cControllerCommand_setMinHeartBeatInterval = 1033;
inline constexpr std::int32_t cControllerCommand_setPinchLoad = 1034;
inline constexpr std::int32_t cControllerCommand_setMaxLoadCellPercent = 1035;
inline constexpr std::int32_t cControllerCommand_setOutputLine = 1036;
inline constexpr std::int32_t cControllerCommand_setOutputs = 1037;
inline constexpr std::int32_t cControllerCommand_holdAtLoad = 1038;
inline constexpr std::int32_t cControllerCommand_setStageLoadLimit = 1039;
inline constexpr std::int32_t cControllerCommand_setGripLoad = 1040;
inline constexpr std::int32_t cControllerCommand_saveLoadAndDistanceZero = 1041;
inline constexpr std::int32_t cControllerCommand_restoreLoadAndDistanceZero = 1042;
inline constexpr std::int32_t cControllerCommand_restoreLoadZero = 1043;
inline constexpr std::int32_t cControllerCommand_moveToLoadAtVelocity = 1044;
inline constexpr std::int32_t cControllerCommand_moveToLoadAtVelocityReverse = 1045;
inline constexpr std::int32_t cControllerCommand_clearMoveToLoad = 1046;
inline constexpr std::int32_t cControllerCommand_clearWatchdogError = 1047;
inline constexpr std::int32_t cControllerCommand_setLEC = 1048;
inline constexpr std::int32_t cControllerCommand_setDeflectionComp = 1049;
inline constexpr std::int32_t cControllerCommand_enableCellCalibrations = 1050;
inline constexpr std::int32_t cControllerCommand_setJoystickSpeed = 1051;
inline constexpr std::int32_t cControllerCommand_setEnableJoystick = 1052;
inline constexpr std::int32_t cControllerCommand_setMinMaxTravelForMove = 1053;
inline constexpr std::int32_t cControllerCommand_setPauseState = 1054;
inline constexpr std::int32_t cControllerCommand_setPauseButtonArmed = 1055;
// The matching code for the second extensometer is 1059, not the next number, so it cannot be had
// by adding an index to this one.
inline constexpr std::int32_t cControllerCommand_setZeroOnExtensometer1 = 1056;
inline constexpr std::int32_t cControllerCommand_setRemoveExtensometer = 1057;
inline constexpr std::int32_t cControllerCommand_gotoLoadAtRate = 1058;
inline constexpr std::int32_t cControllerCommand_setZeroOnExtensometer2 = 1059;
inline constexpr std::int32_t cControllerCommand_setScalarOnExtensometer2 = 1060;
// The highest code in use. A new one goes after it, and the range noted beside the command's code
// field then has to grow too.
inline constexpr std::int32_t cControllerCommand_setMaxExtensometerForMove = 1061;
