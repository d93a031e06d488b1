// The test definition body: steps with their stored types, template steps, data-view columns, the
// counters, the runs and the variables, one element a line.
#include "KvTest.h"

#include "IniSettings.h"
#include "MainLog.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendiTextManager.h"

namespace {

using WriteFile = SmartCountedPtr<NimbralOSFileForWriting>;

bool IsElementNamed(const XMLElement* element, const wchar_t* name) {
    return element && element->nameEquals(name);
}

void WriteTag(const WriteFile& file, const wchar_t* tag) {
    file->writeWide(tag);
    file->writeWideLineEnd();
}

// "stepType" and the step's own element for each step; false at the first step whose writer fails.
bool WriteStepList(const WriteFile& file, const std::vector<KvTestStepPtr>& steps) {
    for (const KvTestStepPtr& step : steps) {
        XMLWriteString(file, L"stepType", step->className());
        if (!step->writeXml(file))
            return false;
    }
    return true;
}

// The "stepType" and step element pairs from `child` on, appended to `steps`.
bool ReadStepList(const KvTest& test, XMLElement* child, std::vector<KvTestStepPtr>& steps, bool addMissing) {
    for (; child; child = child->nextSibling()) {
        if (!child->nameEquals(L"stepType"))
            return false;
        const KvTestStepPtr step = test.createStep(child->text());
        // The file loaders report an unknown type as a failed load, with its box.
        if (!step) {
            WriteMainLog(L"Test definition: unknown step type \"" + child->text() + L"\"");
            ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, "KvTestStep");
        }
        child = child->nextSibling();
        if (!step->readAttributes(child))
            return false;
        if (addMissing)
            step->addMissingCoefficients();
        steps.push_back(step);
    }
    return true;
}

// The ten fields of one column, in their stored order; Column is DataViewColInfo, const or not.
template <typename Column, typename Each> void ForEachColumnField(Column& column, Each each) {
    each(L"type", column.type);
    each(L"sorted", column.sorted);
    each(L"canBeMoved", column.canBeMoved);
    each(L"hasUnitsDisplay", column.hasUnitsDisplay);
    each(L"label", column.label);
    each(L"colWidth", column.colWidth);
    each(L"alwaysSortable", column.alwaysSortable);
    each(L"alignment", column.alignment);
    each(L"specialCheckFunctionNo", column.specialCheckFunctionNo);
    each(L"stepNo", column.stepNo);
}

void WriteValue(const WriteFile& file, const wchar_t* name, std::int32_t value) {
    XMLWriteInt(file, name, value);
}
void WriteValue(const WriteFile& file, const wchar_t* name, bool value) {
    XMLWriteBool(file, name, value);
}
void WriteValue(const WriteFile& file, const wchar_t* name, const std::wstring& value) {
    XMLWriteString(file, name, value);
}
void ReadValue(XMLElement*& cursor, const wchar_t* name, std::int32_t& value) {
    XMLReadInt(cursor, name, value);
}
void ReadValue(XMLElement*& cursor, const wchar_t* name, bool& value) {
    XMLReadBool(cursor, name, value);
}
void ReadValue(XMLElement*& cursor, const wchar_t* name, std::wstring& value) {
    XMLReadString(cursor, name, value);
}

// The highest column type; a stored higher one reads as this.
constexpr std::int32_t kHighestColumnType = 3;
// The special check of a text column edited in place.
constexpr std::int32_t kEditTextInPlace = 2;

// Each column is a run of its fields in order; a field missing from the run keeps its default. False on
// a child that is no field, so a stray element cannot stall the walk.
bool ReadColumns(XMLElement* child, std::vector<DataViewColInfo>& columns) {
    const std::wstring commentLabel = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CoefComment"));
    while (child) {
        DataViewColInfo column;
        XMLElement* const start = child;
        ForEachColumnField(column, [&child](const wchar_t* name, auto& value) {
            if (IsElementNamed(child, name))
                ReadValue(child, name, value);
        });
        if (child == start)
            return false;
        if (column.type > kHighestColumnType)
            column.type = kHighestColumnType;
        if (column.label == commentLabel)
            column.specialCheckFunctionNo = kEditTextInPlace;
        columns.push_back(std::move(column));
    }
    return true;
}

} // namespace

template <typename Each> void KvTest::forEachStoredCounter(Each each) {
    each(L"nextRunNo", m_nextRunNo);
    each(L"maxRuns", m_maxRuns);
    each(L"lastRunOn", m_lastRunOn);
    each(L"graphType", m_graphType);
    each(L"version", m_version);
    each(L"isTemplate", m_isTemplate);
    each(L"oldIsTemplate", m_oldIsTemplate);
}

bool KvTest::writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    return writeXmlBody(file, -1);
}

