/*
 * Provides the behaviour that test steps share: their coefficients, the editor cells showing them,
 * their XML form, their run state and their creation by type name. Coefficients sit in an input
 * and an output list, and settings such as speed or data collection are looked up there by key
 * when needed. Editor values travel through numbered value slots into the cells' coefficients, are
 * validated and are read back. In a run, reset prepares the step, and doRunAction is then called
 * repeatedly until it returns false. A maker must be registered for a type name before a step of
 * that type can be created.
 */
#include "KvTestStep.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "CreateCoefficientByClassName.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "InputLineSettingsManager.h"
#include "KvTest.h"
#include "MainLog.h"
#include "MotionManager.h"
#include "NimbralOSIcon.h"
#include "SpeedLimit.h"
#include "VntAxis.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <utility>

namespace {

struct StepTypeTable {
    // This list fixes which type names can be registered. A name that is not in it is refused by
    // RegisterStepMaker and yields an empty pointer from CreateStepByTypeName.
    std::vector<std::wstring> names{
        L"KvPreTestStep", L"KvPostTestStep", L"KvExportStep", L"KvPullToLoadStep", L"KvPullToLoadAtRateStep",
        L"KvPullToDistanceStep", L"KvPullToBreakStep", L"KvPullToBreakLoadRateStep",
        L"KvPushToBurstLoadRateStep", L"KvPushToLoadAtRateStep", L"KvPullToIOStep", L"KvOutputStep",
        L"KvCycleForNumberStep", L"KvLoopTestStep", L"KvCycleForDurationStep", L"KvCycleWhileTrueStep",
        L"KvTellStep", L"KvCommentStep", L"KvAskStep", L"KvCalcStep", L"KvEndTestStep", L"KvIfStep",
        L"KvElseStep", L"KvClearRunsStep", L"KvPresetStep", L"KvSampleStep", L"KvPushToLoadStep",
        L"KvPushToIOStep", L"KvPushToDistanceStep", L"KvPushToBreakStep", L"KvPushToHomeStep",
        L"KvHoldLoadStep", L"KvHoldIOLoadStep", L"KvHoldDistanceStep", L"KvHoldIODistanceStep", L"KvDataStep",
        L"KvPauseStep", L"KvPreTestLoadTemplateStep", L"KvGenericTestLoadTemplateStep",
        L"KvPreTestDistanceTemplateStep", L"KvGenericTestDistanceTemplateStep", L"KvPreTestBreakTemplateStep",
        L"KvGenericTestBreakTemplateStep", L"KvGenericTestCycleTemplateStep", L"KvPreTestCycleTemplateStep",
        L"KvPreTestSpringTemplateStep", L"KvGenericTestSpringTemplateStep", L"KvPreTestSpringStep"};
    // Entry n is the maker for name n, and it stays null until it is registered. Members are
    // initialised in the order they are declared, so this one has to stay below the names whose
    // count it uses.
    std::vector<StepMaker> makers = std::vector<StepMaker>(names.size(), nullptr);

