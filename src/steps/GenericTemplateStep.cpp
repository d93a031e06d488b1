/*
 * Holds a template test's parameters and sends the controller nothing. The constructor fills the
 * coefficients from the rows it is given; after that m_kind decides which key coefficients are
 * answered and whether direction and the notify log apply.
 */
#include "GenericTemplateStep.h"

GenericTemplateStep::GenericTemplateStep(const Kind& kind, std::span<const StepCoefficientRow> coefficients,
                                         bool height)
    : m_kind(kind) {
    AddCoefficientRows(*this, coefficients, height);
    // The settings start open and the stop conditions folded.
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
}

std::wstring GenericTemplateStep::tabName() const {
    return StepPhrase(L"TemplateTestTabName");
}

std::wstring GenericTemplateStep::stepName() const {
    return StepPhrase(L"TemplateTestName");
}

EditorLayout GenericTemplateStep::Sections(std::vector<EditorRow> settings, std::vector<EditorRow> stopIf) {
    return {{nullptr, std::move(settings)}, {L"StopTestIf", std::move(stopIf)}};
}

KvCoefficientPtr GenericTemplateStep::keyCoefficient(std::int32_t n) const {
    // Only 0 and 1 have an entry; -1 or 2 gives an empty pointer instead of reading past the
    // array.
    if (n < 0 || n >= static_cast<std::int32_t>(m_kind.keyCoefficients.size()))
        return {};
    const wchar_t* key = m_kind.keyCoefficients[static_cast<std::size_t>(n)];
    return key ? findCoefficient(ZendalDataGuid(key)) : KvCoefficientPtr();
}

bool GenericTemplateStep::isCompression() const {
    // A kind without direction answers false before the coefficient is looked at, so it need not
    // have one.
    return m_kind.directional && valueIs(L"CoefTensionOrCompression", L"Compression");
}

// Busy from the first call on: nothing here ends the step, the test's stop does.
bool GenericTemplateStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    m_started = true;
    return true;
}

void GenericTemplateStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_kind.directional && m_started)
        LogStepNotify(m_kind.className, status, io);
}
