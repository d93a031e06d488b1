/*
 * Shows a coefficient's name in an edit box, with a second box for the note of a markup text, and
 * draws the full name and a measured value beside them. Building fills the boxes from the
 * coefficient and fixes the column where drawing later puts the value. Applying checks a new label
 * first, then carries it from the coefficient to the test, the lower-left panel and the data step,
 * so that they go on referring to the same result. Refreshing puts the stored label back into the
 * box.
 */
#include "CoefficientDefinitionSectionName.h"

#include "CoefficientLabelLength.h"
#include "CoreServices.h"
#include "CurrentDataStep.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "MakeRgbColor.h"
#include "NimbralOSDeviceContext.h"
#include "PanelLowerLeft.h"
#include "UiFont.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalLayoutEditBoxMultiLine.h"

namespace {

constexpr std::int32_t kMarkupMaxLength = 200;
constexpr NimbralOSColor kFailRed = MakeRgbColor(255, 0, 0);
constexpr NimbralOSColor kWarnOrange = MakeRgbColor(255, 126, 0);

// The lower-left panel makes its next page from the label it was opened with: a page made after the
// rename would find no coefficient of the old one and stay empty.
void FollowInNextPage(const std::wstring& oldLabel, const std::wstring& newLabel) {
    // Held by reference, so the assignments change the panel's own context. Name and label are
    // compared separately because either one alone may hold the old label.
    PanelLowerLeft::DefinitionContext& next = PanelLowerLeft::definitionContext();
    if (next.name == oldLabel)
        next.name = newLabel;
    if (next.label == oldLabel)
        next.label = newLabel;
    // The data step's editor opens its next page on the renamed result's tab too.
    if (KvDataStep* const dataStep = CurrentDataStep();
        dataStep && dataStep->coefficientViewName() == oldLabel)
        dataStep->setCoefficientViewName(newLabel);
}

// The result of the data step that the label text names, by exact match; empty without one.
KvCoefficientPtr DataStepResultLabelled(const std::wstring& label) {
    KvDataStep* const dataStep = CurrentDataStep();
    return dataStep ? dataStep->findResultByLabel(label) : KvCoefficientPtr();
}

} // namespace

CoefficientDefinitionSectionName::CoefficientDefinitionSectionName(const KvCoefficientPtr& coefficient,
                                                                   const ZendalDataGuid& expandedKey,
                                                                   const ZendalDataGuid& updateEvent,
                                                                   bool showValue)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent), m_showValue(showValue) {}

CoefficientDefinitionSectionName::~CoefficientDefinitionSectionName() = default;

std::int32_t CoefficientDefinitionSectionName::fullHeight() const {
    // The label box runs from y + 28 to y + 64, which is the shorter height. The markup box runs
    // from y + 64 to y + 139, leaving 8 units below it.
    return coefficient()->hasMarkupText() ? 147 : 64;
}

void CoefficientDefinitionSectionName::buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y,
                                                     std::int32_t width) {
    if (!coefficient() || !isExpanded())
        return;
    const KvCoefficient& edited = *coefficient();
    const bool locked = edited.isLockedFromEditing() != 0;
    // No header: the controls start below the full name.
    const std::int32_t top = y + 28;
    m_label =
        MakeDefinitionEditField(0, ZendalDataGuid(L"LabelId"), 0, kCoefficientLabelMaxLength, edited.label());
    // Kept for draw, which has to place the value clear of the label box. With x = 10 and width =
    // 300 the box ends at 10 + 165 = 175 and the value column starts at 185.
    m_valueColumnX = x + width / 2 + 25;
    AddDefinitionEditBox(view,
                         SmartCountedPtr<ZendalLayoutEditBox>(
                             new ZendalLayoutEditBox(ZendalDataGuid(L"LabelId"), x, top, width / 2 + 15, 36,
                                                     m_label.value, m_label.editor, ZendalDataGuid(), false)),
                         locked, 20);
    if (!edited.hasMarkupText())
        return;
    m_markup =
        MakeDefinitionEditField(0, ZendalDataGuid(L"MarkupEditTextId"), 0, kMarkupMaxLength, edited.note());
    m_markup.editor->setMultiLine(true);
    AddDefinitionEditBox(view,
                         SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBoxMultiLine(
                             ZendalDataGuid(L"MarkupEditTextId"), x, y + 64, 350, 75, m_markup.value,
                             m_markup.editor, ZendalDataGuid(L"MarkupEditTextId"))),
                         locked, 24);
}

