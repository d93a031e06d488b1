#pragma once

#include "KvSuperCoefficient.h"
#include "QuorbitFormula.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

class TqhReadableXMLFile;

// A run result calculated by a formula over the run's other results, calc variables, input lines and
// numbers, so that it can belong to a graph tool like the curve analyses. It reads no samples: the value
// is what the formula gives on the run's results as they stand when it is computed, unset when the
// formula cannot be solved. It stores its formula in place of the curve analyses' result type and pass
// flag. The formula is never empty after construction or reading. GUI thread.
class FormulaSuperCoefficient final : public KvSuperCoefficient {
public:
    // As read back from a test: input axis and result type 0.
    FormulaSuperCoefficient();
    FormulaSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType);
    ~FormulaSuperCoefficient() override;

    KvCoefficient* clone() const override { return new FormulaSuperCoefficient; }
    std::wstring className() const override { return L"FormulaSuperCoefficient"; }
    bool showsInBodyPasses(std::int32_t) const override { return true; }
    bool showsInMarkerPasses(std::int32_t) const override { return true; }
    bool showsInBoxPasses(std::int32_t) const override { return true; }
    void applyDefaultLabel() override;
    // From another formula coefficient also a copy of its formula, token by token as stored, so a run's
    // copy of the result keeps the formula it was computed with.
    void copyFrom(const KvCoefficient& source) override;
    // Only the formula's operands: the coefficient has no scopes to rename.
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override;

    using KvSuperCoefficient::setup;
    void setup(std::int32_t inputAxisType, std::int32_t resultType);

    // A new formula of the children of the element, whatever their names; an empty one for none.
    bool readExtraXml(XMLElement* element) override;
    bool writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;
    // "formula", its "token" blocks while they follow, then the end tag. Reader failures pass through and
    // leave the previous formula.
    void readSubclassXmlStream(TqhReadableXMLFile& reader) override;

    // Solves the formula on the run (not live): the value, or unset when it does not solve. Posts nothing.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

    const SmartCountedPtr<QuorbitFormula>& formula() const { return m_formula; }
    // An empty pointer is not taken.
    void setFormula(const SmartCountedPtr<QuorbitFormula>& formula);

private:
    SmartCountedPtr<QuorbitFormula> m_formula;
};
