/*
 * Unpacks the caller's command bytes into a record and packs the record's fields into a datagram
 * payload.
 */
#include "ControllerCommandRecord.h"

#include "ByteOrder.h"

namespace Vantrel::Board {

ControllerCommandRecord ControllerCommandRecord::fromBytes(const std::uint8_t* bytes) {
    ControllerCommandRecord record;
    record.kind = static_cast<std::int32_t>(ReadLittleEndian32(bytes));
    record.step = static_cast<std::int32_t>(ReadLittleEndian32(bytes + 4));
    record.third = static_cast<std::int32_t>(ReadLittleEndian32(bytes + 8));
    record.code = static_cast<std::int32_t>(ReadLittleEndian32(bytes + 12));
    // The floats follow the four integers, at offsets 16, 20 and 24.
    for (int index = 0; index < 3; ++index)
        record.data[index] = ReadLittleEndianFloat(bytes + 16 + 4 * index);
    return record;
}

PayloadBuilder ControllerCommandRecord::payload() const {
    PayloadBuilder payload;
    // The order of the calls is the layout on the wire. The casts keep the low 16 bits, so a step
    // of 65537 goes out as 1.
    payload.u16(static_cast<std::uint16_t>(step))
        .i32(third)
        .u16(static_cast<std::uint16_t>(code))
        .f32(data[0])
        .f32(data[1])
        .f32(data[2]);
    return payload;
}

} // namespace Vantrel::Board
