// 1,000 runs of 50 stored coefficients ("coefficientType" and "coefficient" pairs, as run files hold
// them) written through the coefficients' own writer and read back through the factory and readXml,
// beside expat parsing the same document converted to UTF-8. Each counter is megabytes per second of its
// own input or output; the combined benchmark times all three in the same iterations so that machine
// noise cancels out in the ratios.
#include "CreateCoefficientByClassName.h"
#include "KvFormulaCoefficient.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSFileForWriting.h"
#include "XMLElement.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 1000;
constexpr int kCoefficientsPerRun = 50;

// Takes what is written as UTF-16, escaping element texts as the file writer does. Kept whole for the
// document that is read back; otherwise passed on in blocks as the file writer's gathering buffer does,
// and only counted.
class MemoryUtf16File : public NimbralOSFileForWriting {
public:
    static constexpr std::size_t kBlockUnits = 500 * 1000;

    explicit MemoryUtf16File(bool keep) : m_keep(keep) { m_units.reserve(kBlockUnits + 4096); }

    void writeWide(const std::wstring& text) override { append(text); }
    void writeWideEscaped(const std::wstring& text) override {
        for (const wchar_t unit : text) {
            switch (unit) {
            case L'&':
                m_units += u"&amp;";
                break;
            case L'<':
                m_units += u"&lt;";
                break;
            case L'>':
                m_units += u"&gt;";
                break;
            case L'"':
                m_units += u"&quot;";
                break;
            case L'\'':
                m_units += u"&apos;";
                break;
            default:
                appendUnit(unit);
            }
        }
    }
    void writeWideLineEnd() override {
        m_units += u"\r\n";
        if (!m_keep && m_units.size() >= kBlockUnits) {
            m_passedOn += m_units.size();
            m_units.clear();
        }
    }
    bool isGood() const override { return true; }

    // UTF-16 in place, as the file writer's block buffer takes it.
    void append(const std::wstring& text) {
        for (const wchar_t unit : text)
            appendUnit(unit);
    }
    void appendUnit(wchar_t unit) {
        const auto code = static_cast<char32_t>(unit);
        if (code < 0x10000) {
            m_units += static_cast<char16_t>(code);
            return;
        }
        m_units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        m_units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    std::size_t unitCount() const { return m_passedOn + m_units.size(); }

    std::u16string m_units;

private:
    bool m_keep;
    std::size_t m_passedOn = 0;
};

// One run's coefficients: every stored class built so far, with scopes, tolerances and formulas.
std::vector<KvCoefficientPtr> MakeRunCoefficients() {
    std::vector<KvCoefficientPtr> coefficients;
    const wchar_t* const classes[] = {L"KvFormulaCoefficient",       L"KvExportRawCoefficient",
                                      L"KvExportResultsCoefficient", L"KvPrintResultsCoefficient",
                                      L"KvBatchPrintCoefficient",    L"KvFileNameCoefficient",
                                      L"KvFieldNameCoefficient"};
    for (int index = 0; index < kCoefficientsPerRun; ++index) {
        KvCoefficientPtr coefficient = CreateCoefficientByClassName(classes[index % std::size(classes)]);
        coefficient->setLabel(L"Result " + std::to_wstring(index));
        coefficient->setRunId(L"RUN-0001");
        coefficient->setValueText(std::to_wstring(index * 1.25));
        auto scope = MakeCounted<KvScope>(L"BeginAtFixedOfs", L"Peak", 1, 4, 8);
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"5", 1, ZendalDataNumber4(6), 1, 0));
        scope->setBoundText(0, L"KbAt");
        coefficient->addScope(scope);
        if (index % 2 == 0) {
            coefficient->addTolerance(
                MakeCounted<CoefficientField>(L"Tol", L"1.5", 1, ZendalDataNumber4(6), 21, 0));
            coefficient->addTolerance(
                MakeCounted<CoefficientField>(L"Tol", L"9.5", 1, ZendalDataNumber4(6), 21, 0));
            coefficient->setNominal(
                MakeCounted<CoefficientField>(L"Tol", L"5", 1, ZendalDataNumber4(6), 21, 0));
        }
        if (auto* formula = dynamic_cast<KvFormulaCoefficient*>(coefficient.get())) {
            formula->addStoredToken(L"FormulaNumber", L"2", L"");
            formula->addStoredToken(L"FormulaAddition", L"+", L"");
            formula->addStoredToken(L"FormulaNumber", L"3", L"");
        }
        coefficients.push_back(coefficient);
    }
    return coefficients;
}

// One run's coefficients as the document holds them, "coefficientType" first; false when one is not
// written.
bool WriteRun(MemoryUtf16File& memory, const SmartCountedPtr<NimbralOSFileForWriting>& file,
              const std::vector<KvCoefficientPtr>& run) {
    memory.m_units += u"<run>\r\n";
    for (const KvCoefficientPtr& coefficient : run) {
        memory.m_units += u"<coefficientType>";
        memory.append(coefficient->className());
        memory.m_units += u"</coefficientType>\r\n";
        if (!coefficient->writeXml(file))
            return false;
    }
    memory.m_units += u"</run>\r\n";
    return true;
}

// The whole document, byte-order mark first: "Coefs" holding one "run" element per run. Answers the
// number of units written, 0 when a coefficient was not written; `kept` receives the document when given.
std::size_t WriteDocument(const std::vector<KvCoefficientPtr>& run, std::u16string* kept) {
    auto* memory = new MemoryUtf16File(kept != nullptr);
    const SmartCountedPtr<NimbralOSFileForWriting> file(memory);
    memory->m_units += u"\xFEFF<Coefs>\r\n";
    for (int runNo = 0; runNo < kRuns; ++runNo)
        if (!WriteRun(*memory, file, run))
            return 0;
    memory->m_units += u"</Coefs>\r\n";
    const std::size_t units = memory->unitCount();
    if (kept)
        *kept = std::move(memory->m_units);
    return units;
}