bool KvTest::writeXmlBody(const SmartCountedPtr<NimbralOSFileForWriting>& file, std::int32_t runIndex) {
    const bool allRuns = runIndex == -1;
    if (!allRuns && (runIndex < 0 || runIndex >= static_cast<std::int32_t>(m_runs.size())))
        return false;
    if (allRuns)
        ++m_version;

    WriteTag(file, L"<steps>");
    if (!WriteStepList(file, m_steps))
        return false;
    WriteTag(file, L"</steps>");
    if (!m_templateSteps.empty()) {
        WriteTag(file, L"<templateSteps>");
        if (!WriteStepList(file, m_templateSteps))
            return false;
        WriteTag(file, L"</templateSteps>");
    }
    if (!m_dataViewColInfos.empty()) {
        WriteTag(file, L"<dataViewColInfos>");
        for (const DataViewColInfo& column : m_dataViewColInfos)
            ForEachColumnField(column,
                               [&file](const wchar_t* name, auto& value) { WriteValue(file, name, value); });
        WriteTag(file, L"</dataViewColInfos>");
    }

    forEachStoredCounter([&file](const wchar_t* name, auto& value) { WriteValue(file, name, value); });

    bool written = true;
    WriteTag(file, L"<runs>");
    for (std::size_t index = 0; index < m_runs.size(); ++index) {
        if (!allRuns && index != static_cast<std::size_t>(runIndex))
            continue;
        WriteTag(file, L"<run>");
        written = m_runs[index]->writeXml(file) && written;
        WriteTag(file, L"</run>");
    }
    WriteTag(file, L"</runs>");

    WriteTag(file, L"<variables>");
    for (std::size_t index = 0; index < m_variableNames.size(); ++index) {
        file->writeWide(L"<variable>");
        XMLWriteString(file, L"name", m_variableNames[index]);
        XMLWriteDouble(file, L"value", m_variableValues[index]);
        XMLWriteString(file, L"rawValue", m_variableTexts[index]);
        WriteTag(file, L"</variable>");
    }
    WriteTag(file, L"</variables>");
    return written && file->isGood();
}

bool KvTest::readXml(XMLElement* first) {
    XMLElement* cursor = first;
    if (!IsElementNamed(cursor, L"steps") || !ReadStepList(*this, cursor->firstChild(), m_steps, true))
        return false;
    cursor = cursor->nextSibling();
    if (IsElementNamed(cursor, L"templateSteps")) {
        if (!ReadStepList(*this, cursor->firstChild(), m_templateSteps, false))
            return false;
        cursor = cursor->nextSibling();
    }
    if (IsElementNamed(cursor, L"dataViewColInfos")) {
        if (!ReadColumns(cursor->firstChild(), m_dataViewColInfos))
            return false;
        cursor = cursor->nextSibling();
    }

    forEachStoredCounter([&cursor](const wchar_t* name, auto& value) { ReadValue(cursor, name, value); });

    XMLElement* runs = nullptr;
    if (!cursor || !cursor->findSibling(L"runs", runs))
        return true;
    XMLElement* const firstRun = runs->firstChild();
    if (IsElementNamed(firstRun, L"run") && firstRun->firstChild())
        m_stopped = true;
    // Imported runs carry no run number; by default they are not kept.
    const bool removeImported = ReadIniInt(IniFileName, L"Test", L"RemoveImportedRuns", L"1") == 1;
    for (XMLElement* child = firstRun; child; child = child->nextSibling()) {
        if (!child->nameEquals(L"run"))
            continue;
        const KvRunPtr run = MakeCounted<KvRun>();
        // A run that does not read whole fails the body, so a later save cannot keep it cut short.
        if (!run->readXml(child->firstChild()))
            return false;
        if (!removeImported || run->getRunNo() > 0)
            m_runs.push_back(run);
    }

    m_variableNames.clear();
    m_variableValues.clear();
    m_variableTexts.clear();
    XMLElement* const variables = runs->nextSibling();
    for (XMLElement* child = variables ? variables->firstChild() : nullptr; child;
         child = child->nextSibling()) {
        if (!child->nameEquals(L"variable"))
            continue;
        std::wstring name;
        double value = 0.0;
        std::wstring rawValue;
        XMLElement* field = child->firstChild();
        XMLReadString(field, L"name", name);
        XMLReadDouble(field, L"value", value);
        XMLReadString(field, L"rawValue", rawValue);
        m_variableNames.push_back(std::move(name));
        m_variableValues.push_back(value);
        m_variableTexts.push_back(std::move(rawValue));
    }
    return true;
}

void KvTest::convertFromTemplate() {
    if (ReadIniInt(IniFileName, L"Options", L"DisplayConvertedTestSteps", L"0") == 1 || m_templateSteps.empty())
        return;
    m_steps = std::move(m_templateSteps);
    m_templateSteps.clear();
    m_isTemplate = m_oldIsTemplate;
    m_oldIsTemplate = 0;
    clearRuns();
    m_nextRunNo = 1;
}