    // The row of a stored type; -1 for none.
    std::ptrdiff_t rowOf(const std::wstring& typeName) const {
        const auto found = std::find(names.begin(), names.end(), typeName);
        return found == names.end() ? -1 : found - names.begin();
    }
};

// Answers are kept in the order they were first given, so the index of a name stays the same until
// the list is cleared.
std::vector<std::pair<std::wstring, std::wstring>>& AskAnswers() {
    static std::vector<std::pair<std::wstring, std::wstring>> answers;
    return answers;
}

// The table is built on the first call. A maker can therefore be registered from the static
// initialisation of another source file, whichever file is initialised first.
StepTypeTable& Table() {
    static StepTypeTable table;
    return table;
}

// Unit kinds of a value field that setDirection passes the load type to.
constexpr std::int32_t kLoadKind = 1;
constexpr std::int32_t kDistanceKind = 2;
// For this control type the value text is a phrase key, which is translated before it is shown.
constexpr std::int32_t kChoiceControl = 5;

// "; in \"file\" at line n" and the line end of the step error lines.
std::wstring SourceSuffix(const char* file, int line) {
    return L"; in \"" + Vantrel::Text::FromUtf8(file ? file : "") + L"\" at line " + std::to_wstring(line) + L"\n";
}

// The choice is made by the text type of the value field, so coefficients of other kinds keep
// their load type. Both callers pass the input list; output coefficients are not touched.
void SetLoadTypeOfKinds(const KvTestStep::CoefficientList& coefficients, std::int32_t loadType, bool distanceToo) {
    for (const KvCoefficientPtr& coefficient : coefficients) {
        const std::int32_t kind = coefficient->valueHolder()->textType();
        if (kind == kLoadKind || (distanceToo && kind == kDistanceKind))
            coefficient->setLoadType(loadType);
    }
}

// The key coefficient n must exist, as it is used without a check. The display text comes from the
// first source that applies: the extra string if asked for, the line settings, the phrase of a
// choice, or the formatted value.
std::wstring KeyValueDisplay(const KvTestStep& step, std::int32_t n, bool extraFirst) {
    const KvCoefficientPtr coefficient = step.keyCoefficient(n);
    const CoefficientFieldPtr field = coefficient->valueHolder();
    const std::wstring value = field->toWideString();
    if (extraFirst && !field->extraStr().empty())
        return field->extraStr();
    const std::int32_t control = field->controlType();
    // Controls 17 and 18 are looked at here just because they may use one of the two line lists.
    // With another list they fall through to the plain formatting at the end.
    if (control == kChoiceControl || control == 17 || control == 18) {
        const std::wstring list = field->listId().text();
        if (list == L"ListIdInputLines" || list == L"ListIdOutputLines") {
            // This value means that no line has been chosen yet. It is a phrase key and not a
            // field of the settings record, so it is handled before the record is asked.
            if (value == L"InputLineChooseOne")
                return PhraseTextOf(value);
            return InputLineSettingsManager::instance().firstRecord("InputLineSettings")->fieldText(value);
        }
        if (control == kChoiceControl)
            return PhraseTextOf(value);
    }
    return ZendalDisplayFormatManager::instance().formatTextByKind(value, field->textType());
}

} // namespace

// The result may point into the storage argument, which must then outlive it and stay unchanged. A
// null data pointer means that the step has no fixed name; an empty fixed name would still count
// as one.
std::wstring_view StepClassOf(const KvTestStep& step, std::wstring& storage) {
    const std::wstring_view fixed = step.fixedClassName();
    if (fixed.data())
        return fixed;
    storage = step.className();
    return storage;
}

bool IsStepOf(const KvTestStep& step, const wchar_t* typeName) {
    const std::wstring_view fixed = step.fixedClassName();
    if (!fixed.data())
        return step.className() == typeName;
    // Compared in one pass: the name is not measured first.
    for (const wchar_t c : fixed) {
        // The end of typeName is tested before its character is compared, so a shorter name stops
        // the loop without reading past its end. A longer one is caught after the loop:
        // "KvIfStepX" against "KvIfStep" stops at the X and gives false.
        if (*typeName == L'\0' || *typeName != c)
            return false;
        ++typeName;
    }
    return *typeName == L'\0';
}

KvTestStep::KvTestStep() {
    clearValueSlots();
}

KvTestStep::~KvTestStep() = default;

// ---- Editor sections and cells ----

template <typename Each> void KvTestStep::forEachCell(Each each) const {
    // Cells are visited by section, then row, then column. Collapsed sections are included, so
    // checks made this way also cover values the operator cannot see at the moment.
    for (std::int32_t section = 0; section < sectionCount(); ++section)
        for (std::int32_t row = 0; row < rowCount(section); ++row)
            for (std::int32_t column = 0; column < columnCount(section, row); ++column)
                each(section, row, column);
}

// Two sections with headers and 3 and 2 rows, the first one expanded, take 20 + 113 for the first
// and 5 + 20 for the second, 158 in all. With allExpanded the second adds another 77, which gives
// 235.
std::int32_t KvTestStep::contentHeight(bool allExpanded) const {
    std::int32_t height = 0;
    for (std::int32_t section = 0; section < sectionCount(); ++section) {
        if (section > 0)
            height += 5;
        if (hasSectionHeader(section))
            height += 20;
        if (isSectionExpanded(section) || allExpanded)
            height += 36 * rowCount(section) + 5;
    }
    return height;
}

// A missing key is left out instead of leaving a gap. If just key 1 exists it becomes entry 0, so
// a position in this list is not the key number.
KvTestStep::CoefficientList KvTestStep::rowCoefficients() const {
    CoefficientList shown;
    for (std::int32_t n = 0; n < 2; ++n)
        if (KvCoefficientPtr key = keyCoefficient(n))
            shown.push_back(std::move(key));
    return shown;
}

