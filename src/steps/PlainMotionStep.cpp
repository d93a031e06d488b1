/*
 * Builds a motion step's coefficients from a table of keys and gives the derived steps the parts
 * of a run. A run first works out its speed with speedBeforeGroup, then calls beginSetup, sends
 * its settings and closes with endSetup, so a bad speed is refused before a command group is open.
 * Once samples come in, the watch helpers test status bits and end the motion either as done or
 * with an exception. The chosen input line links the two phases: refusesChosenLine stores its bit
 * and level, and chosenLineAtLevel only reads them. The free functions at the end turn value texts
 * into numbers and error texts.
 */
#include "PlainMotionStep.h"

#include "BaseException.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "FormulaText.h"
#include "InputLineMotionStep.h"
#include "InputLineSettingsManager.h"
#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvExtensometerLimitCoefficient.h"
#include "KvHoldDurationCoefficient.h"
#include "KvIOStateCoefficient.h"
#include "KvInputLineCoefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvRateCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTest.h"
#include "KvTravelLimitCoefficient.h"
#include "QuorbitChannelManager.h"
#include "SpeedLimit.h"
#include "StepServices.h"
#include "WideTextFormat.h"
#include "ZendalDataDecimal8.h"
#include "ZendalDataUnicodeString.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// How a key's coefficient is made and which load type it takes in a push and a pull step.
struct CoefficientRow {
    const wchar_t* key;
    KvCoefficientPtr (*make)();
    std::int32_t pullLoadType;
    std::int32_t pushLoadType;
    // A distance that a push step measures downwards unless the test runs in height mode.
    bool distance = false;
};

// Gives each coefficient class a factory of the same plain function type, so that the table can
// hold it as a pointer.
template <class Coefficient> KvCoefficientPtr Make() {
    return MakeCounted<Coefficient>();
}

