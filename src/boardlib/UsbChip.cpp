/*
 * Finds an operation's driver name by using the enumerator's value as a table index, so the table
 * must keep the order of UsbOperation.
 */
#include "UsbChip.h"

namespace Vantrel::Board {

const char* UsbOperationName(UsbOperation operation) {
    static const char* const kNames[kUsbOperationCount] = {
        "FT_Write",
        "FT_Read",
        "FT_Open",
        "FT_OpenEx",
        "FT_Close",
        "FT_ListDevices",
        "FT_GetQueueStatus",
        "FT_ResetDevice",
        "FT_SetTimeouts",
        "FT_Purge",
        "FT_CreateDeviceInfoList",
        "FT_GetDeviceInfoDetail",
        "FT_SetUSBParameters",
        "FT_SetChars",
        "FT_SetLatencyTimer",
        "FT_SetBitMode",
    };
    const auto index = static_cast<int>(operation);
    // Values outside 0 to 15 never reach the table; kPurge, value 9, gives FT_Purge.
    return index >= 0 && index < kUsbOperationCount ? kNames[index] : "";
}

} // namespace Vantrel::Board
