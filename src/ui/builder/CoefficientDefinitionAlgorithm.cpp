/*
 * Builds, draws and reads back a section with an algorithm box, an input-axis box and a set of
 * parameter fields driven by a table. Each row of kRows holds a parameter's gate, label, editor
 * settings and accessors, and the code for height, building, storing, refreshing and drawing loops
 * over these rows. Values go from the coefficient into m_fields and the two selections in
 * buildControls and come back in applyEdits, which also posts an event when the algorithm or the
 * axis changed. Fields belong to rows by index, so both must keep the same order.
 */
#include "CoefficientDefinitionAlgorithm.h"

#include "AverageSuperCoefficient.h"
#include "KvSuperCoefficient.h"
#include "LargestFittingSize.h"
#include "LayoutCodes.h"
#include "LayoutSimpleComboBox.h"
#include "NimbralOSDeviceContext.h"
#include "TarvishProduct.h"
#include "UiFont.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <vector>

namespace {

// Tells ShowValue and StoreValue which accessor pair of a row to call. The other two pairs are
// null, so a kind that disagrees with its accessors would call through a null member pointer.
enum class ValueKind { kDouble, kInteger, kText };

// One parameter field: the gate that shows it, its label (none for the second slope), the editor's
// window id, kind, length and box width, how its value is read and stored, and the height its row adds.
struct ParameterRow {
    // Asked anew on each pass over the table, so the rows that take part can change while the
    // section exists.
    bool (KvCoefficient::*shown)() const;
    std::wstring (*labelKey)(const KvCoefficient&);
    const wchar_t* windowId;
    std::int32_t fieldKind;
    std::int32_t maxChars;
    std::int32_t width;
    ValueKind kind;
    double (KvCoefficient::*getDouble)() const;
    void (KvCoefficient::*setDouble)(double);
    std::int32_t (KvCoefficient::*getInteger)() const;
    void (KvCoefficient::*setInteger)(std::int32_t);
    std::wstring (KvCoefficient::*getText)() const;
    void (KvCoefficient::*setText)(const std::wstring&);
    // Only fullHeight reads this; boxes and labels are spaced by a fixed 36.
    std::int32_t addedHeight;
    // refreshEdits passes over a row where this is false, so the text in its field stays as typed.
    bool refreshed;
};

// The key is a template argument so that each fixed label becomes a plain function of the same
// type as IndexConstraintLabel, which needs the coefficient; both then fit labelKey. The keys are
// named arrays because a string literal cannot be a template argument.
template <const wchar_t* Key> std::wstring FixedLabel(const KvCoefficient&) {
    return Key;
}
constexpr wchar_t kSensitivityLabel[] = L"SectionFormatSensitivity";
constexpr wchar_t kPercentDropLabel[] = L"SectionFormatPercentDrop";
constexpr wchar_t kDropRateLabel[] = L"SectionFormatDropRate";
constexpr wchar_t kLegLengthLabel[] = L"SectionFormatLegLength";
constexpr wchar_t kOffsetLabel[] = L"OffsetField";
constexpr wchar_t kSlopeLabel[] = L"SlopeId";

std::wstring IndexConstraintLabel(const KvCoefficient& coefficient) {
    return coefficient.indexConstraintLabel();
}

// Leaves the integer and text accessors null and always marks the row as refreshed. Only the
// offset row passes an id of its own.
constexpr ParameterRow Double(bool (KvCoefficient::*shown)() const,
                              std::wstring (*label)(const KvCoefficient&), std::int32_t kind,
                              std::int32_t chars, std::int32_t width, double (KvCoefficient::*get)() const,
                              void (KvCoefficient::*set)(double), std::int32_t height,
                              const wchar_t* id = L"DecimalsId") {
    return {shown,   label,   id,      kind,    chars,  width, ValueKind::kDouble, get, set,
            nullptr, nullptr, nullptr, nullptr, height, true};
}

// Integer rows share editor kind 8 and a height of 36. Whether one is refreshed is left to the
// row: the leg length is, the index constraint is not.
constexpr ParameterRow Integer(bool (KvCoefficient::*shown)() const,
                               std::wstring (*label)(const KvCoefficient&), const wchar_t* id,
                               std::int32_t chars, std::int32_t width,
                               std::int32_t (KvCoefficient::*get)() const,
                               void (KvCoefficient::*set)(std::int32_t), bool refreshed) {
    return {shown, label, id,      8,       chars, width,    ValueKind::kInteger, nullptr, nullptr,
            get,   set,   nullptr, nullptr, 36,    refreshed};
}

// Both slopes share kind 0, 10 characters and width 70. The height stays a parameter because the
// first slope adds 36 and the second 0.
constexpr ParameterRow Text(bool (KvCoefficient::*shown)() const, std::wstring (*label)(const KvCoefficient&),
                            const wchar_t* id, std::wstring (KvCoefficient::*get)() const,
                            void (KvCoefficient::*set)(const std::wstring&), std::int32_t height) {
    return {shown,   label,   id,  0,   10,     70,   ValueKind::kText, nullptr, nullptr,
            nullptr, nullptr, get, set, height, false};
}

// In the order of CoefficientDefinitionAlgorithm::Parameter.
const ParameterRow kRows[] = {
    Double(&KvCoefficient::hasSensitivitySection, FixedLabel<kSensitivityLabel>, 14, 6, 70,
           &KvCoefficient::getSensitivity, &KvCoefficient::setSensitivity, 28),
    Double(&KvCoefficient::hasPercentDropSection, FixedLabel<kPercentDropLabel>, 14, 6, 70,
           &KvCoefficient::getPercentDrop, &KvCoefficient::setPercentDrop, 28),
    Double(&KvCoefficient::hasDropRateSection, FixedLabel<kDropRateLabel>, 24, 8, 100,
           &KvCoefficient::getDropRate, &KvCoefficient::setDropRate, 28),
    Integer(&KvCoefficient::hasLegLengthSection, FixedLabel<kLegLengthLabel>, L"DecimalsId", 6, 70,
            &KvCoefficient::getLegLengthSamples, &KvCoefficient::setLegLengthSamples, true),
    Integer(&KvCoefficient::hasIndexConstraintSection, IndexConstraintLabel, L"IndexConstraintId", 3, 40,
            &KvCoefficient::getIndexConstraint, &KvCoefficient::setIndexConstraint, false),
    Double(&KvCoefficient::hasOffsetYieldSection, FixedLabel<kOffsetLabel>, 14, 6, 70,
           &KvCoefficient::getPercentOffsetYield, &KvCoefficient::setPercentOffsetYield, 36,
           L"OffsetYieldId"),
    Text(&KvCoefficient::hasSlopeIdSection, FixedLabel<kSlopeLabel>, L"SlopeId", &KvCoefficient::getSlopeId,
         &KvCoefficient::setSlopeId, 36),
    Text(&KvCoefficient::hasSlopeId2Section, nullptr, L"SlopeId2", &KvCoefficient::getSlopeId2,
         &KvCoefficient::setSlopeId2, 0),
};
// Catches a missing or extra row but not two swapped ones: kSensitivity and kSlope2 pick their
// rows by position, and m_fields is indexed the same way.
static_assert(std::size(kRows) == CoefficientDefinitionAlgorithm::kParameterCount);

constexpr std::int32_t kComboWidth = 120;
constexpr std::int32_t kComboHeight = 28;
// Distance from the section's left edge to the parameter boxes and to the input-axis box. The
// algorithm box is 120 wide, which leaves a gap of 10.
constexpr std::int32_t kFieldColumn = 130;
// A label keeps this far from its field, and shrinks down to the smallest size to stay there.
constexpr std::int32_t kLabelGap = 4;
constexpr std::int32_t kSmallestLabelFont = 14;
// The first slope's box covers 130 to 200, so the second starts 10 to the right of it.
constexpr std::int32_t kSecondSlopeColumn = 210;

// Compares addresses, so the argument must be a reference into kRows; a copy of the row would not
// match.
bool IsSecondSlope(const ParameterRow& row) {
    return &row == &kRows[CoefficientDefinitionAlgorithm::kSlope2];
}

// The coefficient's value as the field shows it: "%14.12lf", "%d" or the text.
void ShowValue(const ParameterRow& row, const KvCoefficient& coefficient, ZendalDataUnicodeString& value) {
    switch (row.kind) {
    case ValueKind::kDouble:
        value.setDouble((coefficient.*row.getDouble)());
        break;
    case ValueKind::kInteger:
        value.fromInt((coefficient.*row.getInteger)());
        break;
    case ValueKind::kText:
        value.fromWideString((coefficient.*row.getText)());
        break;
    }
}

// The field's value into the coefficient when it differs (doubles exactly); true when it did. A
// sensitivity is kept to 0..100 and the field shows what was kept.
bool StoreValue(const ParameterRow& row, KvCoefficient& coefficient, ZendalDataUnicodeString& value) {
    switch (row.kind) {
    case ValueKind::kDouble: {
        const double typed = value.toDouble();
        if (typed == (coefficient.*row.getDouble)())
            return false;
        // Recognised by address, as in IsSecondSlope; the other double rows are stored as typed,
        // without limits.
        if (&row != &kRows[CoefficientDefinitionAlgorithm::kSensitivity]) {
            (coefficient.*row.setDouble)(typed);
            return true;
        }
        // With 150 typed over a stored 40, 100 is passed to the coefficient and written back to
        // the field, so the 150 does not stay on show. With 100 already stored, 150 still differs
        // from it, so the field is corrected and the answer is true.
        const double kept = std::clamp(typed, 0.0, 100.0);
        (coefficient.*row.setDouble)(kept);
        value.setDouble(kept);
        return true;
    }
    case ValueKind::kInteger: {
        const std::int32_t typed = value.toInt();
        if (typed == (coefficient.*row.getInteger)())
            return false;
        (coefficient.*row.setInteger)(typed);
        return true;
    }
    case ValueKind::kText: {
        const std::wstring typed = value.toWideString();
        if (typed == (coefficient.*row.getText)())
            return false;
        (coefficient.*row.setText)(typed);
        return true;
    }
    }
    // Reached only by a kind outside the enum, since each case above returns.
    return false;
}

// Sends an event that carries only its id and the event code; the five remaining arguments are
// empty.
void Post(const wchar_t* id) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

bool Offers(const std::vector<std::wstring>& offered, const std::wstring& wanted) {
    return std::find(offered.begin(), offered.end(), wanted) != offered.end();
}

// A box over the offered ids, bound to the selection, disabled while the coefficient is locked.
void AddChoiceBox(ZendalLayoutWindow& view, const std::vector<std::wstring>& offered, std::int32_t x,
                  std::int32_t y, ZendalDataGuid& selection, bool locked) {
    // The constructor takes the first id and the loop below adds the others from index 1, so the
    // list must not be empty; both callers test that. The box gets the address of the selection, a
    // member of the section, which therefore has to stay in place while the box is in use.
    const SmartCountedPtr<LayoutSimpleComboBox> box(new LayoutSimpleComboBox(
        ZendalDataGuid(offered.front()), x, y, kComboWidth, kComboHeight, &selection));
    box->m_disabled = locked;
    for (std::size_t i = 1; i < offered.size(); ++i)
        box->addMode(ZendalDataGuid(offered[i]), {});
    box->setTextStyle(UiFont(24));
    view.addChild(ZendalLayoutWindow::Window(box));
}

// Each tool coefficient (the coefficient itself without any) set up again for the axis. A curve mean
// is set up by its tool kind, every other analysis by its algorithm.
void ConfigureForAlgorithm(KvCoefficient& coefficient, std::int32_t inputAxisKind) {
    // A coefficient that is not a KvSuperCoefficient is left as it is.
    const auto configure = [inputAxisKind](KvCoefficient& each) {
        auto* const analysis = dynamic_cast<KvSuperCoefficient*>(&each);
        if (!analysis)
            return;
        const bool byToolKind = dynamic_cast<CurveMeanSuperCoefficient*>(analysis) != nullptr;
        analysis->setup(inputAxisKind, inputAxisKind,
                        byToolKind ? analysis->getGroupTypeId() : analysis->getCurrentAlgorithmId());
    };
    if (coefficient.toolCoefficientCount() == 0) {
        configure(coefficient);
        return;
    }
    // The counted pointer holds each coefficient during its setup, and an empty entry is skipped.
    for (std::int32_t i = 0; i < coefficient.toolCoefficientCount(); ++i)
        if (const KvCoefficientPtr each = coefficient.toolCoefficientAt(i))
            configure(*each);
}

} // namespace