// A new key needs a row here before a step can list it. Most rows that depend on direction take
// compression in a push step: CoefTargetLoad gets 2 there and 0 in a pull step. CoefBreakAfterDrop
// is the reverse, with 2 in a pull step and 0 in a push step.
const CoefficientRow kCoefficientRows[] = {
    {L"CoefTargetLoad", Make<KvTargetLoadCoefficient>, LoadType::kNone, LoadType::kCompression},
    {L"CoefTargetDistance", Make<KvTargetDistanceCoefficient>, LoadType::kNone, LoadType::kCompression, true},
    {L"CoefSpeed", Make<KvSpeedCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefDistanceLimit", Make<KvDistanceLimitCoefficient>, LoadType::kNone, LoadType::kCompression, true},
    {L"CoefLoadLimit", Make<KvLoadLimitCoefficient>, LoadType::kNone, LoadType::kCompression},
    {L"CoefBreakPercent", Make<KvBreakPercentCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefMinBreak", Make<KvMinBreakCoefficient>, LoadType::kNone, LoadType::kCompression},
    {L"CoefBreakAfterDrop", Make<KvBreakAfterDropCoefficient>, LoadType::kCompression, LoadType::kNone},
    {L"CoefCollectData", Make<KvCollectDataCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefExtensometerLimit", Make<KvExtensometerLimitCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefInputLine", Make<KvInputLineCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefIOState", Make<KvIOStateCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefRate", Make<KvRateCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefDuration", Make<KvHoldDurationCoefficient>, LoadType::kNone, LoadType::kNone},
    {L"CoefTravelLimit", Make<KvTravelLimitCoefficient>, LoadType::kNone, LoadType::kNone},
};

// Compares the text and not the pointers, since equal literals need not share an address. A key
// without a row throws, so a misspelt one shows up as soon as the step is constructed.
const CoefficientRow& RowOf(const wchar_t* key) {
    const auto found = std::find_if(std::begin(kCoefficientRows), std::end(kCoefficientRows),
                                    [key](const CoefficientRow& row) { return std::wstring(row.key) == key; });
    if (found == std::end(kCoefficientRows))
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return *found;
}

std::int32_t LoadTypeOf(const CoefficientRow& row, bool push) {
    if (!push)
        return row.pullLoadType;
    // Without a current test a distance is treated as in height mode. In a push step
    // CoefTargetDistance therefore gets 2 only when a test exists and is not in height mode, and 0
    // otherwise.
    if (row.distance && (!gKvTestPtr || gKvTestPtr->isHeightMode()))
        return LoadType::kNone;
    return row.pushLoadType;
}

} // namespace

// The load types are settled here once, from the height mode at construction; a later change of
// mode does not revisit them. The layout is not checked against the keys, so both lists must be
// kept in step by hand.
PlainMotionStep::PlainMotionStep(const Kind& kind, const std::vector<const wchar_t*>& keys, Layout layout,
                                 std::array<const wchar_t*, 2> keyCoefficients, bool directional,
                                 bool waitsForSamples)
    : m_kind(kind), m_layout(std::move(layout)), m_keyCoefficients(keyCoefficients) {
    setWaitsForSamplesDefault(waitsForSamples);
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
    setSectionExpanded(2, false);
    for (const wchar_t* key : keys) {
        const CoefficientRow& row = RowOf(key);
        addCoefficient(row.make(), directional ? LoadTypeOf(row, kind.push) : LoadType::kNone);
    }
}

// Asks for the mode at every call, so the tab and step names follow the current test, unlike the
// load types chosen in the constructor.
const wchar_t* PlainMotionStep::phraseKind() const {
    if (m_kind.heightPhraseKind && gKvTestPtr && gKvTestPtr->isHeightMode())
        return m_kind.heightPhraseKind;
    return m_kind.phraseKind;
}

std::wstring PlainMotionStep::tabName() const {
    return PhraseTextOf(std::wstring(phraseKind()) + L"StepTabName");
}

std::wstring PlainMotionStep::stepName() const {
    return PhraseTextOf(std::wstring(phraseKind()) + L"StepName");
}

std::int32_t PlainMotionStep::imageId() const {
    return collectsData() ? m_kind.pictureCollecting : m_kind.picturePlain;
}

std::int32_t PlainMotionStep::rowCount(std::int32_t section) const {
    if (section < 0 || section >= sectionCount())
        return 0;
    return static_cast<std::int32_t>(m_layout[static_cast<std::size_t>(section)].size());
}

std::wstring PlainMotionStep::sectionTitle(std::int32_t section) const {
    if (section == 1)
        return PhraseTextOf(L"StopTestIf");
    if (section == 2)
        return PhraseTextOf(L"StepDataHeader");
    return {};
}

NimbralOSColor PlainMotionStep::sectionStyle(std::int32_t section) const {
    return SharedSectionStyle(section);
}

// The column is ignored: every cell of a row answers the same coefficient. An index outside the
// layout gives an empty pointer, which callers must expect.
KvCoefficientPtr PlainMotionStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t) const {
    if (section < 0 || section >= sectionCount() || row < 0)
        return {};
    const std::vector<const wchar_t*>& rows = m_layout[static_cast<std::size_t>(section)];
    if (static_cast<std::size_t>(row) >= rows.size())
        return {};
    return findCoefficient(ZendalDataGuid(rows[static_cast<std::size_t>(row)]));
}

// The slot may hold a null key when a step has fewer than two key coefficients; it answers empty,
// as an index other than 0 or 1 does.
KvCoefficientPtr PlainMotionStep::keyCoefficient(std::int32_t n) const {
    if (n < 0 || n > 1 || !m_keyCoefficients[static_cast<std::size_t>(n)])
        return {};
    return findCoefficient(ZendalDataGuid(m_keyCoefficients[static_cast<std::size_t>(n)]));
}

KvCoefficientPtr PlainMotionStep::required(const wchar_t* key) const {
    return RequiredCoefficient(*this, key);
}

std::wstring PlainMotionStep::valueText(const wchar_t* key) const {
    return RequiredValueText(*this, key);
}

// The fallback covers an undefined coefficient only. A defined text that does not parse gives 0,
// and a name is not evaluated here.
double PlainMotionStep::definedNumber(const wchar_t* key, double otherwise) const {
    const KvCoefficientPtr coefficient = required(key);
    return coefficient->isUndefined() ? otherwise : PlainNumber(coefficient->valueHolder()->toWideString());
}

std::wstring PlainMotionStep::LineType(std::int32_t line) {
    return InputLineSettingsManager::instance()
        .firstRecord("InputLineSettings")
        ->fieldText(FormatWideText(L"IOType%d", line));
}

// Undefined means that no command goes out at all, not that a 0 is sent. The coefficient itself
// must still exist, or required throws.
void PlainMotionStep::sendIfDefined(const wchar_t* key, std::int32_t code) const {
    const KvCoefficientPtr setting = required(key);
    if (!setting->isUndefined())
        send(code, PlainNumber(setting->valueHolder()->toWideString()));
}

void PlainMotionStep::sendBreakWatches() const {
    sendIfDefined(L"CoefBreakPercent", cControllerCommand_setBreakPercent);
    sendIfDefined(L"CoefMinBreak", cControllerCommand_setMinBreak);
}

bool PlainMotionStep::refusesChosenLine(std::initializer_list<const wchar_t*> types) {
    // Cleared before anything can return, so that the choice of an earlier start cannot end this
    // one.
    m_chosenLineBit = 0;
    m_endsWhenHigh = false;
    m_endsWhenLow = false;
    if (!isDefined(L"CoefInputLine"))
        return false;
    const std::int32_t line = InputLineNumberFromChoice(valueText(L"CoefInputLine"));
    if (line >= 0) {
        const std::wstring type = LineType(line);
        for (const wchar_t* allowed : types) {
            if (type != allowed)
                continue;
            if (isDefined(L"CoefIOState")) {
                // Lines 3 to 10 are bits 0 to 7 of the I/O word.
                m_chosenLineBit = 1 << (line - 3);
                // A text other than these two leaves both flags false, so the line is accepted yet
                // does not end the step.
                const std::wstring level = valueText(L"CoefIOState");
                m_endsWhenHigh = level == L"OutputActiveHigh";
                m_endsWhenLow = level == L"OutputActiveLow";
            }
            return false;
        }
    }
    // Reached both when the choice names no line and when the line's type is not in the list.
    setError(true, L"Invalid Line No", __FILE__, __LINE__);
    return true;
}

void PlainMotionStep::send(std::int32_t code, double data1, double data2, double data3) {
    ControllerCommandSink::current().send(code, ControllerCommandSink::commandFloat(data1),
                                          ControllerCommandSink::commandFloat(data2),
                                          ControllerCommandSink::commandFloat(data3));
}

// A step without a defined CoefSpeed takes getSpeed as it is; the checks below apply only to its
// own value.
std::optional<double> PlainMotionStep::speedBeforeGroup() {
    const KvCoefficientPtr speed = findCoefficient(ZendalDataGuid(L"CoefSpeed"));
    if (!speed || speed->isUndefined())
        return getSpeed();
    // Read before the evaluation, because the error text needs it when the evaluation throws.
    const std::wstring text = speed->valueHolder()->toWideString();
    double value = 0.0;
    try {
        value = speed->numericValue();
    } catch (...) {
        // Only a name can fail to evaluate; anything else goes to the engine.
        if (!IsFormulaText(text))
            throw;
        setError(true, CannotFindText(text), __FILE__, __LINE__);
        return std::nullopt;
    }
    // The limit caps a speed from above only: a negative one would drive the stand the other way at
    // its magnitude.
    if (!std::isfinite(value) || value <= 0.0) {
        // The finite test is needed beside the comparison, since a NaN is not <= 0 and would pass.
        // A plain -5 ends here with "Speed -5 is not a speed above 0" instead of reaching the
        // limit.
        setError(true, NoSpeedText(text, value), __FILE__, __LINE__);
        return std::nullopt;
    }
    return SpeedWithinLimit(value);
}

// The resets go first in the group, ahead of the watches and limits that the step sends itself.
// Each call needs a matching endSetup to close the group.
void PlainMotionStep::beginSetup() {
    beginCommands();
    send(cControllerCommand_resetWatches);
    send(cControllerCommand_resetFoundLimits);
}

void PlainMotionStep::endSetup() {
    send(cControllerCommand_setStepNo, stepNumber());
    endCommands();
    // Set last, so a step whose set-up was refused or threw before this point does not count as
    // started.
    m_started = true;
}

void PlainMotionStep::logNotify(std::int32_t status, std::int32_t io) const {
    LogStepNotify(m_kind.className, status, io);
}

// The motion is ended first, so that it is over whatever raiseException does. m_done is left
// alone, in contrast to endDone. The place recorded is this helper and not its caller, so the text
// has to tell the watches apart.
void PlainMotionStep::endWithException(const wchar_t* text) {
    endMotion(false);
    raiseException(true, text, __FILE__, __LINE__);
}

// The order of the list is the priority. With status 12 and watches on bits 4 and 8, the first one
// raises if its coefficient is defined; if not, the second gets its turn. A watch with a null key
// is skipped, which lets families share one list.
bool PlainMotionStep::endedByWatch(std::int32_t status, std::initializer_list<Watch> watches) {
    for (const Watch& watch : watches) {
        // The bit first: most samples carry none, and then no coefficient is looked at.
        if ((status & watch.bits) && watch.key && isDefined(watch.key)) {
            endWithException(watch.text);
            return true;
        }
    }
    return false;
}

void PlainMotionStep::endDone() {
    endMotion(false);
    m_done = true;
}

// A decimal comma is accepted: "1,5" reads as 1.5.
double PlainNumber(const std::wstring& text) {
    return ZendalDataUnicodeString(text).toDouble();
}

// Looks the channel up anew at each call, so the value is the current one; a missing channel
// throws instead of reading as 0.
double StandDistanceReading() {
    const QuorbitChannelManager::RecordPtr channel = QuorbitChannelManager::instance().channelAt(0);
    if (!channel)
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return channel->atKey(L"ChannelValue")->toDouble();
}

// A typed number comes back exactly as entered, whatever was evaluated. A name that evaluated to
// 12.5 comes back as 12.500000000000.
std::wstring TargetText(KvCoefficient& target, double evaluated) {
    if (target.isUndefined())
        return {};
    const std::wstring text = target.valueHolder()->toWideString();
    return IsFormulaText(text) ? ZendalDataDecimal8(evaluated).toWideString() : text;
}

std::wstring CannotFindText(const std::wstring& valueText) {
    return L"Cannot find formula / variable '" + valueText + L"'";
}

// A name is quoted together with its result, since the name alone would not show why it was
// refused: one that evaluates to 0 reads "is 0, not a speed above 0". The %g format keeps six
// significant digits.
std::wstring NoSpeedText(const std::wstring& valueText, double speed) {
    // Whatever its sign bit, a NaN reads the same.
    const std::wstring number = std::isnan(speed) ? std::wstring(L"nan") : FormatWideText(L"%g", speed);
    if (IsFormulaText(valueText))
        return L"Speed '" + valueText + L"' is " + number + L", not a speed above 0";
    return L"Speed " + number + L" is not a speed above 0";
}
