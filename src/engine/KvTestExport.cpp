#include "IniSettings.h"
#include "KvTest.h"
#include "RunExportFiles.h"
#include "RunExportServices.h"
#include "UpperCaseAscii.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <ctime>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::int32_t kExportLoadKind = 1;

// Kinds whose values are followed by a units cell.
bool KindGetsUnits(std::int32_t kind) {
    switch (kind) {
    case 0: case 3: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 18: case 19:
    case 20: case 25: case 38: case 40:
        return false;
    default:
        return true;
    }
}

// A run's coefficients by exact label, the last of a label winning. A null entry throws.
class LabelledCoefficients {
public:
    explicit LabelledCoefficients(const KvRun& run) {
        for (const KvCoefficientPtr& coefficient : run.coefficients())
            m_byLabel[coefficient->label()] = coefficient.get();
    }
    // Empty when none has the label.
    KvCoefficient* find(const std::wstring& label) const {
        const auto found = m_byLabel.find(label);
        return found == m_byLabel.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::wstring, KvCoefficient*> m_byLabel;
};

// A field of the coefficient formatted as its kind shows it; loads times the sign factor.
std::wstring FormatField(const CoefficientFieldPtr& field, std::int32_t kind, double sign) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    if (kind == kExportLoadKind) {
        // The unset value keeps its sign, so it still shows as empty.
        const double value = field->toDouble();
        return formats.formatByKind(value == ZendalDisplayFormatManager::kUnsetValue ? value : value * sign, kind);
    }
    return formats.formatTextByKind(field->toWideString(), kind);
}

// The run's stamp, given the present moment first when it has none.
std::int64_t StampOf(KvRun& run) {
    if (run.runDate() == 0)
        run.setRunDate(static_cast<std::int64_t>(RunExportServices::current().now()));
    return run.runDate();
}

std::wstring StampText(std::int64_t stamp) {
    const std::time_t moment = static_cast<std::time_t>(stamp);
    std::tm local{};
    localtime_r(&moment, &local);
    return FormatWideText(L"%02d:%02d:%02d:%02d:%02d:%02d", local.tm_year - 100, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
}

// One data-view column as the header shows it: the cells of the first exported run that has it.
struct ExportColumn {
    std::wstring label;
    bool units = false;
    bool limits = false;
};

// Builds a line of cells, each followed by the separator, and writes it whole. A cell holding the
// separator or a line break is quoted, so the line keeps its number of cells; quotation marks are
// already entities.
class CellWriter {
public:
    CellWriter(const SmartCountedPtr<NimbralOSFileForWriting>& file, wchar_t separator)
        : m_file(file), m_separator(separator) {}

    void text(const std::wstring& cell) {
        const bool quoted = cell.find_first_of(std::wstring{m_separator, L'\r', L'\n'}) != std::wstring::npos;
        if (quoted)
            m_line += L'"';
        AppendEscaped(m_line, cell);
        if (quoted)
            m_line += L'"';
        m_line += m_separator;
    }
    void plain(const std::wstring& cell) {
        m_line += cell;
        m_line += m_separator;
    }
    void empty(std::size_t count) { m_line.append(count, m_separator); }
    void lineEnd() {
        m_line += L"\r\n";
        m_file->writeWide(m_line);
        m_line.clear();
    }

private:
    SmartCountedPtr<NimbralOSFileForWriting> m_file;
    wchar_t m_separator;
    std::wstring m_line;
};

std::vector<KvRunPtr> RunsToExport(KvTest& test, bool allRuns, bool selectedOnly, const KvRunPtr& run) {
    if (!allRuns)
        return {run};
    std::vector<KvRunPtr> chosen;
    for (const KvRunPtr& candidate : test.runs())
        if (!selectedOnly || candidate->isSelected() != 0 || candidate->isMultiSelected() != 0)
            chosen.push_back(candidate);
    return chosen;
}

std::vector<ExportColumn> ColumnsOf(KvTest& test, const std::vector<KvRunPtr>& runs) {
    std::vector<ExportColumn> columns;
    std::vector<LabelledCoefficients> labelled;
    for (const DataViewColInfo& info : test.dataViewColInfos()) {
        for (std::size_t index = 0; index < runs.size(); ++index) {
            // Most columns are found in the first run, so the others are indexed only when asked.
            if (index == labelled.size())
                labelled.emplace_back(*runs[index]);
            const KvCoefficient* coefficient = labelled[index].find(info.label);
            if (!coefficient)
                continue;
            columns.push_back({coefficient->label(), KindGetsUnits(coefficient->valueHolder()->textType()),
                               coefficient->hasBothTolerancesDefined()});
            break;
        }
    }
    return columns;
}

// The cells of one column in a run that has its coefficient, as many as the header gives the column.
void WriteColumnCells(CellWriter& cells, const ExportColumn& column, const KvCoefficient& coefficient,
                      bool nominals, double sign) {
    const CoefficientFieldPtr value = coefficient.valueHolder();
    const std::int32_t kind = value->textType();
    if (coefficient.isValueSet())
        cells.text(FormatField(value, kind, sign));
    else
        cells.empty(1);
    if (column.units)
        cells.text(RunExportServices::current().unitLabelForKind(kind));
    if (!column.limits)
        return;
    if (!coefficient.hasBothTolerancesDefined()) {
        cells.empty(nominals ? 3 : 2);
        return;
    }
    if (nominals) {
        if (const CoefficientFieldPtr nominal = coefficient.getNominal())
            cells.text(FormatField(nominal, kind, sign));
        else
            cells.empty(1);
    }
    cells.text(FormatField(coefficient.getTolerance(0), kind, sign));
    cells.text(FormatField(coefficient.getTolerance(1), kind, sign));
}

} // namespace