SmartCountedPtr<NimbralOSIcon> KvTestStep::icon() const {
    return {};
}

// A section without an entry counts as collapsed.
bool KvTestStep::isSectionExpanded(std::int32_t section) const {
    return section >= 0 && static_cast<std::size_t>(section) < m_sectionExpanded.size() &&
           m_sectionExpanded[static_cast<std::size_t>(section)];
}

// A section without an entry appends one at the end, whatever its number. Entries match their
// sections as long as new sections are set in rising order from 0.
void KvTestStep::setSectionExpanded(std::int32_t section, bool expanded) {
    if (section < 0 || static_cast<std::size_t>(section) >= m_sectionExpanded.size())
        m_sectionExpanded.push_back(expanded);
    else
        m_sectionExpanded[static_cast<std::size_t>(section)] = expanded;
}

void KvTestStep::toggleSectionExpanded(std::int32_t section) {
    if (section < 0 || static_cast<std::size_t>(section) >= m_sectionExpanded.size())
        m_sectionExpanded.push_back(false);
    else
        m_sectionExpanded[static_cast<std::size_t>(section)] = !m_sectionExpanded[static_cast<std::size_t>(section)];
}

std::wstring KvTestStep::setValueTextAt(std::int32_t section, std::int32_t row, std::int32_t column,
                                        const std::wstring& text) {
    return applyValueText(coefficientAt(section, row, column), text);
}

// The text returned is the one the coefficient holds after validation, which can differ from the
// text passed in. Callers write it back into their slot so that the editor shows the stored value.
std::wstring KvTestStep::applyValueText(const KvCoefficientPtr& coefficient, const std::wstring& text) {
    if (!coefficient)
        return {};
    coefficient->setValueText(text);
    coefficient->validate();
    return coefficient->valueHolder()->toWideString();
}

bool KvTestStep::isChoiceAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    return coefficientAt(section, row, column)->valueHolder()->controlType() == kChoiceControl;
}

// A cell may name a coefficient its step does not hold (the pause step's): it has nothing to refresh or
// check, as the editor page shows no control for it.
void KvTestStep::refreshCoefficients() {
    forEachCell([this](std::int32_t section, std::int32_t row, std::int32_t column) {
        const KvCoefficientPtr coefficient = coefficientAt(section, row, column);
        if (!coefficient)
            return;
        // The mark is set to valid before validating, so that a failure found earlier does not
        // outlast a corrected value.
        coefficient->setIsValid(true);
        coefficient->validate();
        coefficient->refreshResultLabels();
    });
}

// Reads the marks that the coefficients already carry and validates nothing itself. Cells without
// a coefficient count as valid.
bool KvTestStep::coefficientsValid() const {
    bool valid = true;
    forEachCell([this, &valid](std::int32_t section, std::int32_t row, std::int32_t column) {
        const KvCoefficientPtr coefficient = coefficientAt(section, row, column);
        valid = valid && (!coefficient || coefficient->isValid());
    });
    return valid;
}

// Slot n belongs to entry n of the list. Surplus entries or slots are ignored, and an empty slot
// skips just its own entry, unlike in applyEditorValues.
void KvTestStep::applyValueSlotsToList(const CoefficientList& list) {
    for (std::size_t i = 0; i < list.size() && i < kValueSlots; ++i) {
        const SmartCountedPtr<ZendalData>& slot = m_valueSlots[i];
        if (!slot)
            continue;
        slot->fromWideString(applyValueText(list[i], slot->toWideString()));
    }
}

// Slots are numbered through the cells of the expanded sections alone. If section 0 is collapsed
// and section 1 has two rows of two columns, slots 0 to 3 belong to section 1. The sections must
// therefore be expanded as they were when the slots were filled.
void KvTestStep::applyEditorValues() {
    std::size_t slot = 0;
    for (std::int32_t section = 0; section < sectionCount(); ++section) {
        if (!isSectionExpanded(section))
            continue;
        for (std::int32_t row = 0; row < rowCount(section); ++row)
            for (std::int32_t column = 0; column < columnCount(section, row); ++column) {
                // The slot number does not advance here, so the first empty slot ends the
                // transfer: all later cells meet the same slot. Slots have to be filled from 0
                // without gaps.
                if (slot >= kValueSlots || !m_valueSlots[slot])
                    continue;
                const SmartCountedPtr<ZendalData>& value = m_valueSlots[slot];
                value->fromWideString(setValueTextAt(section, row, column, value->toWideString()));
                ++slot;
            }
    }
}