// Reads every run's coefficients back; answers the number read, 0 when the document or a coefficient did
// not read. The last run's coefficients go to `lastRun`, to be checked outside the timing.
std::size_t ReadDocument(const std::u16string& units, std::vector<KvCoefficientPtr>& lastRun) {
    ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    if (!root || reader.status().result != ZendiXMLResult::Complete)
        return 0;
    std::size_t read = 0;
    for (XMLElement* run = root->firstChild(); run; run = run->nextSibling()) {
        const bool last = run->nextSibling() == nullptr;
        lastRun.clear();
        for (XMLElement* type = run->firstChild(); type && type->nextSibling();
             type = type->nextSibling()->nextSibling()) {
            const KvCoefficientPtr coefficient = CreateCoefficientByClassName(type->text());
            if (!coefficient || !coefficient->readXml(type->nextSibling()))
                return 0;
            if (last)
                lastRun.push_back(coefficient);
            ++read;
        }
    }
    return read;
}

// Null when the coefficients read back are those made, in order, and write out exactly as the made ones
// do; else what is wrong.
const char* ReadBackError(const std::vector<KvCoefficientPtr>& made, const std::vector<KvCoefficientPtr>& read) {
    if (read.size() != made.size())
        return "a run read back with other coefficients than it was written with";
    for (std::size_t index = 0; index < made.size(); ++index) {
        const KvCoefficientPtr& coefficient = read[index];
        if (coefficient->className() != made[index]->className() ||
            coefficient->label() != L"Result " + std::to_wstring(index) ||
            coefficient->valueHolder()->toDouble() != static_cast<double>(index) * 1.25)
            return "a coefficient read back with another class, label or value";
    }
    auto* madeText = new MemoryUtf16File(true);
    auto* readText = new MemoryUtf16File(true);
    const SmartCountedPtr<NimbralOSFileForWriting> madeFile(madeText);
    const SmartCountedPtr<NimbralOSFileForWriting> readFile(readText);
    if (!WriteRun(*madeText, madeFile, made) || !WriteRun(*readText, readFile, read))
        return "a coefficient was not written";
    return madeText->m_units == readText->m_units ? nullptr : "a coefficient read back writes out otherwise";
}

// The elements of a document without declarations or comments: one per start or empty-element tag.
std::size_t CountElements(const std::string& bytes) {
    std::size_t elements = 0;
    for (std::size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1))
        elements += at + 1 < bytes.size() && bytes[at + 1] != '/' ? 1 : 0;
    return elements;
}

std::size_t ParseExpat(const std::string& bytes) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    std::size_t elements = 0;
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(data); },
        [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
    const XML_Status status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status == XML_STATUS_OK ? elements : 0;
}

struct Fixture {
    std::vector<KvCoefficientPtr> run;
    std::u16string utf16;
    std::string utf8;
    std::size_t elements = 0;
};

const Fixture& TheFixture() {
    static const Fixture fixture = [] {
        InstallDataServices();
        Fixture made{MakeRunCoefficients(), {}, {}, 0};
        WriteDocument(made.run, &made.utf16);
        made.utf8 = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16(made.utf16.substr(1)));
        made.elements = CountElements(made.utf8);
        return made;
    }();
    return fixture;
}

// Writing, reading and expat in each iteration; the counters give each one's rate and our time over
// expat's for the same document. Each iteration checks, outside the three timings, that the write was as
// long as the document, that every coefficient was read and the last run's are those written, and that
// expat saw every element.
void BM_CoefficientsWriteReadBesideExpat(benchmark::State& state) {
    const Fixture& fixture = TheFixture();
    double writeSeconds = 0;
    double readSeconds = 0;
    double expatSeconds = 0;
    std::vector<KvCoefficientPtr> lastRun;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::size_t units = WriteDocument(fixture.run, nullptr);
        const auto written = Clock::now();
        const std::size_t read = ReadDocument(fixture.utf16, lastRun);
        const auto readDone = Clock::now();
        const std::size_t elements = ParseExpat(fixture.utf8);
        const auto end = Clock::now();
        writeSeconds += std::chrono::duration<double>(written - start).count();
        readSeconds += std::chrono::duration<double>(readDone - written).count();
        expatSeconds += std::chrono::duration<double>(end - readDone).count();
        if (units != fixture.utf16.size()) {
            state.SkipWithError("the document was written otherwise");
            return;
        }
        if (read != static_cast<std::size_t>(kRuns * kCoefficientsPerRun)) {
            state.SkipWithError("coefficients went missing or did not read");
            return;
        }
        if (const char* const wrong = ReadBackError(fixture.run, lastRun)) {
            state.SkipWithError(wrong);
            return;
        }
        if (elements != fixture.elements) {
            state.SkipWithError("expat did not see every element");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double ourBytes = static_cast<double>(fixture.utf16.size() * 2);
    state.counters["write_MBps"] = ourBytes * runs / writeSeconds / 1e6;
    state.counters["read_MBps"] = ourBytes * runs / readSeconds / 1e6;
    state.counters["expat_MBps"] = static_cast<double>(fixture.utf8.size()) * runs / expatSeconds / 1e6;
    state.counters["document_MB"] = ourBytes / 1e6;
    state.counters["read_over_expat"] = readSeconds / expatSeconds;
    state.counters["write_over_expat"] = writeSeconds / expatSeconds;
}

} // namespace

BENCHMARK(BM_CoefficientsWriteReadBesideExpat)->Unit(benchmark::kMillisecond)->Iterations(3);