CoefficientDefinitionAlgorithm::~CoefficientDefinitionAlgorithm() = default;

// Starts at 60, the offset at which draw puts the first label. With the sensitivity and both
// slopes shown the result is 60 + 28 + 36 + 0 = 124. The section must hold a coefficient, since it
// is dereferenced here and in the methods below.
std::int32_t CoefficientDefinitionAlgorithm::fullHeight() const {
    const KvCoefficient& edited = *coefficient();
    std::int32_t height = 60;
    for (const ParameterRow& row : kRows)
        if ((edited.*row.shown)())
            height += row.addedHeight;
    return height;
}

// Copies the coefficient's state into the selections and fields, which applyEdits later compares
// with the coefficient to find what changed. The two fallbacks write to the selection and to the
// coefficient, so that filling in a default is not left waiting as an edit.
void CoefficientDefinitionAlgorithm::buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y,
                                                   std::int32_t) {
    KvCoefficient& edited = *coefficient();
    // Returning here leaves the selections and fields of an earlier build untouched.
    if (!isExpanded() || !edited.hasAlgorithmSection())
        return;
    const bool locked = edited.isLockedFromEditing() != 0;
    m_algorithmSelection = ZendalDataGuid(edited.getCurrentAlgorithmId());
    const std::vector<std::wstring> algorithms = edited.algorithmNames();
    if (!algorithms.empty()) {
        AddChoiceBox(view, algorithms, x, y + 24, m_algorithmSelection, locked);
        // An algorithm the list does not offer stays; only an empty one takes the first.
        if (m_algorithmSelection.text().empty()) {
            // The box made above was given this member's address, so the late assignment still
            // reaches the object it is bound to.
            m_algorithmSelection = ZendalDataGuid(algorithms.front());
            edited.setAlgorithmName(algorithms.front());
        }
    }
    if (edited.hasInputAxisChoice()) {
        m_inputAxisSelection = ZendalDataGuid(InputAxisNameFromKind(edited.getInputAxisType()));
        const std::vector<std::wstring> axes = edited.inputAxisNames();
        if (!axes.empty()) {
            AddChoiceBox(view, axes, x + kFieldColumn, y + 24, m_inputAxisSelection, locked);
            if (!Offers(axes, m_inputAxisSelection.text())) {
                m_inputAxisSelection = ZendalDataGuid(axes.front());
                edited.setInputAxisType(InputAxisKindFromName(axes.front()));
            }
        }
    }
    // The first shown row moves this to y + 60, level with the first label in draw, and its box
    // starts 4 higher at y + 56. The next labelled row is at y + 96 in both methods, so the step
    // of 36 has to be changed in both together.
    std::int32_t rowY = y + 24;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const ParameterRow& row = kRows[i];
        if (!(edited.*row.shown)())
            continue;
        const bool secondSlope = IsSecondSlope(row);
        // Without this test the second slope would drop to a line that has no label, and draw
        // would no longer match.
        if (!secondSlope)
            rowY += 36;
        DefinitionEditField& field = m_fields[i];
        // Each build replaces the field's value and editor, so this has to come before the box,
        // which is handed both of them.
        field = MakeDefinitionEditField(row.fieldKind, ZendalDataGuid(row.windowId), 0, row.maxChars, {});
        ShowValue(row, edited, *field.value);
        const std::int32_t boxX = x + (secondSlope ? kSecondSlopeColumn : kFieldColumn);
        AddDefinitionEditBox(view,
                             SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBox(
                                 ZendalDataGuid(row.windowId), boxX, rowY - 4, row.width, 36, field.value,
                                 field.editor, ZendalDataGuid(row.windowId), false)),
                             locked, 24);
    }
}