// ---- Coefficients ----

void KvTestStep::setDirectionOnLoads(std::int32_t loadType) {
    SetLoadTypeOfKinds(m_inputCoefficients, loadType, false);
}

void KvTestStep::setDirection(std::int32_t loadType) {
    SetLoadTypeOfKinds(m_inputCoefficients, loadType, true);
}

void KvTestStep::addCoefficient(const KvCoefficientPtr& coefficient, std::int32_t loadType) {
    coefficient->setLoadType(loadType);
    m_inputCoefficients.push_back(coefficient);
}

void KvTestStep::addOutputCoefficient(const KvCoefficientPtr& coefficient, std::int32_t loadType) {
    coefficient->setLoadType(loadType);
    m_outputCoefficients.push_back(coefficient);
}

// Inputs are searched before outputs, so a key present in both lists gives the input coefficient.
// An unknown key gives an empty pointer.
KvCoefficientPtr KvTestStep::findCoefficient(const ZendalDataGuid& key) const {
    for (const CoefficientList* list : {&m_inputCoefficients, &m_outputCoefficients})
        for (const KvCoefficientPtr& coefficient : *list)
            if (coefficient->getCoefficientId() == key)
                return coefficient;
    return {};
}

// Asked many times a tick: compares the key in place of making an id of it.
bool KvTestStep::coefficientIs(std::wstring_view key, std::wstring_view text) const {
    // The first coefficient with the key decides. If it has no value holder or holds another text
    // the answer is false, and no later one with the same key is consulted.
    for (const CoefficientList* list : {&m_inputCoefficients, &m_outputCoefficients})
        for (const KvCoefficientPtr& coefficient : *list)
            if (coefficient->getCoefficientId().text() == key)
                return coefficient->valueHolder() && coefficient->valueHolder()->toWideString() == text;
    return false;
}

// ---- Stored form ----

namespace {

void WriteTagLine(const KvTestStep::File& file, const wchar_t* tag) {
    file->writeWide(tag);
    file->writeWideLineEnd();
}

// The "coefficientType" and "coefficient" pairs of one list between its two tags; false at the first
// coefficient whose writer fails, the list then left open.
bool WriteCoefficientList(const KvTestStep::File& file, const wchar_t* open, const wchar_t* close,
                          const KvTestStep::CoefficientList& list) {
    WriteTagLine(file, open);
    for (const KvCoefficientPtr& coefficient : list) {
        // The class name goes ahead of the coefficient because readCoefficient has to create the
        // object before it can let it read its own element.
        file->writeWide(L"<coefficientType>" + coefficient->className() + L"</coefficientType>");
        file->writeWideLineEnd();
        if (!coefficient->writeXml(file))
            return false;
    }
    WriteTagLine(file, close);
    return true;
}

bool IsNamed(const XMLElement* element, const wchar_t* name) {
    return element && element->nameEquals(name);
}

} // namespace

// Elements are read in pairs, a class name followed by the stored coefficient. An empty list is a
// success. On a failure the coefficients read so far stay in the target, which is what lets
// readAttributes keep a partly read list.
bool KvTestStep::readCoefficient(XMLElement* first, CoefficientList& target) {
    for (XMLElement* element = first; element;) {
        if (!element->nameEquals(L"coefficientType"))
            return false;
        const KvCoefficientPtr coefficient = CreateCoefficientByClassName(element->text());
        if (!coefficient) {
            WriteMainLog(L"Test definition: unknown coefficient class \"" + element->text() + L"\" in a step");
            return false;
        }
        XMLElement* const stored = element->nextSibling();
        if (!coefficient->readXml(stored))
            return false;
        target.push_back(coefficient);
        element = stored->nextSibling();
    }
    return true;
}

