#include "DataFolder.h"
#include "KvTest.h"
#include "MassChannelSetting.h"
#include "NumberPrinting.h"
#include "RunCurve.h"
#include "RunExportFiles.h"
#include "RunExportServices.h"
#include "TtlExtensometerSetting.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"

#include <bit>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

using namespace RunExportFiles;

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
    double sign = LoadSignFactor();
    bool mass = IsMassChannelEnabled();
    bool ttl = IsTtlExtensometerEnabled();
};

// The text with its XML specials escaped, as UTF-16 units.
std::u16string EscapedUnits(std::wstring_view text) {
    std::wstring escaped;
    AppendEscaped(escaped, text);
    return Vantrel::Text::ToUtf16(escaped);
}

// One export's rows, each built as UTF-16 units in one buffer kept from row to row and written with one
// call. Numbers go in as ASCII; a value only the wide formatter can write (engineering notation, an
// unknown unit) and the mass, stress and strain cells take the wide path, so every cell is the text the
// quantity's format call gives.
class RawRowWriter {
public:
    RawRowWriter()
        : m_loadCell(UnitCell(m_settings.loadUnit)), m_distanceCell(UnitCell(m_settings.distanceUnit)),
          m_massCell(UnitCell(m_settings.massUnit)), m_stressCell(UnitCell(m_settings.stressUnit)),
          m_strainUnit(EscapedUnits(m_settings.strainUnit)) {
        m_row.reserve(256);
    }

    void write(NimbralOSFileForWriting& out, const StreamMessage& s, std::int32_t startTime, bool withStressStrain) {
        const RawRowSettings& settings = m_settings;
        const double sign = settings.sign;
        m_row.clear();
        // The step and status are plain numbers, the time a fixed "%6.4f": no escaping to do.
        integer(s.m_sn);
        m_row += u'\t';
        const std::int32_t elapsed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(s.m_ts) - static_cast<std::uint32_t>(startTime));
        char digits[kDigits];
        ascii(digits, Vantrel::Units::PrintFixed(digits, sizeof digits, elapsed / 1000.0, 6, 4));
        m_row += u'\t';
        value(settings.load, s.m_wl * sign, m_loadCell);
        value(settings.load, s.m_l * sign, m_loadCell);
        value(settings.distance, s.m_wd, m_distanceCell);
        value(settings.distance, s.m_d, m_distanceCell);
        value(settings.distance, s.m_e1, m_distanceCell);
        if (settings.mass) {
            wide(settings.formats.formatMass(s.m_e2));
            m_row += m_massCell;
        } else if (settings.ttl) {
            value(settings.distance, s.m_e2, m_distanceCell);
        }
        value(settings.distance, s.m_fd, m_distanceCell);
        value(settings.rate, s.m_v, m_distanceCell);
        integer(s.m_s);
        if (withStressStrain) {
            m_row += u'\t';
            wide(settings.formats.formatStress(LoadToStress(s.m_l, {}), {}, -1));
            m_row += m_stressCell;
            wide(settings.formats.formatStrain(DistanceToStrain(s.m_fd, {}), {}, -1));
            m_row += u'\t';
            m_row += m_strainUnit;
        }
        m_row += u"\r\n";
        emit(out);
    }

private:
    static constexpr std::size_t kDigits = 64;

    static std::u16string UnitCell(const std::wstring& unit) { return u"\t" + EscapedUnits(unit) + u"\t"; }

    void ascii(const char* text, std::size_t length) {
        const std::size_t at = m_row.size();
        m_row.resize(at + length);
        char16_t* const units = m_row.data() + at;
        for (std::size_t i = 0; i < length; ++i)
            units[i] = static_cast<unsigned char>(text[i]);
    }
    void integer(long long number) {
        char digits[24];
        ascii(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
    }
    void wide(std::wstring_view text) { m_row += EscapedUnits(text); }
    void value(const PreparedQuantityFormat& format, double number, const std::u16string& unitCell) {
        char digits[kDigits];
        const int length = format.formatAscii(number, digits, sizeof digits);
        if (length >= 0)
            ascii(digits, static_cast<std::size_t>(length));
        else
            wide(format.format(number));
        m_row += unitCell;
    }
    void emit(NimbralOSFileForWriting& out) {
        const int bytes = static_cast<int>(m_row.size() * sizeof(char16_t));
        if constexpr (std::endian::native == std::endian::little) {
            out.writeBytes(m_row.data(), bytes);
        } else {
            std::string swapped;
            swapped.reserve(static_cast<std::size_t>(bytes));
            for (const char16_t unit : m_row) {
                swapped += static_cast<char>(unit & 0xFF);
                swapped += static_cast<char>(unit >> 8);
            }
            out.writeBytes(swapped.data(), bytes);
        }
    }

    RawRowSettings m_settings;
    std::u16string m_loadCell, m_distanceCell, m_massCell, m_stressCell, m_strainUnit;
    std::u16string m_row;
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
    if (name.size() > kNameCapacity) {
        PostCouldNotOutputFile();
        return;
    }
    const std::wstring path = ToAppDataPath(RunExportServices::current().exportsFolderPath(name)) + L".csv";
    if (!OpenForExport(path, false))
        return;
    // The worker writes from its own list: the run's list may be tidied on this thread meanwhile.
    // Recorded samples are never changed in place, so sharing them is safe.
    const KvRunPtr snapshot = MakeCounted<KvRun>();
    snapshot->setRunId(run->runId());
    snapshot->samples() = run->samples();
    KvRun::startRawDataExport(Phrase(L"ExportingRun"), path, snapshot);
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
    cache.rows->write(out, *sample.operator->(), startTime, withStressStrain);
}

void KvTest::writeRawData(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                          const std::vector<StreamMessagePtr>& samples) const {
    file->writeByteOrderMark();
    writeRawDataHeader(file);
    if (samples.empty())
        return;
    const std::int32_t startTime = samples.front()->m_ts;
    const bool withStressStrain = hasSampleStep();
    RawRowWriter rows;
    for (const StreamMessagePtr& sample : samples)
        if (sample->m_cc != 0)
            rows.write(*file.operator->(), *sample.operator->(), startTime, withStressStrain);
}
