/*
 * Converts a controller command between its struct and the 28-byte record. Writer and reader go
 * through the fields in the same order, which is the wire format, so a change to one needs the
 * same change in the other.
 */
#include "ControllerCommand.h"

#include "LittleEndianFields.h"

ControllerCommand ControllerCommand::make(std::int32_t code, float data1, float data2, float data3) {
    ControllerCommand command;
    command.m_code = code;
    command.m_data1 = data1;
    command.m_data2 = data2;
    command.m_data3 = data3;
    return command;
}

ControllerCommand::Bytes ControllerCommand::toBytes() const {
    Bytes bytes{};
    LittleEndianFieldWriter writer(bytes);
    // Each field takes four bytes, which puts the code at offset 12 and the first data value at
    // 16. Code 1004 is written there as EC 03 00 00.
    writer.putInt(m_kind);
    writer.putInt(m_step);
    writer.putInt(m_value);
    writer.putInt(m_code);
    writer.putFloat(m_data1);
    writer.putFloat(m_data2);
    writer.putFloat(m_data3);
    return bytes;
}

std::optional<ControllerCommand> ControllerCommand::fromBytes(std::span<const std::uint8_t> bytes) {
    // 27 bytes give nothing, while of 30 bytes the last two are ignored. The kind and the code are
    // not checked here, so a caller must judge them itself.
    if (bytes.size() < kByteSize)
        return std::nullopt;
    LittleEndianFieldReader reader(bytes.first(kByteSize));
    ControllerCommand command;
    command.m_kind = reader.getInt();
    command.m_step = reader.getInt();
    command.m_value = reader.getInt();
    command.m_code = reader.getInt();
    command.m_data1 = reader.getFloat();
    command.m_data2 = reader.getFloat();
    command.m_data3 = reader.getFloat();
    return command;
}
