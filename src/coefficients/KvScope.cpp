/*
 * Holds one scope: a step number or anchor text, an optional from and to offset, and a connect
 * code for each. The XML methods store these parts by position, so reader and writer must change
 * together. The bound methods classify the from offset, turn it into a value and channel, and link
 * text types with units. The run start and end tests build on that classification and on the step
 * text.
 */
#include "KvScope.h"

#include "AssignIfDiffers.h"
#include "DisplayFormatSource.h"
#include "NimbralOSFileForWriting.h"
#include "SharedMemoryLog.h"
#include "UnitsTable.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"

namespace {

constexpr const wchar_t* kUnitTime = L"TimeSDotS";
constexpr const wchar_t* kUnitCycles = L"ScopeCycles";

// The container line, then the field in its record form when there is one, then the closing line.
bool WriteWrappedField(NimbralOSFileForWriting& out, const SmartCountedPtr<NimbralOSFileForWriting>& file,
                       const wchar_t* tag, CoefficientField* field) {
    const std::wstring name(tag);
    out.writeWide(L"<" + name + L">");
    out.writeWideLineEnd();
    // A missing field counts as written; its empty container still goes out because readXmlElement
    // finds stepNo, from and to by position.
    const bool written = !field || field->save(file);
    out.writeWide(L"</" + name + L">");
    out.writeWideLineEnd();
    return written;
}

// A new field read from the container's only child; empty when the container has none.
CoefficientFieldPtr ReadWrappedField(XMLElement* container) {
    XMLElement* const child = container->firstChild();
    if (!child)
        return {};
    auto field = MakeCounted<CoefficientField>();
    field->load(child);
    return field;
}

} // namespace

KvScope::KvScope(const std::wstring& key, const std::wstring& text, std::int32_t controlType,
                 std::int32_t maxLen, std::int32_t textType)
    : m_field(key, text, controlType, ZendalDataNumber4(maxLen), textType, 0) {}

KvScope::~KvScope() = default;

// All three containers, and a field inside stepNo, are checked before anything is loaded, so a
// refused or null element leaves the scope unchanged.
bool KvScope::readXmlElement(XMLElement* element) {
    XMLElement* const stepNo = element ? element->firstChild() : nullptr;
    XMLElement* const from = stepNo ? stepNo->nextSibling() : nullptr;
    XMLElement* const to = from ? from->nextSibling() : nullptr;
    // Without its three fixed children the element is no scope; nothing of it is taken.
    if (!to || !stepNo->firstChild())
        return false;
    m_field.load(stepNo->firstChild());
    // An empty container yields no field, and the offset already held stays.
    if (CoefficientFieldPtr read = ReadWrappedField(from))
        m_fromOffset = read;
    if (CoefficientFieldPtr read = ReadWrappedField(to))
        m_toOffset = read;
    // The codes come last and may be absent, since writeXml leaves out an empty one.
    XMLElement* cursor = to->nextSibling();
    if (cursor)
        XMLReadString(cursor, L"connectCode", m_connectCode);
    if (cursor)
        XMLReadString(cursor, L"connectCode2", m_connectCode2);
    return true;
}

bool KvScope::writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) const {
    NimbralOSFileForWriting& out = *file;
    out.writeWide(L"<scope>");
    out.writeWideLineEnd();
    // The method is const but WriteWrappedField takes a non-const pointer, so a copy of the field
    // is written.
    CoefficientField own(m_field);
    bool written = WriteWrappedField(out, file, L"stepNo", &own);
    // The call stands before "&& written" so that it runs even after a failure; the other order
    // would skip the container and shift the positions the reader counts on.
    written = WriteWrappedField(out, file, L"from", m_fromOffset.get()) && written;
    written = WriteWrappedField(out, file, L"to", m_toOffset.get()) && written;
    if (!m_connectCode.empty())
        XMLWriteString(file, L"connectCode", m_connectCode);
    if (!m_connectCode2.empty())
        XMLWriteString(file, L"connectCode2", m_connectCode2);
    out.writeWide(L"</scope>");
    out.writeWideLineEnd();
    return written && out.isGood();
}

bool KvScope::readXml() {
    return false;
}

void KvScope::copyFrom(const KvScope& source) {
    m_field = source.m_field;
    CopyFieldInto(m_fromOffset, source.m_fromOffset);
    CopyFieldInto(m_toOffset, source.m_toOffset);
    AssignIfDiffers(m_connectCode, source.m_connectCode);
    AssignIfDiffers(m_connectCode2, source.m_connectCode2);
}

// 0 clears the from bound, 1 the to bound and -1 both; other numbers do nothing. The step field
// stays. A bound's code goes with its offset, so no stale "KbAdd" meets a later offset.
void KvScope::clearBound(std::int32_t which) {
    if (which == -1 || which == 0) {
        m_connectCode.clear();
        m_fromOffset.reset();
    }
    if (which == -1 || which == 1) {
        m_connectCode2.clear();
        m_toOffset.reset();
    }
}

// With text type 8 a text of "3" gives 3; with another type the answer is 1 whatever the text
// says.
std::int32_t KvScope::stepNumber() const {
    return m_field.textType() == 8 ? m_field.toInt() : 1;
}

// For a set text exactly one of this and namesAnchor is true; for an unset text both are false.
bool KvScope::hasStepNoAlone() const {
    const std::wstring& text = m_field.toWideString();
    return !IsUnsetValueText(text) && IsPlainNumberText(text);
}

bool KvScope::namesAnchor() const {
    const std::wstring& text = m_field.toWideString();
    return !IsUnsetValueText(text) && !IsPlainNumberText(text);
}

