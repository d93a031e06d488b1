/*
 * Implements the base coefficient: a value held in a field, surrounded by naming ids, scopes,
 * tolerances, an optional nominal and display settings. One ordered field list, split into a head
 * and a tail around the value, drives both reading and writing of XML, so the two directions keep
 * the same names and order. Reading replaces scopes and tolerances, whereas copying merges into
 * those already there. Names, formulas and load direction depend on the current test, reached
 * through CoefficientTestContext and CurrentTestQuery, so the same object can answer differently
 * when the test changes.
 */
#include "KvCoefficient.h"

#include "AssignIfDiffers.h"
#include "CoefficientTestContext.h"
#include "CurrentTestQuery.h"
#include "FormulaText.h"
#include "NimbralOSFileForWriting.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendalDataTextView.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>
#include <typeinfo>

namespace {

bool IdIsOneOf(const ZendalDataGuid& id, std::initializer_list<const wchar_t*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&id](const wchar_t* key) { return id.text() == key; });
}

// Only the first argument is lowered, so the second must already be lower case: "Nominal" matches
// "nominal", but not the other way round. Comparing the sizes first keeps std::equal from running
// past the shorter text.
bool EqualsIgnoringCase(const std::wstring& text, std::wstring_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](wchar_t a, wchar_t b) {
               return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(a))) == b;
           });
}

// Each named field from the cursor on; a field found moves the cursor one sibling on. The two fields
// whose missing element means a fixed value are set to it first.
struct FieldReader {
    // Refers to readXml's own variable, so the position reached by the head fields carries over to
    // the tail fields and then to the search for the containers.
    XMLElement*& cursor;
    void operator()(const wchar_t* name, bool& target) {
        if (std::wstring_view(name) == L"displayInResults")
            target = true;
        XMLReadBool(cursor, name, target);
    }
    void operator()(const wchar_t* name, std::int32_t& target) {
        if (std::wstring_view(name) == L"infoBoxDisplayRectanglePinned")
            target = 0;
        XMLReadInt(cursor, name, target);
    }
    void operator()(const wchar_t* name, double& target) { XMLReadDouble(cursor, name, target); }
    void operator()(const wchar_t* name, std::wstring& target) { XMLReadString(cursor, name, target); }
    void operator()(const wchar_t* name, ZendalDataGuid& target) { XMLReadGuid(cursor, name, target); }
};

struct FieldWriter {
    const SmartCountedPtr<NimbralOSFileForWriting>& file;
    void operator()(const wchar_t* name, bool value) const { XMLWriteBool(file, name, value); }
    void operator()(const wchar_t* name, std::int32_t value) const { XMLWriteInt(file, name, value); }
    void operator()(const wchar_t* name, double value) const { XMLWriteDouble(file, name, value); }
    void operator()(const wchar_t* name, const std::wstring& text) const { XMLWriteString(file, name, text); }
    void operator()(const wchar_t* name, const ZendalDataGuid& key) const {
        XMLWriteString(file, name, key.text());
    }
};

} // namespace

KvCoefficient::KvCoefficient() : KvCoefficient(true) {}

// With a step scope, a new coefficient starts on step 0. setStepNo later recognises this scope by
// its key, so the key must be the same in both places.
KvCoefficient::KvCoefficient(bool withStepScope) {
    if (withStepScope)
        m_scopes.push_back(MakeCounted<KvScope>(L"ForStepNo", L"0", 1, 4, 8));
}

KvCoefficient::~KvCoefficient() = default;

// Carries nothing over from this object; copyFrom does that. The caller takes charge of the raw
// pointer.
KvCoefficient* KvCoefficient::clone() const {
    return new KvCoefficient;
}

// A field with control type 0 counts as set even when its text is the not-set mark; for other
// types the text decides. The value holder must exist.
bool KvCoefficient::isValueSet() const {
    const CoefficientFieldPtr& field = m_valueHolder;
    if (field->controlType() == 0)
        return true;
    return !IsUnsetValueText(field->toWideString());
}

// A coefficient inside a tool answers with the group id of the tool's current coefficient, and
// falls back to its own when the tool has none at that index.
std::wstring KvCoefficient::toolName() const {
    if (isToolCoefficient())
        if (const KvCoefficientPtr current = toolCoefficientAt(toolIndex()))
            return current->getGroupId();
    return getGroupId();
}

