// The text import of samples on arbitrary input: the first byte picks the line parser (with or without
// the export's second pair) or the whole file reader. Neither may crash, read past the bytes or keep a
// sample the parser did not fill.
#include "FuzzDataFolder.h"
#include "FuzzInputFile.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RunLoadQueue.h"
#include "RunWorkers.h"
#include "SampleMaker.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The import hands the finished run to the run-file writer and a run without samples to the loader;
// neither is under test. Their requests are dropped, so that no run outlives its input: an input that
// keeps memory makes the fuzzer look for leaks, which costs a tenth of a second each time.
class DroppingRunWorkers : public RunWorkers {
public:
    void startRawDataExportThread() override {}
    void startRunFileWriterThread(const std::wstring&, const std::wstring&, const SmartCountedPtr<KvRun>&) override {}
    void startRunLoaderThread(const std::wstring&, const std::wstring&, const SmartCountedPtr<KvRun>&, std::int32_t,
                              const std::vector<std::int32_t>&, std::int32_t) override {}
};

// A file of a few thousand bytes reaches every branch of the parsers; longer ones only repeat lines.
constexpr std::size_t kMaxInputBytes = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UsePrivateDataFolder();
    static DroppingRunWorkers workers;
    RunWorkers::install(&workers);
    // The first imports build the program-wide catalogues (users, phrases); built here, they are not
    // taken for memory that the first inputs keep.
    static const char kWithSample[] = "\x02" "1\t0.25\t4\tN\t4\tN\t1\tmm\t1\tmm\t3\tmm/s\t0\n";
    static const char kWithoutSample[] = "\x02";
    for (const std::string_view input : {std::string_view(kWithSample), std::string_view(kWithoutSample)})
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxInputBytes)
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
        const StreamMessagePtr sample = MakeSample(StreamMessage{.m_mv = 0});
        if (ParseRawDataLine(line, sample, mode == 1) && (sample->m_mv != 2 || sample->m_cc != 1))
            __builtin_trap();
        return 0;
    }
    KvTest test;
    const bool imported = test.importRunFromCsv(L"input.csv");
    RunLoadQueue().clear();
    if (imported && !test.currentRun())
        __builtin_trap();
    if (test.currentRun())
        for (const StreamMessagePtr& sample : test.currentRun()->samples())
            if (sample->m_mv != 2 || sample->m_cc != 1)
                __builtin_trap();
    return 0;
}
