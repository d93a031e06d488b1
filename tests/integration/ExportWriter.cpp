// Writes the results export (comma- and tab-separated) and a raw-data export of a small test into the
// data folder given as the first argument, for the csv check beside it.
#include "FilesOSMain.h"
#include "KvTest.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "SampleMaker.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A step that has nothing but a class name, enough to put a named step in the test's list.
class NamedStep : public KvTestStep {
public:
    explicit NamedStep(std::wstring name) : m_name(std::move(name)) {}
    std::wstring className() const override { return m_name; }

private:
    std::wstring m_name;
};

class ValueCoefficient : public KvCoefficient {
public:
    // The label serves as id, as label and as the name of the value's field. The holder must be
    // set before its type and text, as both go through it.
    ValueCoefficient(const std::wstring& label, std::int32_t kind, const std::wstring& value) {
        setCoefficientId(label);
        setLabel(label);
        setValueHolder(MakeCounted<CoefficientField>(label, L"", 1));
        valueHolder()->setTextType(kind);
        valueHolder()->fromWideString(value);
    }
    std::wstring className() const override { return L"KvValue"; }
};

// Replaces the whole file on each call. The temporary stream closes at the end of the statement,
// so the text is on disk before the export that follows. The Settings folder must already exist.
void WriteIni(const std::string& dataDir, const char* text) {
    std::ofstream(dataDir + "/Settings/Vantrel.ini") << text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1];
    // Overwrites an inherited value, so that the data folder is the one given as argument.
    setenv("VANTREL_DATA_DIR", dataDir.c_str(), 1);
    std::filesystem::create_directories(dataDir + "/Exports");
    std::filesystem::create_directories(dataDir + "/Settings");
    OSMainAccess::setCurrent(SmartCountedPtr<NimbralOSMain>(new FilesOSMain));

    gKvTestPtr = KvTestPtr(new KvTest);
    KvTest& test = *gKvTestPtr;
    test.setTestFilePath(L"Tests\\Pull.vnttestdef");
    test.steps() = {KvTestStepPtr(new NamedStep(L"KvDataStep")), KvTestStepPtr(new NamedStep(L"KvSampleStep"))};
    // The middle label holds a comma and an ampersand, and a value below holds a comma and quotes,
    // so the csv check meets text that needs quoting.
    for (const wchar_t* label : {L"Peak Load", L"Length, A&B", L"Comment"})
        test.dataViewColInfos().push_back({.type = 1, .label = label});
    const KvRunPtr full = MakeCounted<KvRun>();
    full->coefficients() = {KvCoefficientPtr(new ValueCoefficient(L"Peak Load", 1, L"12.5")),
                            KvCoefficientPtr(new ValueCoefficient(L"Length, A&B", 2, L"3.25")),
                            KvCoefficientPtr(new ValueCoefficient(L"Comment", 0, L"fine, \"really\""))};
    // Has a value for one of the three columns, so the export also meets a run with gaps.
    const KvRunPtr lacking = MakeCounted<KvRun>();
    lacking->coefficients() = {KvCoefficientPtr(new ValueCoefficient(L"Comment", 0, L"short"))};
    test.runs() = {full, lacking};
    // Five samples 100 apart in m_ts; the last has m_ts 400, m_wl and m_l 6, and m_fd 0.4.
    for (int i = 0; i < 5; ++i)
        full->samples().push_back(MakeSample(StreamMessage{.m_sn = 1,
                                                           .m_ts = 100 * i,
                                                           .m_wl = 1.5f * i,
                                                           .m_l = 1.5f * i,
                                                           .m_e2 = 2,
                                                           .m_cc = 1,
                                                           .m_fd = 0.1f * i}));

    // The same export runs twice with just ExportCSV changed, so the setting alone decides between
    // the two forms. Each file must be written before its export.
    WriteIni(dataDir, "[Options]\nExportCSV=0\n[MassChannel]\nEnabled=1\n");
    test.exportResults(true, false, false, true, false, {}, L"Results");
    WriteIni(dataDir, "[Options]\nExportCSV=1\n[MassChannel]\nEnabled=1\n");
    test.exportResults(true, false, false, true, false, {}, L"Results");
    // The two flags are encipher and append: the raw file is plain text and starts anew.
    const SmartCountedPtr<NimbralOSFileForWriting> raw(new NimbralOSXPFileForWriting(
        Vantrel::Text::FromUtf8(dataDir + "/Exports/Raw.csv"), false, false));
    test.writeRawData(raw, full->samples());
    // Lets go of the global test while main still runs, not during static destruction. The
    // reference test must not be used after this.
    gKvTestPtr.reset();
    return 0;
}
