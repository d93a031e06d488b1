#include "StreamMessageStoredForms.h"

#include "SampleMaker.h"
#include "XMLElementWriters.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The packed form of a sample stored before "ex" was added.
constexpr std::size_t kByteSizeWithoutExtensometerFlag = StreamMessage::kByteSize - 4;
constexpr std::int32_t kFirstVersionWithExtensometerFlag = 2;

} // namespace

bool StreamMessageWriteBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample) {
    const StreamMessage::Bytes bytes = sample.toBytes();
    return file->writeBytes(bytes.data(), static_cast<int>(bytes.size()));
}

StreamMessagePtr StreamMessageReadBinary(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    StreamMessage::Bytes bytes{};
    const int headSize = static_cast<int>(kByteSizeWithoutExtensometerFlag);
    if (file->read(bytes.data(), static_cast<int>(bytes.size()), headSize) != headSize)
        return {};
    std::int32_t version = 0;
    std::memcpy(&version, bytes.data(), sizeof version);
    if (version >= kFirstVersionWithExtensometerFlag) {
        const int tailSize = static_cast<int>(bytes.size() - kByteSizeWithoutExtensometerFlag);
        if (file->read(bytes.data() + headSize, tailSize, tailSize) != tailSize)
            return {};
    }
    return MakeSample(*StreamMessage::fromBytes(bytes));
}

void StreamMessageWriteXml(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample) {
    const auto integer = [&file](const wchar_t* key, std::int32_t value) { XMLWriteInt(file, key, value); };
    const auto real = [&file](const wchar_t* key, float value) { XMLWriteFloat(file, key, value); };
    integer(L"mv", sample.m_mv);
    integer(L"tn", sample.m_tn);
    integer(L"sn", sample.m_sn);
    integer(L"ts", sample.m_ts);
    real(L"wl", sample.m_wl);
    real(L"l", sample.m_l);
    real(L"wd", sample.m_wd);
    real(L"d", sample.m_d);
    real(L"v", sample.m_v);
    integer(L"i", sample.m_i);
    real(L"e1", sample.m_e1);
    real(L"e2", sample.m_e2);
    integer(L"s", sample.m_s);
    integer(L"cc", sample.m_cc);
    real(L"fd", sample.m_fd);
    integer(L"ex", sample.m_ex);
}
