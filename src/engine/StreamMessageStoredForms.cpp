/*
 * Stores and restores samples in two forms, packed bytes and XML elements. In both, the version in
 * m_mv decides whether the "ex" field of a stored sample counts. The XML reader is fed one element
 * at a time: "mv" opens a sample, and the next "mv" or takeSamples() closes it.
 * StreamMessageReadXml drives that same reader over sibling elements to get a single sample.
 */
#include "StreamMessageStoredForms.h"

#include "SampleMaker.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "ZendiTextConversion.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The packed form of a sample stored before "ex" was added.
constexpr std::size_t kByteSizeWithoutExtensometerFlag = StreamMessage::kByteSize - 4;
// Shared by the writer and both readers: with another value, binary files already stored would be
// read with the wrong sample size.
constexpr std::int32_t kFirstVersionWithExtensometerFlag = 2;

} // namespace

bool StreamMessageWriteBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample) {
    const StreamMessage::Bytes bytes = sample.toBytes();
    // "ex" only where the reader looks for it, so a sample of an older version does not shift the next.
    const std::size_t size =
        sample.m_mv >= kFirstVersionWithExtensometerFlag ? bytes.size() : kByteSizeWithoutExtensometerFlag;
    return file->writeBytes(bytes.data(), static_cast<int>(size));
}

StreamMessagePtr StreamMessageReadBinary(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    // Zeroed, so that the four tail bytes not read for an older version are still defined.
    StreamMessage::Bytes bytes{};
    const int headSize = static_cast<int>(kByteSizeWithoutExtensometerFlag);
    // The head comes first because its version tells whether four more bytes belong to this
    // sample. A short read, as at the end of the file, gives an empty pointer.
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
    // Must be written first: the reader opens a sample at "mv" and drops fields that come before
    // one.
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
    // Written for every version; finishSample() sets it back to 0 below version 2.
    integer(L"ex", sample.m_ex);
}

namespace {

// Each table row sets exactly one of the two member pointers, and that choice selects ReadInteger
// or ReadReal.
struct XmlField {
    std::u16string_view key;
    std::int32_t StreamMessage::*integer = nullptr;
    float StreamMessage::*real = nullptr;
};

// "mv" is not here: it begins a sample.
constexpr XmlField kXmlFields[] = {
    {u"tn", &StreamMessage::m_tn}, {u"sn", &StreamMessage::m_sn}, {u"ts", &StreamMessage::m_ts},
    {u"wl", nullptr, &StreamMessage::m_wl}, {u"l", nullptr, &StreamMessage::m_l},
    {u"wd", nullptr, &StreamMessage::m_wd}, {u"d", nullptr, &StreamMessage::m_d},
    {u"v", nullptr, &StreamMessage::m_v}, {u"i", &StreamMessage::m_i},
    {u"e1", nullptr, &StreamMessage::m_e1}, {u"e2", nullptr, &StreamMessage::m_e2},
    {u"s", &StreamMessage::m_s}, {u"cc", &StreamMessage::m_cc},
    {u"fd", nullptr, &StreamMessage::m_fd}, {u"ex", &StreamMessage::m_ex},
};

// The number's characters as narrow text after leading blanks and a "+": empty for a character
// beyond ASCII. The first comma becomes a point.
std::string_view NumberText(std::u16string_view text, char (&buffer)[64]) {
    // Blanks and "+" must go because std::from_chars accepts neither: " +1,5" becomes "1.5".
    std::size_t start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t' || text[start] == u'\r' ||
                                   text[start] == u'\n'))
        ++start;
    if (start < text.size() && text[start] == u'+')
        ++start;
    std::size_t count = 0;
    bool comma = false;
    for (std::size_t i = start; i < text.size() && count < sizeof buffer; ++i) {
        char16_t unit = text[i];
        // Ends the number but keeps what came before, so "12" followed by such a character still
        // gives "12".
        if (unit > 0x7F)
            break;
        if (unit == u',' && !comma) {
            comma = true;
            unit = u'.';
        }
        buffer[count++] = static_cast<char>(unit);
    }
    // The view points into the caller's buffer, which must outlive it; no terminating null is
    // written.
    return {buffer, count};
}

std::int32_t ReadInteger(std::u16string_view text) {
    char buffer[64];
    const std::string_view digits = NumberText(text, buffer);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    static_cast<void>(end);
    // 3000000000 parses in 64 bits but fails this range check and gives 0. Text after the digits
    // is ignored, so "12,7" gives 12.
    if (error != std::errc() || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

float ReadReal(std::u16string_view text) {
    char buffer[64];
    const std::string_view digits = NumberText(text, buffer);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    static_cast<void>(end);
    // Text without a leading number, or with one outside the range of double, gives 0.
    return error == std::errc() ? static_cast<float>(value) : 0.0f;
}

} // namespace

void StreamMessageXmlReader::element(std::u16string_view name, std::u16string_view text) {
    if (name == u"mv") {
        // Stores the previous sample before the next line replaces it.
        finishSample();
        m_sample = StreamMessage{};
        m_sample->m_mv = ReadInteger(text);
        m_sample->m_ex = 0;
        return;
    }
    // Fields ahead of the first "mv" belong to no sample.
    if (!m_sample)
        return;
    for (const XmlField& field : kXmlFields) {
        if (field.key != name)
            continue;
        if (field.integer)
            (*m_sample).*field.integer = ReadInteger(text);
        else
            (*m_sample).*field.real = ReadReal(text);
        // Names missing from the table fall through unnoticed; a field given twice keeps its last
        // value.
        return;
    }
}

void StreamMessageXmlReader::finishSample() {
    // Lets the first "mv" and a repeated takeSamples() pass without adding a sample.
    if (!m_sample)
        return;
    if (m_sample->m_mv < kFirstVersionWithExtensometerFlag)
        m_sample->m_ex = 0;
    m_samples.push_back(MakeSample(*m_sample));
    m_sample.reset();
}

std::vector<StreamMessagePtr> StreamMessageXmlReader::takeSamples() {
    // No further "mv" follows the last sample, so it is closed here.
    finishSample();
    return std::exchange(m_samples, {});
}

// On success the iterator is left on the next sample's "mv", or null after the last sibling, so
// repeated calls walk through the samples.
StreamMessagePtr StreamMessageReadXml(XMLElement*& iterator) {
    if (!iterator || !iterator->findSibling(L"mv", iterator))
        return {};
    StreamMessageXmlReader reader;
    // Up to the next sample's "mv": a field this sample lacks is not taken from the next one.
    do {
        reader.element(Vantrel::Text::ToUtf16(iterator->name()), Vantrel::Text::ToUtf16(iterator->text()));
        iterator = iterator->nextSibling();
    } while (iterator && !iterator->nameEquals(L"mv"));
    std::vector<StreamMessagePtr> samples = reader.takeSamples();
    // The loop fed one "mv" only, its first element, so the list holds exactly one sample.
    return samples.front();
}
