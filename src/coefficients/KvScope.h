#pragma once

#include "CoefficientText.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

class NimbralOSFileForWriting;
class XMLElement;

// Where on a run's curve a coefficient is taken: the samples of one step, from or to a step, or a fixed
// offset (load, distance, time, mass, stress or strain) from the result of another coefficient. The own
// field's key is the kind ("ForStepNo", "FromStepNo", "ToStepNo", "BeginAtFixedOfs", "EndAtFixedOfs"),
// its text a step number, an anchor coefficient's label, or not set. Owned by its coefficient; copied
// only through copyFrom.
class KvScope {
public:
    // Bound types of the from offset.
    static constexpr std::int32_t kBoundAdd = 0;
    static constexpr std::int32_t kBoundSubtract = 1;
    static constexpr std::int32_t kBoundAt = 2;
    static constexpr std::int32_t kBoundNoOffset = 3;

    // For reading: an empty own field, no codes, no offsets.
    KvScope() = default;
    KvScope(const std::wstring& key, const std::wstring& text, std::int32_t controlType, std::int32_t maxLen,
            std::int32_t textType);

    // Stored form and copying
    virtual ~KvScope();
    // Fills the scope from a parsed "scope" element, its children taken by position. False, with the
    // scope as it was, when the "stepNo", "from" or "to" child is missing or a field cannot be read.
    virtual bool readXmlElement(XMLElement* element);
    // False when the file reports a failed write; an empty file pointer throws.
    virtual bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) const;
    // The forward-only stream reader has no caller; it reads nothing.
    virtual bool readXml();
    virtual void copyFrom(const KvScope& source);
    // -1 both bounds, 0 the from bound, 1 the to bound; any other value nothing.
    virtual void clearBound(std::int32_t which);

    // The own field
    ZendalDataGuid key() const { return m_field.key(); }
    const CoefficientField& field() const { return m_field; }
    CoefficientField& field() { return m_field; }
    void setStepNo(std::int32_t stepNo) { m_field.fromInt(stepNo); }
    // The own value when its textType is 8 (a step number), else 1.
    std::int32_t stepNumber() const;
    // The own text is set and is a plain number.
    bool hasStepNoAlone() const;
    // No cycle notation exists for scope texts, so no text has a cycle.
    bool hasCycle() const { return false; }

    // Bounds
    std::int32_t boundType() const;
    // The from offset's number and the sample channel of its kind (left as it was for other kinds).
    bool getBoundValue(double& value, std::int32_t& channel) const;
    // The unit id of the from (0) or to (1) offset; empty when that offset is missing.
    std::wstring boundUnitsId(std::int32_t which) const;
    void setBoundKindFromUnit(std::int32_t which, const std::wstring& unitId);
    bool isRunStartBound() const;
    bool isRunEndBound() const;
    void setNextOffset(const CoefficientFieldPtr& offset);
    void setBoundText(std::int32_t which, const std::wstring& text);
    // For a scope anchored on another coefficient: "KbAt" becomes "KbAdd" with the from offset 0.0.
    bool switchAtToAdd();
    // Index 0 the first connect code, any other the second.
    void setConnectCode(std::int32_t index, const std::wstring& code) { setBoundText(index == 0 ? 0 : 1, code); }
    // The own text names another coefficient; asks without switching the connect code.
    bool namesAnchorCoefficient() const { return namesAnchor(); }

    const std::wstring& connectCode() const { return m_connectCode; }
    const std::wstring& connectCode2() const { return m_connectCode2; }
    const CoefficientFieldPtr& fromOffset() const { return m_fromOffset; }
    const CoefficientFieldPtr& toOffset() const { return m_toOffset; }
    // The offset field of bound 0 (from) or 1 (to); empty for any other bound or when it is missing.
    const CoefficientFieldPtr& offsetField(std::int32_t which) const;

private:
    // Bound type at or none, with a from offset that is not set.
    bool hasUnsetFromBound() const;
    // The anchor label test shared by switchAtToAdd and the bounds: set and not a plain number.
    bool namesAnchor() const;

    CoefficientField m_field;
    std::wstring m_connectCode;
    std::wstring m_connectCode2;
    CoefficientFieldPtr m_fromOffset;
    CoefficientFieldPtr m_toOffset;
};

using KvScopePtr = SmartCountedPtr<KvScope>;
