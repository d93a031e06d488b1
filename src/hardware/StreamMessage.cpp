/*
 * Converts a sample to and from its 64-byte form by passing the fields one after another through a
 * little-endian writer or reader. No offsets are written down: a field's place follows from the
 * calls before it, so both methods must name the same fields with the same types in the same
 * order.
 */
#include "StreamMessage.h"

#include "LittleEndianFields.h"

StreamMessage::Bytes StreamMessage::toBytes() const {
    Bytes bytes{};
    LittleEndianFieldWriter writer(bytes);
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
    // Bytes past the first 64 are ignored, and the reader never sees them.
    LittleEndianFieldReader reader(bytes.first(kByteSize));
    StreamMessage message;
    // The stored kind replaces the default unchecked; callers must test it if it matters.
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
