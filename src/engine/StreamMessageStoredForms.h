#pragma once

#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "SampleQueue.h"
#include "SmartCountedPtr.h"

// The two stored forms of a sample, written once per sample by the run and the archive writers.
//
// Packed: the sixteen fields as their 4 raw bytes in key order, 64 bytes. A sample whose "mv" is below 2
// was stored by earlier versions without "ex": it takes 60 bytes on reading and its "ex" stays 0.
// XML: one element per field named by its key, integers "%d", floats "%14.12lf".

// False when the file reports a failed write.
bool StreamMessageWriteBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample);
// A new sample; empty when the file ends inside it.
StreamMessagePtr StreamMessageReadBinary(const SmartCountedPtr<NimbralOSFileForReading>& file);

void StreamMessageWriteXml(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessage& sample);