// The offset is looked at before the code, so "KbAdd" with a missing or unset offset still gives
// kBoundNoOffset. A code other than the two named, even an empty one, counts as kBoundAt.
std::int32_t KvScope::boundType() const {
    if (!m_fromOffset || m_fromOffset->toWideString() == kUnsetValueText)
        return kBoundNoOffset;
    if (m_connectCode == L"KbSubtract")
        return kBoundSubtract;
    if (m_connectCode == L"KbAdd")
        return kBoundAdd;
    return kBoundAt;
}

// Callers may use value only when the answer is true. The channel is set before the text is
// checked, so it can change on a false answer, and a text type not listed leaves it as the caller
// had it. For example, type 4 with the text "12.5" gives channel 5 and 12.5.
bool KvScope::getBoundValue(double& value, std::int32_t& channel) const {
    if (!m_fromOffset)
        return false;
    switch (m_fromOffset->textType()) {
    case 2:
    case 33:
        channel = 1;
        break;
    case 1:
    case 23:
    case 34:
        channel = 2;
        break;
    case 3:
        channel = 3;
        break;
    case 4:
        channel = 5;
        break;
    case 5:
        channel = 6;
        break;
    case 35:
        channel = 7;
        break;
    default:
        break;
    }
    const std::wstring& text = m_fromOffset->toWideString();
    // The marker is searched for anywhere in the text, which is wider than the equality test in
    // boundType.
    if (text.empty() || text.find(kUnsetValueText) != std::wstring::npos)
        return false;
    if (hasCycle()) {
        SharedMemoryLog::instance().write(L"cycle not supported\n");
        return false;
    }
    value = m_fromOffset->toDouble();
    return true;
}

const CoefficientFieldPtr& KvScope::offsetField(std::int32_t which) const {
    // The result is a reference, so an index other than 0 or 1 needs a lasting empty pointer to
    // refer to.
    static const CoefficientFieldPtr none;
    return which == 0 ? m_fromOffset : which == 1 ? m_toOffset : none;
}

std::wstring KvScope::boundUnitsId(std::int32_t which) const {
    const CoefficientFieldPtr& bound = offsetField(which);
    if (!bound)
        return {};
    const DisplayFormatSource& formats = DisplayFormatSource::current();
    switch (bound->textType()) {
    case 2:
    case 33:
        return formats.itemText(L"DistanceFlag");
    case 1:
    case 23:
    case 34:
        return formats.itemText(L"LoadFlag");
    case 3:
        return kUnitTime;
    case 4:
        return formats.itemText(L"StressFlag");
    case 5:
        return formats.itemText(L"StrainFlag");
    case 35:
        return formats.itemText(L"MassFlag");
    case 8:
        return kUnitCycles;
    default:
        return m_connectCode2;
    }
}

// Changes only the text type; the number in the field is not converted. A LoadGroup unit sets type
// 1, which boundUnitsId then answers with the LoadFlag unit. Types 23, 33 and 34 are never
// produced here, so a round trip turns 33 into 2.
void KvScope::setBoundKindFromUnit(std::int32_t which, const std::wstring& unitId) {
    const CoefficientFieldPtr& bound = offsetField(which);
    if (!bound)
        return;
    if (unitId == kUnitTime) {
        bound->setTextType(3);
        return;
    }
    const std::wstring group = UnitGroupOf(unitId);
    // Units of no listed group fall to type 8, which boundUnitsId reports as cycles.
    std::int32_t textType = 8;
    if (group == L"DistanceGroup")
        textType = 2;
    else if (group == L"LoadGroup")
        textType = 1;
    else if (group == L"StressGroup")
        textType = 4;
    else if (group == L"StrainGroup")
        textType = 5;
    else if (group == L"MassGroup")
        textType = 35;
    bound->setTextType(textType);
}

bool KvScope::hasUnsetFromBound() const {
    const std::int32_t type = boundType();
    // boundType also gives kBoundNoOffset for a missing offset, so the pointer is tested before it
    // is read.
    return (type == kBoundAt || type == kBoundNoOffset) && m_fromOffset &&
           IsUnsetValueText(m_fromOffset->toWideString());
}

// A scope without a plain step number is no run start (it counts as step 100) and no run end (as 0).
bool KvScope::isRunStartBound() const {
    // With an unset from offset, step "1" is a run start and step "2" is a run end; the limits
    // meet, so no scope is both.
    return hasUnsetFromBound() && (hasStepNoAlone() ? m_field.toInt() : 100) < 2;
}

bool KvScope::isRunEndBound() const {
    return hasUnsetFromBound() && (hasStepNoAlone() ? m_field.toInt() : 0) > 1;
}

// Fills from first, then to; a third offset is dropped. The pointer itself is stored, so the field
// is shared with the caller.
void KvScope::setNextOffset(const CoefficientFieldPtr& offset) {
    if (!m_fromOffset)
        m_fromOffset = offset;
    else if (!m_toOffset)
        m_toOffset = offset;
}

// Sets the connect code of a bound, not its offset text; other indexes are ignored.
void KvScope::setBoundText(std::int32_t which, const std::wstring& text) {
    if (which == 0)
        m_connectCode = text;
    else if (which == 1)
        m_connectCode2 = text;
}

// True means the scope names an anchor, not that something was switched.
bool KvScope::switchAtToAdd() {
    if (!namesAnchor())
        return false;
    if (m_connectCode == L"KbAt") {
        m_connectCode = L"KbAdd";
        // A zero offset keeps the bound at the anchor itself now that the code adds. Without an
        // offset only the code changes, and boundType still answers kBoundNoOffset.
        if (m_fromOffset)
            m_fromOffset->setDouble(0.0);
    }
    return true;
}
