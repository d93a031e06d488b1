// The text import of samples on arbitrary input: the first byte picks the line parser (with or without
// the export's second pair) or the whole file reader. Neither may crash, read past the bytes or keep a
// sample the parser did not fill.
#include "FuzzInputFile.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Every file it opens holds the input.
class InputOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring&, bool, bool) override {
        return SmartCountedPtr<NimbralOSFileForReading>(new InputFile(data, size));
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    static const SmartCountedPtr<InputOSMain> osMain(new InputOSMain);
    osMain->data = data;
    osMain->size = size;
    OSMainAccess::Scoped useOSMain(osMain);
    if (mode < 2) {
        const std::wstring line = Vantrel::Text::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
        const StreamMessagePtr sample = MakeCounted<StreamMessage>(StreamMessage{.m_mv = 0});
        if (ParseRawDataLine(line, sample, mode == 1) && (sample->m_mv != 2 || sample->m_cc != 1))
            __builtin_trap();
        return 0;
    }
    KvTest test;
    const bool imported = test.importRunFromCsv(L"input.csv");
    if (imported && !test.currentRun())
        __builtin_trap();
    if (test.currentRun())
        for (const StreamMessagePtr& sample : test.currentRun()->samples())
            if (sample->m_mv != 2 || sample->m_cc != 1)
                __builtin_trap();
    return 0;
}