bool CoefficientDefinitionSectionName::isRefusedLabel(const std::wstring& label) const {
    if (label.empty())
        return true;
    const KvCoefficientPtr named = DataStepResultLabelled(label);
    // An unused label is free, and so is any non-empty label while there is no data step to
    // search.
    if (!named)
        return false;
    // The edited result itself, or the tool coefficient its tab shows, may keep its own label.
    const KvCoefficient& edited = *coefficient();
    const KvCoefficientPtr shown = edited.toolCoefficientAt(edited.toolIndex());
    // Compared by identity, since a match by label is what brought the search here.
    return named.get() != &edited && named.get() != shown.get();
}

bool CoefficientDefinitionSectionName::applyEdits() {
    if (!coefficient())
        return false;
    KvCoefficient& edited = *coefficient();
    bool changed = false;
    // The built test comes first: a collapsed section makes no boxes, so there is no typed text to
    // compare.
    if (m_label.isBuilt() && m_label.text() != edited.label()) {
        // Copied before setLabel replaces it, because the test, the panel and the data step are
        // still searched by the old label afterwards.
        const std::wstring oldLabel = edited.label();
        const std::wstring newLabel = m_label.text();
        if (isRefusedLabel(newLabel)) {
            // Merging two results' references, or losing them to an empty name, cannot be undone.
            m_label.value->fromWideString(oldLabel);
        } else {
            edited.setLabel(newLabel);
            if (gKvTestPtr)
                gKvTestPtr->renameVariable(oldLabel, newLabel);
            FollowInNextPage(oldLabel, newLabel);
            changed = true;
        }
    }
    // Tested apart from the label, so a refused label does not keep a new note from being stored.
    if (edited.hasMarkupText() && m_markup.isBuilt() && m_markup.text() != edited.note()) {
        edited.setNote(m_markup.text());
        return true;
    }
    return changed;
}

bool CoefficientDefinitionSectionName::refreshEdits() {
    // Only the label is reloaded; a note being typed stays in its box.
    if (coefficient() && m_label.isBuilt())
        m_label.value->fromWideString(coefficient()->label());
    return false;
}

void CoefficientDefinitionSectionName::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                            std::int32_t width) {
    drawHeader(dc, x, y, width);
    if (!coefficient() || !isExpanded())
        return;
    const KvCoefficient& edited = *coefficient();
    const auto style = UiFont(24);
    dc->drawTextLeft(x, y, x + width, y + 28, fieldColour(), edited.fullName(), style);
    const CoefficientFieldPtr value = edited.valueHolder();
    // A markup text shows no value, as its second box takes the space below the label.
    if (!m_showValue || edited.hasMarkupText() || !value)
        return;
    // The text spans y + 31 to y + 59, inside the height of the label box, so label and value read
    // as one line.
    const std::int32_t top = y + 31;
    NimbralOSColor colour = fieldColour();
    // Failing is tested before warning, so a value that does both is drawn red, not orange.
    if (!edited.getPassTolerances())
        colour = kFailRed;
    else if (edited.getWarnTolerances())
        colour = kWarnOrange;
    // Set by buildControls, so the controls have to be built before the value is drawn in its
    // column.
    const std::int32_t left = m_valueColumnX;
    dc->drawTextLeft(left, top, left + width, top + 28, colour, L"=", style);
    // The one kind decides both how the text is formatted and which draw call it takes.
    const std::int32_t kind = value->textType();
    const std::wstring text =
        ZendalDisplayFormatManager::instance().formatTextByKind(value->toWideString(), kind);
    // Load quantities go through the signed drawing, which also needs the kind; other values are
    // plain text. Both start 20 units right of the equals sign.
    if (IsLoadQuantityKind(kind))
        dc->drawSignedText(left + 20, top, left + width + 20, top + 28, colour, text, style, kind, true);
    else
        dc->drawTextLeft(left + 20, top, left + width + 20, top + 28, colour, text, style);
}
