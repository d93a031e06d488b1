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

#include <optional>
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

class RowBuilder {
public:
    explicit RowBuilder(std::wstring& row) : m_row(row) {}
    void cell(std::wstring_view text) {
        AppendEscaped(m_row, text);
        m_row += L'\t';
    }
    void valueAndUnit(const std::wstring& value, const std::wstring& unit) {
        cell(value);
        cell(unit);
    }

private:
    std::wstring& m_row;
};

void WriteRawRow(NimbralOSFileForWriting& out, const StreamMessage& s, std::int32_t startTime, bool withStressStrain,
                 const RawRowSettings& settings) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const double sign = settings.sign;
    std::wstring row;
    row.reserve(160);
    RowBuilder cells(row);
    // The step and status are plain numbers, the time a fixed "%6.4f": no escaping to do.
    Vantrel::Units::AppendInt(row, s.m_sn);
    row += L'\t';
    const std::int32_t elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s.m_ts) - static_cast<std::uint32_t>(startTime));
    Vantrel::Units::AppendFixed(row, elapsed / 1000.0, 6, 4);
    row += L'\t';
    cells.valueAndUnit(settings.load.format(s.m_wl * sign), settings.loadUnit);
    cells.valueAndUnit(settings.load.format(s.m_l * sign), settings.loadUnit);
    cells.valueAndUnit(settings.distance.format(s.m_wd), settings.distanceUnit);
    cells.valueAndUnit(settings.distance.format(s.m_d), settings.distanceUnit);
    cells.valueAndUnit(settings.distance.format(s.m_e1), settings.distanceUnit);
    if (settings.mass)
        cells.valueAndUnit(formats.formatMass(s.m_e2), settings.massUnit);
    else if (settings.ttl)
        cells.valueAndUnit(settings.distance.format(s.m_e2), settings.distanceUnit);
    cells.valueAndUnit(settings.distance.format(s.m_fd), settings.distanceUnit);
    cells.valueAndUnit(settings.rate.format(s.m_v), settings.distanceUnit);
    Vantrel::Units::AppendInt(row, s.m_s);
    if (withStressStrain) {
        row += L'\t';
        cells.valueAndUnit(formats.formatStress(LoadToStress(s.m_l, {}), {}, -1), settings.stressUnit);
        AppendEscaped(row, formats.formatStrain(DistanceToStrain(s.m_fd, {}), {}, -1));
        row += L'\t';
        AppendEscaped(row, settings.strainUnit);
    }
    row += L"\r\n";
    out.writeWide(row);
}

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
        std::optional<RawRowSettings> settings;
    };
    thread_local RowCache cache;
    if (!cache.settings || cache.file.get() != &out) {
        cache.settings.reset();
        cache.settings.emplace();
        cache.file = file;
    }
    WriteRawRow(out, *sample.operator->(), startTime, withStressStrain, *cache.settings);
}

void KvTest::writeRawData(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                          const std::vector<StreamMessagePtr>& samples) const {
    file->writeByteOrderMark();
    writeRawDataHeader(file);
    if (samples.empty())
        return;
    const std::int32_t startTime = samples.front()->m_ts;
    const bool withStressStrain = hasSampleStep();
    const RawRowSettings settings;
    for (const StreamMessagePtr& sample : samples)
        if (sample->m_cc != 0)
            WriteRawRow(*file.operator->(), *sample.operator->(), startTime, withStressStrain, settings);
}
