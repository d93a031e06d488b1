#include "DataFolder.h"
#include "KvTest.h"
#include "MassChannelSetting.h"
#include "NumberPrinting.h"
#include "RawDataRowBlocks.h"
#include "RunCurve.h"
#include "RunExportFiles.h"
#include "RunExportServices.h"
#include "TtlExtensometerSetting.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::int32_t kLoadField = 1;
constexpr std::int32_t kDistanceField = 2;
constexpr std::int32_t kStressField = 4;
constexpr std::int32_t kStrainField = 5;
constexpr std::int32_t kMassField = 35;

// What every row of one export shares: the unit texts, the sign factor and the channels written, read
// once so that a long run does not look them up again for every cell.
struct RawRowSettings {
    RawRowSettings() {
        RunExportServices& services = RunExportServices::current();
        loadUnit = services.unitTextForFieldKind(kLoadField);
        distanceUnit = services.unitTextForFieldKind(kDistanceField);
        massUnit = services.unitTextForFieldKind(kMassField);
        stressUnit = services.unitTextForFieldKind(kStressField);
        strainUnit = services.unitTextForFieldKind(kStrainField);
    }
    std::wstring loadUnit, distanceUnit, massUnit, stressUnit, strainUnit;
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    PreparedQuantityFormat load = formats.prepareLoad();
    PreparedQuantityFormat distance = formats.prepareDistance();
    PreparedQuantityFormat rate = formats.prepareRate();
    double sign = RunExportFiles::LoadSignFactor();
    bool mass = IsMassChannelEnabled();
    bool ttl = IsTtlExtensometerEnabled();
};

// The text with its XML specials escaped, as UTF-16LE bytes.
std::string EscapedBytes(std::wstring_view text) {
    std::wstring escaped;
    RunExportFiles::AppendEscaped(escaped, text);
    return Vantrel::Text::ToUtf16LeBytes(escaped);
}

// One export's rows, built as UTF-16LE bytes in one buffer and written to the file in blocks of about
// kBlockBytes. Numbers go in as ASCII, widened as they are placed; a value only the wide formatter can
// write (engineering notation, an unknown unit) and the mass, stress and strain cells take the wide
// path, so every cell is the text the quantity's format call gives.
class RawRowWriter {
public:
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    RawRowWriter()
        : m_loadCell(UnitCell(m_settings.loadUnit)), m_distanceCell(UnitCell(m_settings.distanceUnit)),
          m_massCell(UnitCell(m_settings.massUnit)), m_stressCell(UnitCell(m_settings.stressUnit)),
          m_strainUnit(EscapedBytes(m_settings.strainUnit)) {}

    void write(const StreamMessage& s, std::int32_t startTime, bool withStressStrain) {
        const RawRowSettings& settings = m_settings;
        const double sign = settings.sign;
        if (m_bytes.capacity() < kBlockBytes + kRowBytes)
            m_bytes.reserve(kBlockBytes + kRowBytes);
        // The step and status are plain numbers, the time a fixed "%6.4f": no escaping to do.
        integer(s.m_sn);
        unit('\t');
        const std::int32_t elapsed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(s.m_ts) - static_cast<std::uint32_t>(startTime));
        char digits[kDigits];
        ascii(digits, Vantrel::Units::PrintFixed(digits, sizeof digits, elapsed / 1000.0, 6, 4));
        unit('\t');
        value(settings.load, s.m_wl * sign, m_loadCell);
        value(settings.load, s.m_l * sign, m_loadCell);
        value(settings.distance, s.m_wd, m_distanceCell);
        value(settings.distance, s.m_d, m_distanceCell);
        value(settings.distance, s.m_e1, m_distanceCell);
        if (settings.mass) {
            wide(settings.formats.formatMass(s.m_e2));
            m_bytes += m_massCell;
        } else if (settings.ttl) {
            value(settings.distance, s.m_e2, m_distanceCell);
        }
        value(settings.distance, s.m_fd, m_distanceCell);
        value(settings.rate, s.m_v, m_distanceCell);
        integer(s.m_s);
        if (withStressStrain) {
            unit('\t');
            wide(settings.formats.formatStress(LoadToStress(s.m_l, {}), {}, -1));
            m_bytes += m_stressCell;
            wide(settings.formats.formatStrain(DistanceToStrain(s.m_fd, {}), {}, -1));
            unit('\t');
            m_bytes += m_strainUnit;
        }
        unit('\r');
        unit('\n');
    }

    // Writes a whole block once one is gathered.
    void writeBlock(NimbralOSFileForWriting& out) {
        if (m_bytes.size() >= kBlockBytes)
            finish(out);
    }
    // Writes what is gathered.
    void finish(NimbralOSFileForWriting& out) {
        if (!m_bytes.empty())
            out.writeBytes(m_bytes.data(), static_cast<int>(m_bytes.size()));
        m_bytes.clear();
    }