std::wstring KvCoefficient::heightModeLabel() const {
    return PhraseTextOf(m_coefficientId);
}

std::wstring KvCoefficient::fullName() const {
    if (CurrentTestQuery::current().isCurrentTestInHeightMode())
        return heightModeFullName();
    return PhraseTextOf(m_fullNameId);
}

std::wstring KvCoefficient::heightModeFullName() const {
    return PhraseTextOf(m_fullNameId);
}

// The renaming pass must run before the field takes the new text, because results are matched by
// the old one. Renaming a variable from "A" to "B" relabels each calculated result of the data
// step labelled "A" and leaves one labelled "C" alone.
void KvCoefficient::setValueText(const std::wstring& text) {
    CoefficientField& field = *m_valueHolder;
    // Calculated results labelled with a variable's name follow the renaming of the variable. The old
    // text is copied only then: every result is set back to not set at every computation.
    if (ZendalDataTextView::of(field) != text && className() == L"KvVariableNameCoefficient") {
        const std::wstring oldText = field.toWideString();
        for (const KvCoefficientPtr& result :
             CoefficientTestContext::current().dataStepCoefficientList().value_or(std::vector<KvCoefficientPtr>{}))
            if (result->className() == L"KvCalcDiscoveredCoefficient" && result->label() == oldText)
                result->setLabel(text);
    }
    // Emptying the extra string for plain text matters: numericValue evaluates whenever it is not
    // empty, so a formula left behind would win over the newly entered number.
    if (acceptsFormula())
        field.setExtraStr(IsFormulaText(text) ? text : std::wstring());
    field.fromWideString(text);
}

// Replaces all scopes with up to two bounds whose offsets start as not set. A count of 0 only
// clears, 1 adds the begin bound at step 1, and 2 or more also adds the end bound at the test's
// step count as it is now. In a test with 5 steps, a count of 2 gives bounds at "1" and "5".
void KvCoefficient::addFixedOffsetScopes(std::int32_t offsetKind, std::int32_t count) {
    clearScopes();
    const auto addBound = [&](const wchar_t* key, const std::wstring& stepText, const wchar_t* offsetKey) {
        auto scope = MakeCounted<KvScope>(key, stepText, 1, 4, 8);
        scope->setNextOffset(MakeCounted<CoefficientField>(offsetKey, kUnsetValueText, 1,
                                                           ZendalDataNumber4(6), offsetKind, 0));
        scope->setBoundText(0, L"KbAt");
        addScope(scope);
    };
    if (count >= 1)
        addBound(L"BeginAtFixedOfs", L"1", L"Ofs1");
    if (count >= 2)
        addBound(L"EndAtFixedOfs", FormatWideText(L"%d", CoefficientTestContext::current().stepCount()),
                 L"Ofs2");
}

// Sets unit list and decimals together and drops the format id chosen before. Kind 34 gives the
// load list with 3 decimals, kind 28 the strain list with 2. A kind without a case leaves the
// present formats untouched.
void KvCoefficient::setUnitsForKind(std::int32_t valueKind) {
    switch (valueKind) {
    case 1:
    case 34:
        return setFormats(L"ListIdUnitsLoad", {}, 3);
    case 2:
    case 33:
        return setFormats(L"ListIdUnitsDistance", {}, 3);
    case 3:
    case 38:
        return setFormats(L"ListIdUnitsTime", {}, 1);
    case 4:
        return setFormats(L"ListIdUnitsStress", {}, 3);
    case 5:
    case 28:
        return setFormats(L"ListIdUnitsStrain", {}, 2);
    default:
        return;
    }
}

// An index outside the list gives an empty pointer, so callers walking past the end must test the
// result before using it.
KvScopePtr KvCoefficient::getScope(std::int32_t index) const {
    if (index < 0 || index >= scopeCount())
        return {};
    return m_scopes[static_cast<std::size_t>(index)];
}

// When several scopes share a key, the first one in list order is returned.
KvScopePtr KvCoefficient::findScope(const ZendalDataGuid& key) const {
    for (const KvScopePtr& scope : m_scopes)
        if (scope->key() == key)
            return scope;
    return {};
}

