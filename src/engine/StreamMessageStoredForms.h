#pragma once

#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "SampleQueue.h"
#include "SmartCountedPtr.h"

#include <optional>
#include <string_view>
#include <vector>

class XMLElement;

// The two stored forms of a sample, written once per sample by the run and the archive writers.
//
// Packed: the sixteen fields as their 4 raw bytes in key order, 64 bytes. A sample whose "mv" is below 2
// is stored without "ex", as earlier versions did: 60 bytes, and its "ex" reads as 0.
// XML: one element per field named by its key, integers "%d", floats "%14.12lf".

// False when the file reports a failed write.
bool StreamMessageWriteBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample);
// A new sample; empty when the file ends inside it.
StreamMessagePtr StreamMessageReadBinary(const SmartCountedPtr<NimbralOSFileForReading>& file);

void StreamMessageWriteXml(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample);
// The sample whose "mv" is the iterator's element or a following sibling, with the fields up to the next
// "mv"; the iterator moves past them. Empty, the iterator unchanged, when no "mv" follows.
StreamMessagePtr StreamMessageReadXml(XMLElement*& iterator);

// Reads the XML form as a streaming reader meets its elements, one name and text at a time, without a
// tree: "mv" begins a new sample, the other keys fill its fields (a missing one stays 0, "ex" is kept
// only from "mv" 2 on), and any other name ("v", "n") is passed over. Numbers read as "%d" and "%lf"
// (the first comma as the decimal point); a text that does not read gives 0.
class StreamMessageXmlReader {
public:
    void element(std::u16string_view name, std::u16string_view text);
    // The samples read, in document order; the reader starts over.
    std::vector<StreamMessagePtr> takeSamples();

private:
    void finishSample();

    std::optional<StreamMessage> m_sample;
    std::vector<StreamMessagePtr> m_samples;
};
