/*
 * A tool coefficient is a front for a list of other coefficients, and nearly each method starts by
 * asking whether that list is empty. If it is, the KvCoefficient version runs on this object's own
 * fields; otherwise reads and single-entry actions go through entry(), while shared settings loop
 * over the list in passToWrapped. Changes that may alter labels go through changeLabels, which
 * reports old and new label to the test. The constructors run while the list is still empty, so
 * what they set lands in the own fields and is hidden from forwarded reads once an entry is added.
 */
#include "VisualToolCoefficients.h"

#include "CoefficientDisplayUnits.h"
#include "KvTest.h"

namespace {

// The label a rename leaves in the test's formulas, scopes and columns.
void RenameInTest(const std::wstring& oldLabel, const std::wstring& newLabel) {
    // Without a test there is nothing to rename in, and an unchanged label would start a rename
    // for nothing.
    if (!gKvTestPtr || oldLabel == newLabel)
        return;
    gKvTestPtr->renameVariable(oldLabel, newLabel);
}

} // namespace

// The list is empty here, so the two clearing calls reach the own scopes and tolerances through
// their unwrapped branch.
VisualToolCoefficients::VisualToolCoefficients() {
    setKeyPhrase(L"CoefVisualTool");
    clearScopes();
    clearTolerances();
}

VisualToolCoefficients::~VisualToolCoefficients() = default;

// Call this before entries are added: setFullNameId is one of the forwarded actions and would
// otherwise rename the selected entry, while the coefficient id and the value field would still be
// set on this object. The key L"CoefVisualTool", for example, gives the full-name id
// "CoefVisualToolFullName".
void VisualToolCoefficients::setKeyPhrase(const std::wstring& key) {
    setCoefficientId(ZendalDataGuid(key));
    setFullNameId(ZendalDataGuid(key + L"FullName"));
    setValueHolder(MakeCounted<CoefficientField>(key, kUnsetValueText, 1));
}

// m_kind is a reference, and className() reads through it later, so the kind passed in must
// outlive this object. The base constructor has already set its own key phrase; the call below
// replaces it with the kind's.
ToolCoefficientsOfKind::ToolCoefficientsOfKind(const ToolCoefficientKind& kind) : m_kind(kind) {
    setKeyPhrase(kind.keyPhrase);
    // Replaces the field setKeyPhrase has just made, which carries neither the kind's maximum
    // length nor its text type.
    setValueHolder(MakeCounted<CoefficientField>(kind.keyPhrase, kUnsetValueText, 1,
                                                 ZendalDataNumber4(kind.valueMaxLength), kind.valueTextType, 0));
    // A count of 0 still passes this test and asks for no scopes; a negative count skips the call.
    if (kind.scopeCount >= 0)
        addFixedOffsetScopes(kind.scopeKind, kind.scopeCount);
    clearTolerances();
}

// A bad index gives an empty pointer instead of an error here; entry() turns that into the
// exception. With an empty list each index is bad, 0 included.
KvCoefficientPtr VisualToolCoefficients::toolCoefficientAt(std::int32_t index) const {
    if (index < 0 || index >= toolCoefficientCount())
        return {};
    return m_wrapped[static_cast<std::size_t>(index)];
}

// The setter is a member pointer to a virtual method, so the override of the entry's own class
// runs. With entries using A, B and A and the name A, just the second is set and the result is
// true.
bool VisualToolCoefficients::setEntriesAlgorithm(const std::wstring& name,
                                                 void (KvCoefficient::*setter)(const std::wstring&)) {
    // The name is taken here too, yet the result is false: it reports changed entries, not whether
    // the name was accepted.
    if (unwrapped()) {
        KvCoefficient::setAlgorithmName(name);
        return false;
    }
    bool changed = false;
    for (const KvCoefficientPtr& wrapped : m_wrapped) {
        // Entries that already use this algorithm are left alone, so their setter does not run
        // again and they do not count as changed.
        if (wrapped->getCurrentAlgorithmId() == name)
            continue;
        ((*wrapped.operator->()).*setter)(name);
        changed = true;
    }
    return changed;
}