// Maps the test's direction to a load type: 1 gives 1, -1 gives 2, anything else gives 0. Without
// a current test only the caller's loadType is reset and the object stays as it was. toleranceKind
// is written only when a tolerance of a matching kind exists, so the caller must set it
// beforehand.
void KvCoefficient::applyLoadDirection(std::int32_t& loadType, std::int32_t& toleranceKind) {
    loadType = 0;
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.hasCurrentTest())
        return;
    const std::int32_t direction = test.loadDirection();
    if (direction == 1)
        loadType = 1;
    else if (direction == -1)
        loadType = 2;
    setLoadType(loadType);
    for (const CoefficientFieldPtr& tolerance : m_tolerances) {
        const std::int32_t kind = tolerance->textType();
        // Kinds 21 and 22 are accepted beside 1 so that a later call can turn them round when the
        // direction changes. With direction -1 a tolerance of kind 1 or 21 becomes 22; load type 0
        // also leads to 22.
        if (kind == 1 || kind == 21 || kind == 22) {
            tolerance->setTextType(loadType == 1 ? 21 : 22);
            toleranceKind = tolerance->textType();
        }
        tolerance->setCoefficientLoadType(loadType);
    }
}

// The index must name an existing scope, from 0 to scopeCount() - 1, since the pointer is used at
// once.
void KvCoefficient::setScopeStepNo(std::int32_t index, std::int32_t stepNo) {
    getScope(index)->setStepNo(stepNo);
}

// The nominal goes together with the tolerances, so readXml starts without either and a stored
// object lacking a nominal does not inherit an earlier one.
void KvCoefficient::clearTolerances() {
    m_nominal.reset();
    m_tolerances.clear();
}

CoefficientFieldPtr KvCoefficient::getTolerance(std::int32_t index) const {
    if (index < 0 || index >= toleranceCount())
        return {};
    return m_tolerances[static_cast<std::size_t>(index)];
}

// Only scopes with switchAtToAdd set hold a name in their field, so another scope whose text
// happens to equal the old name is left alone. These are the same scopes that anchorReferenceCount
// counts.
void KvCoefficient::renameReference(const std::wstring& oldText, const std::wstring& newText) {
    for (const KvScopePtr& scope : m_scopes)
        if (scope->switchAtToAdd() && scope->field().toWideString() == oldText)
            scope->field().fromWideString(newText);
    if (m_slopeId == oldText)
        m_slopeId = newText;
    if (m_slopeId2 == oldText)
        m_slopeId2 = newText;
}

void KvCoefficient::setFormats(const std::wstring& listId, const std::wstring& formatId,
                               std::int32_t decimals) {
    m_formatListId = listId;
    m_currentFormatId = formatId;
    m_formatDecimals = decimals;
}

void KvCoefficient::setDisplayModes(const std::wstring& results, const std::wstring& dataView,
                                    const std::wstring& graph, const std::wstring& slope) {
    AssignIfDiffers(m_modeResults, results);
    AssignIfDiffers(m_modeDataView, dataView);
    AssignIfDiffers(m_modeGraph, graph);
    AssignIfDiffers(m_modeSlope, slope);
}

void KvCoefficient::setDefaultModes() {
    if (isMultiRunTool())
        return setDisplayModes(L"No", L"No", L"Yes", L"Yes");
    setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
}

// The labels are refreshed after the type is stored, so that the refresh sees the new type.
void KvCoefficient::setInputAxisType(std::int32_t type) {
    m_inputAxisType = type;
    refreshResultLabels();
}

// The order of the visits is the order in the stored file. The reading cursor moves forward
// through the siblings, so swapping two visits would lose a field when reading files written
// before.
template <class Visitor> void KvCoefficient::visitHeadFields(Visitor&& visit) {
    visit(L"isValid", m_isValid);
    visit(L"passTolerances", m_passTolerances);
    visit(L"coefficientId", m_coefficientId);
    visit(L"runId", m_runId);
    visit(L"label", m_label);
    visit(L"fullNameId", m_fullNameId);
}