// The order written here is the order in which readAttributes moves through the element: scalars,
// section bits, inputs, outputs, then the step's own extra part. A new element has to be placed at
// the same point in both.
bool KvTestStep::writeXml(const File& file) {
    WriteTagLine(file, L"<step>");
    XMLWriteInt(file, L"stepNo", m_stepNo);
    XMLWriteInt(file, L"indentLevel", m_indentLevel);
    XMLWriteBool(file, L"nonFatalException", m_nonFatalException);
    WriteTagLine(file, L"<sectionExpanded>");
    for (const bool expanded : m_sectionExpanded)
        XMLWriteBool(file, L"expanded", expanded);
    WriteTagLine(file, L"</sectionExpanded>");
    if (!WriteCoefficientList(file, L"<inputCoefficients>", L"</inputCoefficients>", m_inputCoefficients) ||
        !WriteCoefficientList(file, L"<outputCoefficients>", L"</outputCoefficients>", m_outputCoefficients) ||
        !writeExtraXml(file))
        return false;
    WriteTagLine(file, L"</step>");
    return file->isGood();
}

// The section bits and the two lists are found by name from where the scalars left off, so a step
// element that lacks one of them does not read its neighbour in its place.
bool KvTestStep::readAttributes(XMLElement* stepElement) {
    if (!stepElement || !stepElement->nameEquals(L"step"))
        return false;
    XMLElement* cursor = stepElement->firstChild();
    XMLReadInt(cursor, L"stepNo", m_stepNo);
    XMLReadInt(cursor, L"indentLevel", m_indentLevel);
    // Cleared before reading, so that a step stored without this element does not keep the flag
    // from earlier use.
    m_nonFatalException = false;
    XMLReadBool(cursor, L"nonFatalException", m_nonFatalException);
    m_sectionExpanded.clear();
    XMLElement* found = nullptr;
    if (cursor && cursor->findSibling(L"sectionExpanded", found)) {
        // The loop header has no advance of its own: reading the value moves the element on. The
        // loop ends at the first element with another name or at the end of the list.
        for (XMLElement* bit = found->firstChild(); IsNamed(bit, L"expanded");) {
            bool expanded = false;
            XMLReadBool(bit, L"expanded", expanded);
            m_sectionExpanded.push_back(expanded);
        }
        cursor = found->nextSibling();
    }
    // A list that stops early keeps what it read; the step still loads.
    for (auto [name, list] : {std::pair{L"inputCoefficients", &m_inputCoefficients},
                              std::pair{L"outputCoefficients", &m_outputCoefficients}}) {
        if (!cursor || !cursor->findSibling(name, found))
            continue;
        // Emptied just when the stored list is found. A step element without the list keeps the
        // coefficients that the step already holds, while a stored list replaces them instead of
        // adding to them.
        list->clear();
        readCoefficient(found->firstChild(), *list);
        cursor = found->nextSibling();
    }
    // The extra part is read from behind the last section that was found, so its reader must cope
    // with a null cursor.
    return readExtraXml(cursor);
}

// ---- Run ----

void KvTestStep::reset() {
    // Not through resetForJump: steps whose jump reset is the full reset call this one.
    clearRunState();
    m_replayIndex = 0;
}

// The replay index is kept here, unlike in reset and resetForLoop, so a jump back to a step does
// not restart its replay.
void KvTestStep::resetForJump() {
    clearRunState();
}

void KvTestStep::clearRunState() {
    m_done = false;
    m_started = false;
    m_failed = false;
    m_nonFatalException = false;
    // The wait flag goes back to the step's default, not to a fixed value.
    m_waitsForSamples = m_waitsForSamplesDefault;
}

// Going through resetForJump lets a step that replaces the jump reset have its version used for
// loops too.
void KvTestStep::resetForLoop() {
    resetForJump();
    m_replayIndex = 0;
}

// True means that the step still has work to do. The first call starts the timer and returns true,
// later calls return true until it has expired, and the call that finds it expired finishes the
// step and returns false. A step already done returns false without touching the timer.
bool KvTestStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (!m_started) {
        m_started = true;
        m_timer.start(1.0);
        return true;
    }
    if (!m_timer.isExpired())
        return true;
    finish();
    return false;
}

// In a batch the step finishes at once, without the timer used by doRunAction.
bool KvTestStep::batchAction() {
    finish();
    return true;
}

namespace {

// Asked twice a tick: the key made once.
const ZendalDataGuid& CollectDataKey() {
    static const ZendalDataGuid key(L"CoefCollectData");
    return key;
}

} // namespace

bool KvTestStep::collectsData() const {
    const KvCoefficientPtr collect = findCoefficient(CollectDataKey());
    if (!collect)
        return false;
    const std::wstring value = collect->valueHolder()->toWideString();
    return value == L"Yes" || value == L"CollectNoGraph";
}

