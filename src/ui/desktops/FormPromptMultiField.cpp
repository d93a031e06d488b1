/*
 * Builds a column of edit boxes from parallel lists of labels, start values and field kinds, and
 * hands the edited texts back through the opener's own list. build() creates one value object per
 * row, shared by the edit box and m_fieldValues. answerButton() later reads those objects by row
 * index and posts the events that close the popup and report the answer. Painting places the
 * labels with the same row formula as the boxes, so the two stay aligned.
 */
#include "FormPromptMultiField.h"

#include "CreateValueEditor.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "ShellPrograms.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEditBox.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

constexpr int kFieldChars = 10;
using NimbralOSColors::kBlack;

// Top edge of a row, counted from 0: row 0 is at 60, row 2 at 60 + 45 * 2 = 150. Boxes and labels
// both use it, so a change moves them together.
int RowTop(std::size_t row) {
    return FormPromptMultiField::kFirstRowTop + FormPromptMultiField::kRowStep * static_cast<int>(row);
}

} // namespace

// The base class takes the button labels left first, while the parameters here come right first.
// m_values is bound as a reference, not copied, so the caller's vector must outlive this popup.
FormPromptMultiField::FormPromptMultiField(int x, int y, int width, int height, int cornerDiameter,
                                           std::wstring title, std::vector<std::wstring> labels,
                                           std::vector<std::wstring>& values, std::vector<std::int32_t> kinds,
                                           std::wstring rightLabel, std::wstring leftLabel,
                                           std::wstring rightEvent, std::wstring leftEvent)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, {std::move(leftLabel), std::move(rightLabel)}),
      m_title(std::move(title)), m_labels(std::move(labels)), m_values(values), m_kinds(std::move(kinds)),
      m_rightEvent(std::move(rightEvent)), m_leftEvent(std::move(leftEvent)) {}

FormPromptMultiField::~FormPromptMultiField() = default;

void FormPromptMultiField::build() {
    const ZendalDataGuid id(kFieldId);
    // Wide enough for the field's characters, but at most the popup's width less 20: a popup 300
    // wide limits the box to 280.
    const int boxWidth = std::min(EditBoxWidthForChars(kFieldChars, kBoxHeight), width() - 20);
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        // A kind the opener left out has no editor, like an unknown one.
        const SmartCountedPtr<ZendalEditing> editor = row < m_kinds.size()
                                                          ? CreateValueEditor(m_kinds[row], id, 0, true)
                                                          : SmartCountedPtr<ZendalEditing>();
        // Checked before the first use of the editor. The throw leaves the rows already added in
        // place and the later ones unbuilt.
        if (!editor)
            ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(ZendalEditing).name());
        editor->setMaxLength(kFieldChars);
        m_editors.push_back(editor);
        // A row beyond the end of the opener's list starts as an empty text, so the list may be
        // shorter than the labels.
        const SmartCountedPtr<ZendalData> value(
            new ZendalDataUnicodeString(row < m_values.size() ? m_values[row] : std::wstring()));
        m_fieldValues.push_back(value);
        const Window box(new ZendalLayoutEditBox(id, kBoxLeft, RowTop(row), boxWidth, kBoxHeight, value,
                                                 editor, ZendalDataGuid(), false));
        StyleField(*box);
        addChild(box);
    }
    // Has to follow the loop, since focus can only go to a box that is already a child.
    focusFirst();
}

bool FormPromptMultiField::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return acceptsPointer(event);
}

bool FormPromptMultiField::handleInput(ZendalLayoutEvent event, int*) {
    return handleButtonInput(event, false);
}

void FormPromptMultiField::answerButton(int button) {
    PlayButtonPressSound();
    // Cancel leaves before the code that copies the edits, so m_values keeps what the opener put
    // in it.
    if (button == kLeftButton) {
        PostAnswer(L"RemovePopups");
        if (!m_leftEvent.empty())
            PostAnswer(m_leftEvent);
        CloseOnScreenKeyboard();
        return;
    }
    // Focus is dropped before the field values are read, so whatever the focused box does on
    // losing focus comes before the copy.
    clearFocusInTree();
    PostAnswer(L"RemovePopups");
    // The opener's list gets the edits before the answer is queued.
    if (m_values.size() < m_fieldValues.size())
        m_values.resize(m_fieldValues.size());
    // Rows match by index. With three fields and a list of one value, the list has been grown to
    // three by now; a longer list keeps its extra entries unchanged.
    for (std::size_t row = 0; row < m_fieldValues.size(); ++row)
        m_values[row] = m_fieldValues[row]->toWideString();
    PostAnswer(m_rightEvent);
    CloseOnScreenKeyboard();
}

int FormPromptMultiField::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                      std::wstring text2, std::wstring text3, std::wstring text4,
                                      std::wstring text5) {
    // The last argument is empty: this popup gives the keypad handler no answer action of its own,
    // unlike the one-field popup.
    return handleKeypadEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                             std::move(text4), std::move(text5), {});
}

void FormPromptMultiField::paintContent(DeviceContext dc) {
    paintPanel(dc);
    paintButtons(dc);
    dc->drawTextBlock(10, 10, width() - 20, 50, kBlack, PhraseOrVerbatim(m_title), Style(32));
    for (std::size_t row = 0; row < m_labels.size(); ++row)
        dc->drawText(10, RowTop(row), width() - 20, RowTop(row) + kBoxHeight, kBlack,
                     PhraseOrVerbatim(m_labels[row]), Style(32));
    paintSeparators(dc);
    finishPanel(dc);
}