// Takes the algorithm first, then the axis, then the parameters. The gates are asked after the
// algorithm has been set, so a field that is no longer shown is not stored, and a newly shown one
// is passed over unless it has been built.
bool CoefficientDefinitionAlgorithm::applyEdits() {
    KvCoefficient& edited = *coefficient();
    if (!edited.hasAlgorithmSection())
        return false;
    bool changed = false;
    const std::wstring algorithm = m_algorithmSelection.text();
    // An empty selection counts as no choice and must not replace the coefficient's algorithm.
    if (!algorithm.empty() && algorithm != edited.getCurrentAlgorithmId()) {
        changed = true;
        // The editor's entry: a peak or valley tool also has its tool on the graph rebuilt.
        edited.setAlgorithmNameFromEditor(algorithm);
        edited.refreshResultLabels();
        Post(L"UpdateWhateverCoefficientDefinition");
    }
    const std::wstring axis = m_inputAxisSelection.text();
    // The selection can be left from a build in which the axis choice was offered, so the
    // coefficient is asked again.
    if (edited.hasInputAxisChoice() && !axis.empty()) {
        const std::int32_t kind = InputAxisKindFromName(axis);
        if (kind != edited.getInputAxisType()) {
            changed = true;
            edited.setInputAxisType(kind);
            // Runs once the new axis is stored and before the event goes out, so that the event
            // announces finished work.
            if (edited.isAggregateResult())
                ConfigureForAlgorithm(edited, kind);
            Post(L"UpdateVisibleFields");
        }
    }
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const ParameterRow& row = kRows[i];
        DefinitionEditField& field = m_fields[i];
        if (!(edited.*row.shown)() || !field.isBuilt())
            continue;
        // StoreValue stands to the left of the || because it must run for each field; with changed
        // first, the short circuit would skip storing all fields after the first change.
        changed = StoreValue(row, edited, *field.value) || changed;
    }
    return changed;
}

