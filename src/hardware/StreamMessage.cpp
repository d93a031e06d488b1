#include "StreamMessage.h"

#include <bit>

namespace {

// Little-endian 32-bit fields, written and read one by one so the layout never depends on the host.
class SampleFieldWriter {
public:
    explicit SampleFieldWriter(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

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

class SampleFieldReader {
public:
    explicit SampleFieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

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

StreamMessage::Bytes StreamMessage::toBytes() const {
    Bytes bytes{};
    SampleFieldWriter writer(bytes);
    writer.putInt(m_mv);
    writer.putInt(m_tn);
    writer.putInt(m_sn);
    writer.putInt(m_ts);
    writer.putFloat(m_wl);
    writer.putFloat(m_l);
    writer.putFloat(m_wd);
    writer.putFloat(m_d);
    writer.putFloat(m_v);
    writer.putInt(m_i);
    writer.putFloat(m_e1);
    writer.putFloat(m_e2);
    writer.putInt(m_s);
    writer.putInt(m_cc);
    writer.putFloat(m_fd);
    writer.putInt(m_ex);
    return bytes;
}

std::optional<StreamMessage> StreamMessage::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kByteSize)
        return std::nullopt;
    SampleFieldReader reader(bytes.first(kByteSize));
    StreamMessage message;
    message.m_mv = reader.getInt();
    message.m_tn = reader.getInt();
    message.m_sn = reader.getInt();
    message.m_ts = reader.getInt();
    message.m_wl = reader.getFloat();
    message.m_l = reader.getFloat();
    message.m_wd = reader.getFloat();
    message.m_d = reader.getFloat();
    message.m_v = reader.getFloat();
    message.m_i = reader.getInt();
    message.m_e1 = reader.getFloat();
    message.m_e2 = reader.getFloat();
    message.m_s = reader.getInt();
    message.m_cc = reader.getInt();
    message.m_fd = reader.getFloat();
    message.m_ex = reader.getInt();
    return message;
}