private:
    static constexpr std::size_t kDigits = 64;
    // Room for a row of plain numbers, so that most rows never grow the buffer.
    static constexpr std::size_t kRowBytes = 4096;

    static std::string UnitCell(const std::wstring& unit) {
        return Vantrel::Text::ToUtf16LeBytes(L"\t") + EscapedBytes(unit) + Vantrel::Text::ToUtf16LeBytes(L"\t");
    }

    void unit(char character) {
        m_bytes.push_back(character);
        m_bytes.push_back('\0');
    }
    // ASCII widened to UTF-16LE: the high bytes are the zeros that resize writes.
    void ascii(const char* text, std::size_t length) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + 2 * length);
        char* const bytes = m_bytes.data() + at;
        for (std::size_t i = 0; i < length; ++i)
            bytes[2 * i] = text[i];
    }
    void integer(long long number) {
        char digits[24];
        ascii(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
    }
    void wide(std::wstring_view text) { m_bytes += EscapedBytes(text); }
    void value(const PreparedQuantityFormat& format, double number, const std::string& unitCell) {
        char digits[kDigits];
        const int length = format.formatAscii(number, digits, sizeof digits);
        if (length >= 0)
            ascii(digits, static_cast<std::size_t>(length));
        else
            wide(format.format(number));
        m_bytes += unitCell;
    }

    RawRowSettings m_settings;
    std::string m_loadCell, m_distanceCell, m_massCell, m_stressCell, m_strainUnit;
    std::string m_bytes;
};

} // namespace

void KvTest::exportRawData(bool overwrite, bool numbered, const KvRunPtr& run, std::int32_t number) {
    if (!run)
        return;
    std::wstring name;
    if (overwrite)
        name = testName() + L"_RawData";
    if (numbered)
        name = FormatWideText(L"%ls_RawData_%06d", testName().c_str(), number);
    if (name.size() > RunExportFiles::kNameCapacity) {
        RunExportFiles::PostCouldNotOutputFile();
        return;
    }
    const std::vector<StreamMessagePtr>& samples = std::as_const(*run).samples();
    if (std::none_of(samples.begin(), samples.end(), [](const StreamMessagePtr& s) { return s && s->m_cc != 0; })) {
        RunExportFiles::PostNoDataForOutput();
        return;
    }
    const std::wstring path = ToAppDataPath(RunExportServices::current().exportsFolderPath(name)) + L".csv";
    if (!RunExportFiles::CanExportTo(path))
        return;
    // The worker writes from its own list: the run's list may be tidied on this thread meanwhile.
    // Recorded samples are never changed in place, so sharing them is safe.
    const KvRunPtr snapshot = MakeCounted<KvRun>();
    snapshot->setRunId(run->runId());
    snapshot->samples() = samples;
    KvRun::startRawDataExport(PhraseTextOf(L"ExportingRun"), path, snapshot);
}

void KvTest::writeRawDataHeader(const SmartCountedPtr<NimbralOSFileForWriting>& file) const {
    std::wstring header = L"step\ttime\traw load\t\tload\t\traw distance\t\tdistance\t\txtm\t\t";
    // The second pair of the rows gets its two cells; the TTL extensometer's has no name.
    if (IsMassChannelEnabled())
        header += L"mass\t\t";
    else if (IsTtlExtensometerEnabled())
        header += L"\t\t";
    header += L"distance used\t\tvelocity\t\tstatus";
    if (hasSampleStep())
        header += L"\tstress\t\tstrain\t";
    file->writeWide(header);
    file->writeWideLineEnd();
}

void KvTest::writeRawDataRows(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessagePtr& sample,
                              std::int32_t startTime, bool withStressStrain, void* /*bookkeeping*/) const {
    NimbralOSFileForWriting& out = *file.operator->();
    // The worker calls this once per sample: the settings are read at the first row of each file, so an
    // export keeps one set of units throughout. The file is held, so a later file cannot reuse its address.
    struct RowCache {
        SmartCountedPtr<NimbralOSFileForWriting> file;
        std::optional<RawRowWriter> rows;
    };
    thread_local RowCache cache;
    if (!cache.rows || cache.file.get() != &out) {
        cache.rows.reset();
        cache.rows.emplace();
        cache.file = file;
    }
    cache.rows->write(*sample.operator->(), startTime, withStressStrain);
    cache.rows->finish(out);
}

void WriteRawDataRowBlocks(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                           const std::vector<StreamMessagePtr>& samples, std::int32_t startTime,
                           bool withStressStrain, const std::function<void()>& afterEachSample) {
    NimbralOSFileForWriting& out = *file.operator->();
    RawRowWriter rows;
    for (const StreamMessagePtr& sample : samples) {
        if (sample->m_cc != 0) {
            rows.write(*sample.operator->(), startTime, withStressStrain);
            rows.writeBlock(out);
        }
        if (afterEachSample)
            afterEachSample();
    }
    rows.finish(out);
}

void KvTest::writeRawData(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                          const std::vector<StreamMessagePtr>& samples) const {
    file->writeByteOrderMark();
    writeRawDataHeader(file);
    if (samples.empty())
        return;
    WriteRawDataRowBlocks(file, samples, samples.front()->m_ts, hasSampleStep(), {});
}