// Goes the opposite way to applyEdits, from the coefficient to the field, so text typed but not
// yet applied is overwritten. True means that a field was rewritten, not that its value differed.
bool CoefficientDefinitionAlgorithm::refreshEdits() {
    const KvCoefficient& edited = *coefficient();
    if (!edited.hasAlgorithmSection() || m_algorithmSelection.text().empty())
        return false;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const ParameterRow& row = kRows[i];
        DefinitionEditField& field = m_fields[i];
        if (!row.refreshed || !(edited.*row.shown)() || !field.isBuilt())
            continue;
        ShowValue(row, edited, *field.value);
        return true;
    }
    return false;
}

void CoefficientDefinitionAlgorithm::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                          std::int32_t width) {
    // Comes before the expanded test because it also records the place for title-bar hits, which a
    // collapsed section needs in order to be opened again.
    drawHeader(dc, x, y, width);
    if (!isExpanded())
        return;
    const KvCoefficient& edited = *coefficient();
    std::int32_t top = y + 60;
    for (const ParameterRow& row : kRows) {
        // A row without a label takes no line here, just as the second slope takes none in
        // buildControls, which keeps the labels beside their boxes.
        if (!row.labelKey || !(edited.*row.shown)())
            continue;
        const std::wstring label =
            ZendiTextManager::instance().phraseText(ZendalDataGuid(row.labelKey(edited)));
        // A long label ("Peak number") would run under its field.
        const int size =
            LargestFittingSize(24, kSmallestLabelFont, kFieldColumn - kLabelGap, [&](int candidate) {
                // Measured in the font the label is then drawn with. The limit is 130 - 4 = 126,
                // for sizes from 24 down to 14.
                return dc->textWidth(UiFont(candidate), label, static_cast<int>(label.size()));
            });
        dc->drawTextLeft(x, top, x + kFieldColumn, top + 28, fieldColour(), label, UiFont(size));
        top += 36;
    }
}