void KvTest::exportResults(bool overwrite, bool numbered, bool append, bool allRuns, bool selectedOnly,
                           const KvRunPtr& run, const std::wstring& fileText) {
    if (!findDataStep() || (!allRuns && !run))
        return;
    const bool tabs = ReadIniInt(IniFileName, L"Options", L"ExportCSV", L"0") == 1;
    const std::optional<std::wstring> base =
        RunExportFiles::ResultsBasePath(*this, overwrite, numbered, append, allRuns, fileText);
    if (!base) {
        RunExportFiles::PostCouldNotOutputFile();
        return;
    }
    const SmartCountedPtr<NimbralOSFileForWriting> file =
        RunExportFiles::OpenForExport(*base + (tabs ? L".tsv" : L".csv"), append);
    if (!file)
        return;
    const double sign = RunExportFiles::LoadSignFactor();
    const bool nominals = RunExportServices::current().showNominals();
    const std::vector<KvRunPtr> runs = RunsToExport(*this, allRuns, selectedOnly, run);
    const std::vector<ExportColumn> columns = ColumnsOf(*this, runs);
    CellWriter cells(file, tabs ? L'\t' : L',');
    bool headerNeeded = file->size() < 10;
    for (const KvRunPtr& exported : runs) {
        if (headerNeeded) {
            file->writeByteOrderMark();
            for (const wchar_t* key : {L"ExportTestId", L"ExportRunNo", L"ExportRunUID"})
                cells.text(PhraseTextOf(key));
            for (const ExportColumn& column : columns) {
                cells.text(column.label);
                if (column.units)
                    cells.text(PhraseTextOf(L"ExportUnits"));
                if (column.limits) {
                    if (nominals)
                        cells.text(PhraseTextOf(L"Nominal"));
                    cells.text(PhraseTextOf(L"LowLimit"));
                    cells.text(PhraseTextOf(L"HighLimit"));
                }
            }
            cells.lineEnd();
            headerNeeded = false;
        }
        cells.text(testName());
        const std::int32_t runNo = exported->getRunNo();
        cells.text(FormatWideText(L"%d", runNo != 0 && allRuns ? runNo : nextRunNo()));
        cells.plain(StampText(StampOf(*exported)));
        const LabelledCoefficients coefficients(*exported);
        for (const ExportColumn& column : columns) {
            if (const KvCoefficient* coefficient = coefficients.find(column.label))
                WriteColumnCells(cells, column, *coefficient, nominals, sign);
            else
                cells.empty(1 + (column.units ? 1 : 0) + (column.limits ? (nominals ? 3 : 2) : 0));
        }
        cells.lineEnd();
    }
    // The file takes its name only when it is closed: a failed rename is a failed export.
    if (!file->close())
        RunExportFiles::PostCouldNotOutputFile();
}

void KvTest::exportResultsXml(bool overwrite, bool numbered, bool append, bool allRuns, bool selectedOnly,
                              const KvRunPtr& run, const std::wstring& fileText,
                              const std::vector<XmlTemplateBlock>& blocks) {
    (void)selectedOnly;
    if (!findDataStep() || (!allRuns && !run))
        return;
    const std::optional<std::wstring> base =
        RunExportFiles::ResultsBasePath(*this, overwrite, numbered, append, allRuns, fileText);
    if (!base) {
        RunExportFiles::PostCouldNotOutputFile();
        return;
    }
    const SmartCountedPtr<NimbralOSFileForWriting> file =
        RunExportFiles::OpenForExport(*base + L".xml", append);
    if (!file)
        return;
    const double sign = RunExportFiles::LoadSignFactor();
    for (const KvRunPtr& exported : runs()) {
        if (exported->isSelected() == 0)
            continue;
        for (const XmlTemplateBlock& block : blocks) {
            for (const std::string& line : block.lines) {
                file->writeNarrow(line);
                file->writeNarrowLineEnd();
            }
            StampOf(*exported);
            file->writeNarrow(block.prefix);
            const std::string wanted = UpperCaseAscii(block.coefficientName);
            const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*exported).coefficients();
            for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it) {
                if (UpperCaseAscii(Vantrel::Text::ToUtf8((*it)->label())) != wanted)
                    continue;
                const CoefficientFieldPtr value = (*it)->valueHolder();
                file->writeNarrow(Vantrel::Text::ToUtf8(FormatField(value, value->textType(), sign)));
                break;
            }
            file->writeNarrow(block.suffix);
            file->writeNarrowLineEnd();
        }
    }
    if (!file->close())
        RunExportFiles::PostCouldNotOutputFile();
}