// An index outside the list yields an empty pointer, whose operator-> throws. The pointer is a
// temporary, but the reference outlives it because m_wrapped still holds the entry. Callers test
// unwrapped() first, since an empty list would throw as well.
KvCoefficient& VisualToolCoefficients::entry() const {
    return *toolCoefficientAt(m_index).operator->();
}

// The setter's parameter types and the argument types are deduced separately, so a setter taking a
// const reference accepts whatever converts to it.
template <class... Params, class... Args>
bool VisualToolCoefficients::passToWrapped(void (KvCoefficient::*setter)(Params...), Args&&... args) {
    // The arguments go on as plain lvalues, not forwarded: each entry needs the same value, and
    // forwarding could let the first one move it away.
    for (const KvCoefficientPtr& each : m_wrapped)
        (each.get()->*setter)(args...);
    // False tells the caller that nobody took the setting, so it must store it in the own field.
    return !m_wrapped.empty();
}

// Does nothing for an empty list, so a caller that wants the own coefficient changed must handle
// that case before calling.
template <class Change> void VisualToolCoefficients::changeLabels(Change change) {
    for (const KvCoefficientPtr& each : m_wrapped) {
        // Taken as a copy before the change, because afterwards the entry knows just its new label
        // and the test could not be told what to replace. An entry going from "A" to "B" leads to
        // a rename of "A" to "B".
        const std::wstring oldLabel = each->label();
        change(*each);
        RenameInTest(oldLabel, each->label());
    }
}

// Entries, index and own settings are not carried over: the new object has an empty list and so
// answers from its own fields until entries are added.
VisualToolCoefficients* VisualToolCoefficients::clone() const {
    return new VisualToolCoefficients;
}

// With an empty list nothing is computed and the own value field stays as it was; the base version
// is not called.
void VisualToolCoefficients::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    for (const KvCoefficientPtr& each : m_wrapped)
        each->computeResult(runId, samples);
}

void VisualToolCoefficients::setInputAxisType(std::int32_t type) {
    // The own coefficient takes the type without a rename in the test; renames are sent for
    // entries alone.
    if (unwrapped())
        return KvCoefficient::setInputAxisType(type);
    changeLabels([type](KvCoefficient& each) { each.setInputAxisType(type); });
}

// There is no branch for the empty list: without entries this does nothing and the own label
// stays.
void VisualToolCoefficients::applyDefaultLabel() {
    changeLabels([](KvCoefficient& each) { each.refreshResultLabels(); });
}

// ---- questions to the entry at the index