// Where these visits leave the cursor decides where readXml looks for the scopes container, so a
// change at the end of the list affects the containers too. The result position is stored under D,
// L and T for x, y and z.
template <class Visitor> void KvCoefficient::visitTailFields(Visitor&& visit) {
    visit(L"loadType", m_loadType);
    visit(L"desiredUnits", m_desiredUnits);
    visit(L"displaySize", m_displaySize);
    visit(L"colNo", m_colNo);
    visit(L"rowNo", m_rowNo);
    visit(L"displayInResults", m_displayInResults);
    visit(L"stepNo", m_stepNo);
    visit(L"revisionNo", m_revisionNo);
    visit(L"dataViewColNo", m_dataViewColNo);
    visit(L"formatListId", m_formatListId);
    visit(L"currentFormatId", m_currentFormatId);
    visit(L"formatDecimals", m_formatDecimals);
    visit(L"currentAlgorithmId", m_currentAlgorithmId);
    visit(L"inputAxisType", m_inputAxisType);
    visit(L"sensitivity", m_sensitivity);
    visit(L"indexConstraint", m_indexConstraint);
    visit(L"percentDrop", m_percentDrop);
    visit(L"dropRate", m_dropRate);
    visit(L"dropAmount", m_dropAmount);
    visit(L"percentOffsetYield", m_percentOffsetYield);
    visit(L"legLengthSamples", m_legLengthSamples);
    visit(L"markupTextHeightRows", m_markupTextHeightRows);
    visit(L"slopeId", m_slopeId);
    visit(L"slopeId2", m_slopeId2);
    visit(L"resultPositionD", m_resultPosition.x);
    visit(L"resultPositionL", m_resultPosition.y);
    visit(L"resultPositionT", m_resultPosition.z);
    visit(L"modeResults", m_modeResults);
    visit(L"modeDataView", m_modeDataView);
    visit(L"modeGraph", m_modeGraph);
    visit(L"modeSlope", m_modeSlope);
    visit(L"groupTypeId", m_groupTypeId);
    visit(L"groupId", m_groupId);
    visit(L"scopeStartIndex", m_scopeStartIndex);
    visit(L"scopeEndIndex", m_scopeEndIndex);
    visit(L"resultIndex", m_resultIndex);
    visit(L"startResultIndex", m_startResultIndex);
    visit(L"endResultIndex", m_endResultIndex);
    visit(L"infoBoxDisplayRectanglePinned", m_infoBoxDisplayRectanglePinned);
    visit(L"pinnedInfoBoxLeftIndentPercent", m_pinnedInfoBoxLeftIndentPercent);
    visit(L"pinnedInfoBoxTopIndentPercent", m_pinnedInfoBoxTopIndentPercent);
    visit(L"isLockedFromEditing", m_isLockedFromEditing);
    visit(L"red", m_colour.red);
    visit(L"green", m_colour.green);
    visit(L"blue", m_colour.blue);
    visit(L"note", m_note);
    visit(L"pinnedTextBoxLeftIndentPercent", m_pinnedTextBoxLeftIndentPercent);
    visit(L"pinnedTextBoxTopIndentPercent", m_pinnedTextBoxTopIndentPercent);
    visit(L"warnTolerances", m_warnTolerances);
}

