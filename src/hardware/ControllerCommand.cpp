#include "ControllerCommand.h"

#include <bit>

namespace {

// Little-endian 32-bit fields, written and read one by one so the layout never depends on the host.
class CommandFieldWriter {
public:
    explicit CommandFieldWriter(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

    void putWord(std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes[m_offset++] = static_cast<std::uint8_t>(word >> shift);
    }
    void putInt(std::int32_t value) { putWord(static_cast<std::uint32_t>(value)); }
    void putFloat(float value) { putWord(std::bit_cast<std::uint32_t>(value)); }

private:
    std::span<std::uint8_t> m_bytes;
    std::size_t m_offset{0};
};

class CommandFieldReader {
public:
    explicit CommandFieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint32_t getWord() {
        std::uint32_t word = 0;
        for (int shift = 0; shift < 32; shift += 8)
            word |= static_cast<std::uint32_t>(m_bytes[m_offset++]) << shift;
        return word;
    }
    std::int32_t getInt() { return static_cast<std::int32_t>(getWord()); }
    float getFloat() { return std::bit_cast<float>(getWord()); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset{0};
};

} // namespace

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
    CommandFieldWriter writer(bytes);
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
    if (bytes.size() < kByteSize)
        return std::nullopt;
    CommandFieldReader reader(bytes.first(kByteSize));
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