std::int32_t VisualToolCoefficients::getInfoBoxDisplayRectanglePinned() const {
    // The KvCoefficient:: prefix matters in each of these methods: an unqualified call would
    // dispatch back to this override and recurse without end. The call on entry() is virtual on
    // purpose, so the entry's class gives the answer.
    return unwrapped() ? KvCoefficient::getInfoBoxDisplayRectanglePinned() : entry().getInfoBoxDisplayRectanglePinned();
}
std::wstring VisualToolCoefficients::getSlopeId() const {
    return unwrapped() ? KvCoefficient::getSlopeId() : entry().getSlopeId();
}
std::wstring VisualToolCoefficients::getSlopeId2() const {
    return unwrapped() ? KvCoefficient::getSlopeId2() : entry().getSlopeId2();
}
std::int32_t VisualToolCoefficients::getLegLengthSamples() const {
    return unwrapped() ? KvCoefficient::getLegLengthSamples() : entry().getLegLengthSamples();
}
std::int32_t VisualToolCoefficients::getMarkupTextHeightRows() const {
    return unwrapped() ? KvCoefficient::getMarkupTextHeightRows() : entry().getMarkupTextHeightRows();
}
std::int32_t VisualToolCoefficients::isLockedFromEditing() const {
    return unwrapped() ? KvCoefficient::isLockedFromEditing() : entry().isLockedFromEditing();
}
CoefficientColour VisualToolCoefficients::colour() const {
    return unwrapped() ? KvCoefficient::colour() : entry().colour();
}
std::wstring VisualToolCoefficients::note() const {
    return unwrapped() ? KvCoefficient::note() : entry().note();
}
double VisualToolCoefficients::getScopeStartIndex() const {
    return unwrapped() ? KvCoefficient::getScopeStartIndex() : entry().getScopeStartIndex();
}
double VisualToolCoefficients::getScopeEndIndex() const {
    return unwrapped() ? KvCoefficient::getScopeEndIndex() : entry().getScopeEndIndex();
}
bool VisualToolCoefficients::isReadOnly() const {
    return unwrapped() ? KvCoefficient::isReadOnly() : entry().isReadOnly();
}
std::wstring VisualToolCoefficients::label() const {
    return unwrapped() ? KvCoefficient::label() : entry().label();
}
// Must be answered by the same object as label() and labelIsOneOf(); otherwise the hash would not
// belong to the text that label() returns.
std::size_t VisualToolCoefficients::labelHash() const {
    return unwrapped() ? KvCoefficient::labelHash() : entry().labelHash();
}
bool VisualToolCoefficients::labelIsOneOf(std::wstring_view first, std::wstring_view second) const {
    return unwrapped() ? KvCoefficient::labelIsOneOf(first, second) : entry().labelIsOneOf(first, second);
}
std::wstring VisualToolCoefficients::fullName() const {
    return unwrapped() ? KvCoefficient::fullName() : entry().fullName();
}
std::int32_t VisualToolCoefficients::getDisplaySize() const {
    return unwrapped() ? KvCoefficient::getDisplaySize() : entry().getDisplaySize();
}
std::int32_t VisualToolCoefficients::scopeCount() const {
    return unwrapped() ? KvCoefficient::scopeCount() : entry().scopeCount();
}
bool VisualToolCoefficients::hasScopeSection() const {
    return unwrapped() ? KvCoefficient::hasScopeSection() : entry().hasScopeSection();
}
// The index counts the scopes of the selected entry and has nothing to do with m_index, which
// picks the entry.
KvScopePtr VisualToolCoefficients::getScope(std::int32_t index) const {
    return unwrapped() ? KvCoefficient::getScope(index) : entry().getScope(index);
}
KvScopePtr VisualToolCoefficients::findScope(const ZendalDataGuid& key) const {
    return unwrapped() ? KvCoefficient::findScope(key) : entry().findScope(key);
}
std::int32_t VisualToolCoefficients::toleranceCount() const {
    return unwrapped() ? KvCoefficient::toleranceCount() : entry().toleranceCount();
}
// As with getScope, the index is a position among the selected entry's tolerances.
CoefficientFieldPtr VisualToolCoefficients::getTolerance(std::int32_t index) const {
    return unwrapped() ? KvCoefficient::getTolerance(index) : entry().getTolerance(index);
}
CoefficientFieldPtr VisualToolCoefficients::getNominal() const {
    return unwrapped() ? KvCoefficient::getNominal() : entry().getNominal();
}
std::wstring VisualToolCoefficients::getFormatListId() const {
    return unwrapped() ? KvCoefficient::getFormatListId() : entry().getFormatListId();
}
std::wstring VisualToolCoefficients::getCurrentFormatId() const {
    return unwrapped() ? KvCoefficient::getCurrentFormatId() : entry().getCurrentFormatId();
}
std::int32_t VisualToolCoefficients::getFormatDecimals() const {
    return unwrapped() ? KvCoefficient::getFormatDecimals() : entry().getFormatDecimals();
}
std::wstring VisualToolCoefficients::getModeResults() const {
    return unwrapped() ? KvCoefficient::getModeResults() : entry().getModeResults();
}
std::wstring VisualToolCoefficients::getModeDataView() const {
    return unwrapped() ? KvCoefficient::getModeDataView() : entry().getModeDataView();
}
std::wstring VisualToolCoefficients::getModeGraph() const {
    return unwrapped() ? KvCoefficient::getModeGraph() : entry().getModeGraph();
}
std::wstring VisualToolCoefficients::getModeSlope() const {
    return unwrapped() ? KvCoefficient::getModeSlope() : entry().getModeSlope();
}
std::wstring VisualToolCoefficients::getCurrentAlgorithmId() const {
    return unwrapped() ? KvCoefficient::getCurrentAlgorithmId() : entry().getCurrentAlgorithmId();
}
std::vector<std::wstring> VisualToolCoefficients::algorithmNames() const {
    return unwrapped() ? KvCoefficient::algorithmNames() : entry().algorithmNames();
}
std::int32_t VisualToolCoefficients::getInputAxisType() const {
    return unwrapped() ? KvCoefficient::getInputAxisType() : entry().getInputAxisType();
}
std::vector<std::wstring> VisualToolCoefficients::inputAxisNames() const {
    return unwrapped() ? KvCoefficient::inputAxisNames() : entry().inputAxisNames();
}
double VisualToolCoefficients::getSensitivity() const {
    return unwrapped() ? KvCoefficient::getSensitivity() : entry().getSensitivity();
}
std::int32_t VisualToolCoefficients::getIndexConstraint() const {
    return unwrapped() ? KvCoefficient::getIndexConstraint() : entry().getIndexConstraint();
}
std::wstring VisualToolCoefficients::indexConstraintLabel() const {
    return unwrapped() ? KvCoefficient::indexConstraintLabel() : entry().indexConstraintLabel();
}
double VisualToolCoefficients::getPercentDrop() const {
    return unwrapped() ? KvCoefficient::getPercentDrop() : entry().getPercentDrop();
}
double VisualToolCoefficients::getDropRate() const {
    return unwrapped() ? KvCoefficient::getDropRate() : entry().getDropRate();
}
double VisualToolCoefficients::getPercentOffsetYield() const {
    return unwrapped() ? KvCoefficient::getPercentOffsetYield() : entry().getPercentOffsetYield();
}
double VisualToolCoefficients::getResultIndex() const {
    return unwrapped() ? KvCoefficient::getResultIndex() : entry().getResultIndex();
}
// The verdict of the selected entry alone; results of the other entries are not combined into it,
// so changing the index can change the answer.
bool VisualToolCoefficients::getPassTolerances() const {
    return unwrapped() ? KvCoefficient::getPassTolerances() : entry().getPassTolerances();
}
std::wstring VisualToolCoefficients::getGroupId() const {
    return unwrapped() ? KvCoefficient::getGroupId() : entry().getGroupId();
}
// The unset field made by setKeyPhrase is seen here just while the list is empty; afterwards the
// selected entry's field is returned.
CoefficientFieldPtr VisualToolCoefficients::valueHolder() const {
    return unwrapped() ? KvCoefficient::valueHolder() : entry().valueHolder();
}