// "Yes" collects with a graph, "CollectNoGraph" collects without one, and any other value or a
// missing coefficient does neither. The excluded value is tested first because collectsData
// accepts both.
bool KvTestStep::collectsWithGraph() const {
    const KvCoefficientPtr collect = findCoefficient(CollectDataKey());
    if (!collect || collect->valueHolder()->toWideString() == L"CollectNoGraph")
        return false;
    return collectsData();
}

namespace {

bool SectionHasBreakPercent(const KvTestStep& step, std::int32_t section) {
    if (step.sectionCount() <= section)
        return false;
    // The loop has no row limit: it ends at the first row for which coefficientAt gives nothing in
    // column 0. Every step must therefore return an empty pointer past its last row. A break
    // percentage that is present but undefined does not count, and the search goes on.
    for (std::int32_t row = 0;; ++row) {
        const KvCoefficientPtr coefficient = step.coefficientAt(section, row, 0);
        if (!coefficient)
            return false;
        if (coefficient->getCoefficientId() == ZendalDataGuid(L"CoefBreakPercent") && !coefficient->isUndefined())
            return true;
    }
}

} // namespace

bool KvTestStep::hasBreakPercent() const {
    return SectionHasBreakPercent(*this, 0);
}

bool KvTestStep::hasBreakPercentInSection1() const {
    return SectionHasBreakPercent(*this, 1);
}

bool KvTestStep::keyValueIsPlain(std::int32_t n) const {
    const KvCoefficientPtr coefficient = keyCoefficient(n);
    return coefficient && coefficient->isPlainValue();
}

// The field's extra string takes precedence here when it is not empty; keyValueFormatted passes
// over it and shows the value itself.
std::wstring KvTestStep::keyValueText(std::int32_t n) const {
    return KeyValueDisplay(*this, n, true);
}

std::wstring KvTestStep::keyValueFormatted(std::int32_t n) const {
    return KeyValueDisplay(*this, n, false);
}

bool KvTestStep::hasSpeed() const {
    return static_cast<bool>(findCoefficient(ZendalDataGuid(L"CoefSpeed")));
}

// A step without a defined speed moves at the maximum velocity, so callers need not ask hasSpeed
// first. A defined speed is capped at that maximum: with a limit of 500, 800 becomes 500 and 300
// stays 300.
double KvTestStep::getSpeed() const {
    const KvCoefficientPtr speed = findCoefficient(ZendalDataGuid(L"CoefSpeed"));
    if (!speed || speed->isUndefined())
        return CurrentMaxVelocity();
    return SpeedWithinLimit(speed->numericValue());
}

// ---- Non-virtual operations ----

void KvTestStep::beginCommands() {
    SendToController(cControllerCommand_beginCommandGroup);
}

void KvTestStep::endCommands() {
    SendToController(cControllerCommand_endCommandGroup);
}

// The commands travel as one group. Without stopNow just the watches and the step number are reset
// and no stop is sent.
void KvTestStep::endMotion(bool stopNow) {
    beginCommands();
    SendToController(cControllerCommand_resetWatches);
    SendToController(cControllerCommand_setStepNo, 0);
    if (stopNow)
        SendToController(cControllerCommand_stopNow);
    endCommands();
}

// With isError false the failed mark is cleared, but the error text is still replaced. A real
// error also drops the non-fatal mark, so the step does not carry both.
void KvTestStep::setError(bool isError, const std::wstring& text, const char* file, int line) {
    if (isError) {
        LogDebugText(L"TEST STEP ERROR #" + std::to_wstring(m_stepNo) + L": " + text + L"; " +
                     std::to_wstring(static_cast<int>(isError)) + SourceSuffix(file, line));
        m_nonFatalException = false;
    }
    m_failed = isError;
    m_errorText = L"At step #" + std::to_wstring(m_stepNo) + L" " + text;
}

void KvTestStep::raiseException(bool isException, const std::wstring& text, const char* file, int line) {
    // Without a current test, or when the test does not treat exceptions as non-fatal, the
    // exception becomes an ordinary step error. Otherwise just the non-fatal mark is set or
    // cleared and the stored error text stays as it was.
    if (!gKvTestPtr || !gKvTestPtr->areExceptionsNonFatal()) {
        setError(isException, text, file, line);
        return;
    }
    if (isException) {
        LogDebugText(L"TEST STEP NON FATAL EXCEPTION: " + className() + L": " + text +
                     SourceSuffix(file, line));
        m_failed = false;
    }
    m_nonFatalException = isException;
}