// A null element is refused before anything changes. A later false leaves the object partly
// overwritten, with its old scopes and tolerances already gone, so it should not be used further.
// afterReadXml runs only when everything before it succeeded.
bool KvCoefficient::readXml(XMLElement* element) {
    if (!element)
        return false;
    clearScopes();
    clearTolerances();
    XMLElement* cursor = element->firstChild();
    FieldReader read{cursor};
    visitHeadFields(read);
    // The head fields are read straight into the members, bypassing setLabel and setCoefficientId,
    // so the naming notice has to be given here.
    namingChanged();
    // A fresh field keeps leftovers of the earlier value out, and leaves the old field unchanged
    // for anyone still holding it.
    m_valueHolder = MakeCounted<CoefficientField>();
    m_valueHolder->load(cursor);
    visitTailFields(read);

    // The containers stand by position; a file cut before them is refused without reading past it.
    XMLElement* const scopes = cursor ? cursor->nextSibling() : nullptr;
    if (!scopes)
        return false;
    for (XMLElement* child = scopes->firstChild(); child; child = child->nextSibling()) {
        auto scope = MakeCounted<KvScope>();
        if (!scope->readXmlElement(child))
            return false;
        addScope(scope);
    }
    XMLElement* const tolerances = scopes->nextSibling();
    if (!tolerances)
        return false;
    // writeXml wraps each tolerance in its own element, so loading starts at that element's first
    // child.
    for (XMLElement* child = tolerances->firstChild(); child; child = child->nextSibling()) {
        auto tolerance = MakeCounted<CoefficientField>();
        if (!tolerance->load(child->firstChild()))
            return false;
        // Appended as stored: a file without a nominal stays without one.
        m_tolerances.push_back(tolerance);
    }
    XMLElement* next = tolerances->nextSibling();
    // writeXml writes this element even without a nominal, so only a successful load sets one.
    // Stepping past it afterwards hands readExtraXml the element that follows; if the name
    // differs, that same element is handed on instead.
    if (next && EqualsIgnoringCase(next->name(), L"nominal")) {
        auto nominal = MakeCounted<CoefficientField>();
        if (nominal->load(next->firstChild()))
            setNominal(nominal);
        next = next->nextSibling();
    }
    readExtraXml(next);
    afterReadXml();
    return true;
}

bool KvCoefficient::writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    NimbralOSFileForWriting& out = *file;
    const auto line = [&out](const wchar_t* tag) {
        out.writeWide(tag);
        out.writeWideLineEnd();
    };
    FieldWriter write{file};
    line(L"<coefficient>");
    visitHeadFields(write);
    bool written = m_valueHolder->save(file);
    visitTailFields(write);
    line(L"<scopes>");
    // The write stands left of && so that it runs even after an earlier failure; the other way
    // round, short-circuiting would leave out the remaining scopes. The tolerances, the nominal
    // and the extra part follow the same pattern.
    for (const KvScopePtr& scope : m_scopes)
        written = scope->writeXml(file) && written;
    line(L"</scopes>");
    line(L"<tolerances>");
    for (const CoefficientFieldPtr& tolerance : m_tolerances) {
        line(L"<tolerance>");
        written = tolerance->save(file) && written;
        line(L"</tolerance>");
    }
    line(L"</tolerances>");
    line(L"<nominal>");
    if (m_nominal)
        written = m_nominal->save(file) && written;
    line(L"</nominal>");
    written = writeExtraXml(file) && written;
    line(L"</coefficient>");
    // The visitors return nothing, so a failed write of a plain field can only show in the state
    // of the file.
    return written && out.isGood();
}

// Neither pointer may be null, as both are dereferenced at once.
void KvCoefficient::compute(SmartCountedPtr<ZendalDataGuid> runId,
                            SmartCountedPtr<CoefficientSampleList> samples) {
    computeResult(*runId, *samples);
}