// ---- actions on the entry at the index

void VisualToolCoefficients::setLabel(const std::wstring& label) {
    // Relabels the selected entry without telling the test, unlike changeLabels.
    unwrapped() ? KvCoefficient::setLabel(label) : entry().setLabel(label);
}
void VisualToolCoefficients::setFullNameId(const ZendalDataGuid& id) {
    unwrapped() ? KvCoefficient::setFullNameId(id) : entry().setFullNameId(id);
}
void VisualToolCoefficients::setDisplaySize(std::int32_t size) {
    unwrapped() ? KvCoefficient::setDisplaySize(size) : entry().setDisplaySize(size);
}
// Once there are entries this clears the selected entry's scopes, not the ones the constructor
// gave this object.
void VisualToolCoefficients::clearScopes() {
    unwrapped() ? KvCoefficient::clearScopes() : entry().clearScopes();
}
void VisualToolCoefficients::addScope(const KvScopePtr& scope) {
    unwrapped() ? KvCoefficient::addScope(scope) : entry().addScope(scope);
}
void VisualToolCoefficients::clearTolerances() {
    unwrapped() ? KvCoefficient::clearTolerances() : entry().clearTolerances();
}
void VisualToolCoefficients::addTolerance(const CoefficientFieldPtr& tolerance) {
    unwrapped() ? KvCoefficient::addTolerance(tolerance) : entry().addTolerance(tolerance);
}
void VisualToolCoefficients::setNominal(const CoefficientFieldPtr& nominal) {
    unwrapped() ? KvCoefficient::setNominal(nominal) : entry().setNominal(nominal);
}
void VisualToolCoefficients::setFormats(const std::wstring& listId, const std::wstring& formatId,
                                        std::int32_t decimals) {
    unwrapped() ? KvCoefficient::setFormats(listId, formatId, decimals) : entry().setFormats(listId, formatId, decimals);
}
void VisualToolCoefficients::setDisplayModes(const std::wstring& results, const std::wstring& dataView,
                                             const std::wstring& graph, const std::wstring& slope) {
    unwrapped() ? KvCoefficient::setDisplayModes(results, dataView, graph, slope)
                : entry().setDisplayModes(results, dataView, graph, slope);
}
// Both parameters are references the callee may change, so exactly one object gets them; a loop
// over the entries could apply the direction several times.
void VisualToolCoefficients::applyLoadDirection(std::int32_t& loadType, std::int32_t& toleranceKind) {
    unwrapped() ? KvCoefficient::applyLoadDirection(loadType, toleranceKind)
                : entry().applyLoadDirection(loadType, toleranceKind);
}