// The number is copied into the coefficients held at this moment. One added later does not get it
// until the next call, since adding sets just the load type.
void KvTestStep::setStepNo(std::int32_t stepNo) {
    m_stepNo = stepNo;
    for (const CoefficientList* list : {&m_inputCoefficients, &m_outputCoefficients})
        for (const KvCoefficientPtr& coefficient : *list)
            coefficient->setStepNo(stepNo);
}

void KvTestStep::clearValueSlots() {
    for (SmartCountedPtr<ZendalData>& slot : m_valueSlots)
        slot = SmartCountedPtr<ZendalData>();
}

double CurrentMaxVelocity() {
    return MotionManager::instance().maxVelocity();
}

double SpeedWithinLimit(double speed) {
    // A name or formula may resolve to any number; the stand's limit holds whatever the step says.
    const double maxVelocity = CurrentMaxVelocity();
    // Written this way round, a speed that is not a number fails the comparison and yields the
    // maximum. Just the upper side is limited here.
    return speed <= maxVelocity ? speed : maxVelocity;
}

// The three parts are packed into one number, so that a higher major part outweighs any minor or
// build. The test is strict: 2.0.3 packs to 131075 and is refused, 2.0.4 gives 131076 and is
// accepted, and 1.255.255 gives 131071 and is refused.
bool FirmwareSupportsLoadRate(std::uint8_t major, std::uint8_t minor, std::uint8_t build) {
    return major * 65536 + minor * 256 + build > 2 * 65536 + 0 * 256 + 3;
}

bool BoardFirmwareSupportsLoadRate() {
    HardwareManager& hardware = HardwareManager::instance();
    if (!hardware.hardware() || !hardware.isPresent())
        return false;
    // Emulated hardware is accepted before the version is asked for, so the axis library is not
    // called for it.
    if (dynamic_cast<HardwareEmulated*>(hardware.hardware().get()))
        return true;
    // The parts start at zero, so a query that leaves them unset counts as version 0.0.0, which
    // does not support load rates.
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t build = 0;
    VNTAxis_GetApplicationVersion(&major, &minor, &build);
    return FirmwareSupportsLoadRate(major, minor, build);
}

// ---- Step factory and ask answers ----

const std::vector<std::wstring>& StepTypeNames() {
    return Table().names;
}

// Registering a name again replaces its maker. The result is false just for a name that is not in
// the table.
bool RegisterStepMaker(const std::wstring& typeName, StepMaker maker) {
    StepTypeTable& table = Table();
    const std::ptrdiff_t row = table.rowOf(typeName);
    if (row < 0)
        return false;
    table.makers[static_cast<std::size_t>(row)] = maker;
    return true;
}

KvTestStepPtr CreateStepByTypeName(const std::wstring& typeName) {
    const StepTypeTable& table = Table();
    const std::ptrdiff_t row = table.rowOf(typeName);
    if (row < 0)
        return {};
    const StepMaker maker = table.makers[static_cast<std::size_t>(row)];
    // A known type without a maker gives an empty pointer, the same as an unknown name, so callers
    // cannot tell the two apart.
    return maker ? maker() : KvTestStepPtr();
}

// Names are compared exactly, including case, and -1 stands for an unknown one.
std::int32_t AskAnswerIndex(const std::wstring& name) {
    const auto& answers = AskAnswers();
    const auto found = std::find_if(answers.begin(), answers.end(), [&name](const auto& answer) { return answer.first == name; });
    return found == answers.end() ? -1 : static_cast<std::int32_t>(found - answers.begin());
}

bool IsAskAnswerName(const std::wstring& name) {
    return AskAnswerIndex(name) >= 0;
}

// An unknown name gives an empty text, just as an empty answer does; IsAskAnswerName tells the two
// apart.
std::wstring AskAnswerText(const std::wstring& name) {
    const std::int32_t index = AskAnswerIndex(name);
    return index < 0 ? std::wstring() : AskAnswers()[static_cast<std::size_t>(index)].second;
}

// A repeated answer is replaced in place, so each name appears once and keeps its index.
void SetAskAnswer(const std::wstring& name, const std::wstring& text) {
    const std::int32_t index = AskAnswerIndex(name);
    if (index < 0)
        AskAnswers().emplace_back(name, text);
    else
        AskAnswers()[static_cast<std::size_t>(index)].second = text;
}

void ClearAskAnswers() {
    AskAnswers().clear();
}
