/*
 * Switches the compensation on or off with one controller command, reading the current load-cell
 * record at each call. Nothing is kept between calls, so a changed record needs another call to
 * reach the controller.
 */
#include "SetDeflectionCompensation.h"

#include "ControllerCommandSink.h"
#include "CurrentLoadCellSource.h"
#include "SharedMemoryLog.h"

void SetDeflectionCompensation() {
    const CurrentLoadCellSource& loadCell = CurrentLoadCellSource::current();
    if (!loadCell.requireCurrentRecord()->fieldEquals(L"EnabledFlagDeflection", L"Yes")) {
        TurnDeflectionCompensationOff();
        return;
    }
    // Read before anything is sent or logged, so a throw here leaves both untouched.
    const float perForce = ControllerCommandSink::commandFloat(loadCell.deflectionPerForce());
    ControllerCommandSink::current().send(kSetDeflectionCompCommand, perForce);
    SharedMemoryLog::instance().write(L"TURNING DEFLECTION COMP ON\n");
}

void TurnDeflectionCompensationOff() {
    ControllerCommandSink::current().send(kSetDeflectionCompCommand, 0.0f, 0.0f, 0.0f);
    SharedMemoryLog::instance().write(L"TURNING DEFLECTION COMP OFF\n");
}