// ---- settings for every entry

void VisualToolCoefficients::setInfoBoxDisplayRectanglePinned(std::int32_t pinned) {
    // The pattern of this section: the own field is written just when there is no entry. With two
    // entries and the value 3, both take 3 and the own field keeps its old value, which the getter
    // does not show while entries exist.
    if (!passToWrapped(&KvCoefficient::setInfoBoxDisplayRectanglePinned, pinned))
        KvCoefficient::setInfoBoxDisplayRectanglePinned(pinned);
}
void VisualToolCoefficients::setSlopeId(const std::wstring& id) {
    if (!passToWrapped(&KvCoefficient::setSlopeId, id))
        KvCoefficient::setSlopeId(id);
}
void VisualToolCoefficients::setSlopeId2(const std::wstring& id) {
    if (!passToWrapped(&KvCoefficient::setSlopeId2, id))
        KvCoefficient::setSlopeId2(id);
}
void VisualToolCoefficients::setLegLengthSamples(std::int32_t samples) {
    if (!passToWrapped(&KvCoefficient::setLegLengthSamples, samples))
        KvCoefficient::setLegLengthSamples(samples);
}
void VisualToolCoefficients::setMarkupTextHeightRows(std::int32_t rows) {
    if (!passToWrapped(&KvCoefficient::setMarkupTextHeightRows, rows))
        KvCoefficient::setMarkupTextHeightRows(rows);
}
void VisualToolCoefficients::setLockedFromEditing(std::int32_t locked) {
    if (!passToWrapped(&KvCoefficient::setLockedFromEditing, locked))
        KvCoefficient::setLockedFromEditing(locked);
}
void VisualToolCoefficients::setColour(const CoefficientColour& colour) {
    if (!passToWrapped(&KvCoefficient::setColour, colour))
        KvCoefficient::setColour(colour);
}
void VisualToolCoefficients::setNote(const std::wstring& note) {
    if (!passToWrapped(&KvCoefficient::setNote, note))
        KvCoefficient::setNote(note);
}
// Runs the setter on each entry even if it already uses this algorithm; setEntriesAlgorithm is the
// variant that skips those and reports changes.
void VisualToolCoefficients::setAlgorithmName(const std::wstring& name) {
    if (!passToWrapped(&KvCoefficient::setAlgorithmName, name))
        KvCoefficient::setAlgorithmName(name);
}
void VisualToolCoefficients::setSensitivity(double sensitivity) {
    if (!passToWrapped(&KvCoefficient::setSensitivity, sensitivity))
        KvCoefficient::setSensitivity(sensitivity);
}
void VisualToolCoefficients::setIndexConstraint(std::int32_t constraint) {
    if (!passToWrapped(&KvCoefficient::setIndexConstraint, constraint))
        KvCoefficient::setIndexConstraint(constraint);
}
void VisualToolCoefficients::setPercentDrop(double percent) {
    if (!passToWrapped(&KvCoefficient::setPercentDrop, percent))
        KvCoefficient::setPercentDrop(percent);
}
void VisualToolCoefficients::setDropRate(double rate) {
    if (!passToWrapped(&KvCoefficient::setDropRate, rate))
        KvCoefficient::setDropRate(rate);
}
void VisualToolCoefficients::setPercentOffsetYield(double percent) {
    if (!passToWrapped(&KvCoefficient::setPercentOffsetYield, percent))
        KvCoefficient::setPercentOffsetYield(percent);
}
void VisualToolCoefficients::applyToolId(const std::wstring& toolId) {
    if (!passToWrapped(&KvCoefficient::applyToolId, toolId))
        KvCoefficient::applyToolId(toolId);
}
void VisualToolCoefficients::setReadOnly(bool readOnly) {
    for (const KvCoefficientPtr& each : m_wrapped)
        each->setReadOnly(readOnly);
    // Unlike the other settings, this one also reaches the own flag when there are entries.
    // isReadOnly() does not show that flag until the list is empty.
    KvCoefficient::setReadOnly(readOnly);
}