// The plain parts are copied in one assignment, but every member outside them needs its own line,
// so a new text or id member has to be added here by hand. namingChanged follows the direct change
// of id and label, as in readXml.
void KvCoefficient::copyFrom(const KvCoefficient& source) {
    static_cast<KvCoefficientPlainParts&>(*this) = static_cast<const KvCoefficientPlainParts&>(source);
    AssignIfDiffers(m_coefficientId, source.m_coefficientId);
    AssignIfDiffers(m_runId, source.m_runId);
    AssignIfDiffers(m_label, source.m_label);
    namingChanged();
    AssignIfDiffers(m_fullNameId, source.m_fullNameId);
    AssignIfDiffers(m_desiredUnits, source.m_desiredUnits);
    CopyFieldInto(m_valueHolder, *source.m_valueHolder);
    AssignIfDiffers(m_formatListId, source.m_formatListId);
    AssignIfDiffers(m_currentFormatId, source.m_currentFormatId);
    AssignIfDiffers(m_currentAlgorithmId, source.m_currentAlgorithmId);
    AssignIfDiffers(m_slopeId, source.m_slopeId);
    AssignIfDiffers(m_slopeId2, source.m_slopeId2);
    setDisplayModes(source.m_modeResults, source.m_modeDataView, source.m_modeGraph, source.m_modeSlope);
    AssignIfDiffers(m_groupTypeId, source.m_groupTypeId);
    AssignIfDiffers(m_groupId, source.m_groupId);
    AssignIfDiffers(m_note, source.m_note);

    // Entries beyond the source's count stay; a source without scopes leaves the list as it is.
    for (std::size_t i = 0; i < source.m_scopes.size(); ++i) {
        // A scope that nothing else holds takes the source's in place: its copy overwrites all of it.
        if (i < m_scopes.size() && m_scopes[i] && m_scopes[i].useCount() == 1) {
            KvScope& own = *m_scopes[i];
            // An entry of a derived scope class is not reused: it gives way to a plain KvScope,
            // the same type that an appended entry gets.
            if (typeid(own) == typeid(KvScope)) {
                own.copyFrom(*source.m_scopes[i]);
                continue;
            }
        }
        auto scope = MakeCounted<KvScope>();
        scope->copyFrom(*source.m_scopes[i]);
        if (i < m_scopes.size())
            m_scopes[i] = scope;
        else
            m_scopes.push_back(scope);
    }
    // Tolerances merge like the scopes: copying a source with one tolerance onto an object with
    // three replaces the first and keeps the other two.
    for (std::size_t i = 0; i < source.m_tolerances.size(); ++i) {
        if (i < m_tolerances.size())
            CopyFieldInto(m_tolerances[i], *source.m_tolerances[i]);
        else
            m_tolerances.push_back(MakeCounted<CoefficientField>(*source.m_tolerances[i]));
    }
    // A source without a nominal leaves this object's own in place; call clearTolerances first
    // when an exact copy is needed.
    if (source.m_nominal)
        CopyFieldInto(m_nominal, *source.m_nominal);
}

// The flag is raised first, so an earlier failure does not stick. Control types 5, 17 and 18 pass
// without a look at their text, and an empty or not-set value passes only if mayBeUnset allows it.
bool KvCoefficient::validate() {
    m_isValid = true;
    if (!hasLimits())
        return m_isValid;
    const CoefficientField& field = *m_valueHolder;
    const std::int32_t controlType = field.controlType();
    if (controlType == 5 || controlType == 17 || controlType == 18)
        return m_isValid;
    const std::wstring text = field.toWideString();
    if (text.empty() || text == kUnsetValueText) {
        m_isValid = mayBeUnset();
        return m_isValid;
    }
    // Other kinds of text are not compared with the limits. Both limits are inclusive: between 0
    // and 100, the value 100 passes and 100.5 fails.
    if (ZendalDisplayFormatManager::isPlainNumberKind(field.textType())) {
        const double value = field.toDouble();
        if (lowerLimit() > value || value > upperLimit())
            m_isValid = false;
    }
    return m_isValid;
}

// Having scopes raises the flag, but having none does not lower it: the answer is then whatever
// validate or the stored file left there.
bool KvCoefficient::isValidFromScopes() {
    if (scopeCount() > 0)
        m_isValid = true;
    return m_isValid;
}

// Decided by the id alone, not by unit or value, so a new distance result must be added to this
// list to be recognised.
bool KvCoefficient::isDistanceResult() const {
    return IdIsOneOf(m_coefficientId, {L"CoefDistance", L"CoefDistanceAtBreak", L"CoefDistanceAtMaxLoad",
                                       L"CoefDistanceAtMinLoad", L"CoefMaxDistance", L"CoefMinDistance",
                                       L"CoefDeltaDistance", L"CoefFreeLength", L"CoefSolidLength"});
}

// Spring rate and spring constant are listed here as well as in isSpringRateResult, so a caller
// that treats them differently must ask that method first.
bool KvCoefficient::isLoadResult() const {
    return IdIsOneOf(m_coefficientId,
                     {L"CoefLoad", L"CoefBreakLoad", L"CoefAverageLoad", L"CoefMinLoad", L"CoefMaxLoad",
                      L"CoefDeltaLoad", L"CoefSpringRate", L"CoefSpringConstant", L"CoefInitialTension"});
}

bool KvCoefficient::isSpringRateResult() const {
    return IdIsOneOf(m_coefficientId, {L"CoefSpringRate", L"CoefSpringConstant"});
}