// ---- yes/no questions; the fixed answers hold also where a plain coefficient says yes

bool VisualToolCoefficients::hasInputAxis() const {
    // The test for an empty list has to come first: && then skips entry(), which would throw. The
    // base class is not asked, so its answer has no effect here.
    return !unwrapped() && entry().hasInputAxis();
}
bool VisualToolCoefficients::isPeakValleyOrPointResult() const {
    return !unwrapped() && entry().isPeakValleyOrPointResult();
}
bool VisualToolCoefficients::offersLoadDistanceOrStressStrainAxes() const {
    return !unwrapped() && entry().offersLoadDistanceOrStressStrainAxes();
}
bool VisualToolCoefficients::isOfToolKind() const {
    return !unwrapped() && entry().isOfToolKind();
}
bool VisualToolCoefficients::offersLoadPerDistanceAxis() const {
    return !unwrapped() && entry().offersLoadPerDistanceAxis();
}
bool VisualToolCoefficients::offersStressPerStrainAxes() const {
    return !unwrapped() && entry().offersStressPerStrainAxes();
}
bool VisualToolCoefficients::offersRateAxes() const {
    return !unwrapped() && entry().offersRateAxes();
}
bool VisualToolCoefficients::showsInBodyPasses(std::int32_t graphKind) const {
    return !unwrapped() && entry().showsInBodyPasses(graphKind);
}
bool VisualToolCoefficients::showsInMarkerPasses(std::int32_t graphKind) const {
    return !unwrapped() && entry().showsInMarkerPasses(graphKind);
}
bool VisualToolCoefficients::showsInBoxPasses(std::int32_t graphKind) const {
    return !unwrapped() && entry().showsInBoxPasses(graphKind);
}
// One of the two questions with a fixed yes: an unwrapped tool coefficient still counts as a tool
// result. The || keeps entry() from being reached with an empty list.
bool VisualToolCoefficients::isToolResult() const {
    return unwrapped() || entry().isToolResult();
}
bool VisualToolCoefficients::isSelectableEntry() const {
    return !unwrapped() && entry().isSelectableEntry();
}
bool VisualToolCoefficients::isSpecialEntry() const {
    return !unwrapped() && entry().isSpecialEntry();
}
bool VisualToolCoefficients::hasFormat() const {
    return !unwrapped() && entry().hasFormat();
}
bool VisualToolCoefficients::hasNumericValue() const {
    return !unwrapped() && entry().hasNumericValue();
}
// While there are no entries the coefficient stays out of both the data view and the results, as
// the next method gives the same fixed no.
bool VisualToolCoefficients::isListedInDataView() const {
    return !unwrapped() && entry().isListedInDataView();
}
bool VisualToolCoefficients::isListedInResults() const {
    return !unwrapped() && entry().isListedInResults();
}
bool VisualToolCoefficients::hasAlgorithmSection() const {
    return unwrapped() || entry().hasAlgorithmSection();
}

// The list is built anew from the current test at each call. Load and distance hold positions 0
// and 1, but later positions vary: strain is at 3 when stress is offered too and at 2 when it is
// not.
std::vector<std::wstring> PeakToolInputAxisNames() {
    std::vector<std::wstring> names = {L"LoadInputAxis", L"DistanceInputAxis"};
    if (CurrentTestHasCrossSection())
        names.emplace_back(L"StressInputAxis");
    if (CurrentTestHasGaugeLength())
        names.emplace_back(L"StrainInputAxis");
    return names;
}