// Falls back to the stored text when the value is undefined or cannot be evaluated. Otherwise %f
// gives six decimals, so 12.5 becomes "12.500000". Through isUndefined, the call can also reset
// the scope indexes.
std::wstring KvCoefficient::valueAsNumberText() {
    const std::wstring text = m_valueHolder ? m_valueHolder->toWideString() : std::wstring();
    if (isUndefined())
        return text;
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.isEvaluableText(text))
        return text;
    return FormatWideText(L"%f", test.lookupFormulaValueAsDouble(text));
}

// More than a getter: a formula is evaluated again at each call, against the current test, and the
// result is written into the field. Without a formula the field's own number is returned and
// nothing changes.
double KvCoefficient::numericValue() {
    CoefficientField& field = *m_valueHolder;
    if (acceptsFormula() && !field.extraStr().empty()) {
        const double value = CoefficientTestContext::current().evaluateCoefficientValue(*this);
        field.setDouble(value);
        return value;
    }
    return field.toDouble();
}

std::int32_t KvCoefficient::anchorReferenceCount() {
    std::int32_t count = 0;
    for (const KvScopePtr& scope : m_scopes)
        if (scope->switchAtToAdd())
            ++count;
    return count;
}

std::wstring KvCoefficient::anchorReferenceName(std::int32_t index) {
    std::int32_t found = 0;
    for (const KvScopePtr& scope : m_scopes) {
        if (!scope->switchAtToAdd())
            continue;
        // The index counts only scopes that hold a reference. With a plain scope followed by
        // references "A" and "B", index 0 gives "A", 1 gives "B" and 2 falls through to the empty
        // text.
        if (found++ == index)
            return scope->field().toWideString();
    }
    return {};
}

void KvCoefficient::setLabel(const std::wstring& label) {
    m_label = label;
    namingChanged();
}

// The id must be stored before the label is made, since heightModeLabel reads it from the member.
// A label already present is kept, so changing the id does not rename a coefficient that has one.
void KvCoefficient::setCoefficientId(const ZendalDataGuid& id) {
    m_coefficientId = id;
    namingChanged();
    if (!m_label.empty())
        return;
    setLabel(CurrentTestQuery::current().isCurrentTestInHeightMode() ? heightModeLabel() : PhraseTextOf(id));
}

bool KvCoefficient::isUndefined() {
    // The held text looked at in place: asked of every result at every computation of a run's results,
    // where most hold the not-set mark itself, which need not be read as a number.
    const std::wstring* const text = m_valueHolder ? &ZendalDataTextView::of(*m_valueHolder) : nullptr;
    // The tests run from cheap to costly, and the null test guards those after it. The final
    // comparison catches the unset number when it is written differently from the mark.
    const bool undefined = !text || text->empty() || *text == std::wstring_view(kUnsetValueText) ||
                           m_valueHolder->toDouble() == kUnsetValue;
    // Asking has a side effect: an undefined result also loses its place on the curve, as the
    // three indexes go to -1.
    if (undefined)
        setScopeIndexes(-1.0, -1.0, -1.0);
    return undefined;
}

// Only a coefficient whose sole scope is the step scope follows the new number; begin and end
// bounds keep their own steps.
void KvCoefficient::setStepNo(std::int32_t stepNo) {
    m_stepNo = stepNo;
    if (m_scopes.size() == 1 && m_scopes.front()->key() == ZendalDataGuid(L"ForStepNo"))
        m_scopes.front()->setStepNo(stepNo);
}

// The flag and the mode text are stored separately and both are set here to agree; setDisplayModes
// changes only the text.
void KvCoefficient::setDisplayInResults(bool shown) {
    m_displayInResults = shown;
    m_modeResults = shown ? L"Yes" : L"No";
}

// A table, not one formula: 24 gives 6.5 per unit of size, while 32 and 64 give 7.3125. Any other
// size gives 0, which the caller must be ready for.
std::int32_t KvCoefficient::cellWidth() const {
    switch (m_displaySize) {
    case 24:
        return 156;
    case 32:
        return 234;
    case 64:
        return 468;
    default:
        return 0;
    }
}
