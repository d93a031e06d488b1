/*
 * Lets the operator pick a record by stepping through a list or by typing part of a name. Typing
 * changes the filter text, applyFilter rebuilds the shown keys and names from it, and the first
 * shown key goes into the bound value. A release steps through those same shown keys and then
 * drops the filter. The bound value holds the record's key; its name is looked up only for
 * painting.
 */
#include "ComboButton.h"

#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PromptTableParser.h"
#include "RequestRedraw.h"
#include "SimpleListManager.h"
#include "UpperCaseAscii.h"
#include "ZendalData.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::wstring_view kFilterCharacters =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_- .,#";
constexpr NimbralOSColor kFilterGrey{192, 192, 192};
constexpr int kFilterHeight = 12;

} // namespace

// The shown lists start empty; unless applyFilter is called first, the first release or accepted
// character fills them.
ComboButton::ComboButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                         SmartCountedPtr<ZendalData> boundValue, SmartCountedPtr<SimpleListManager> choices,
                         const ZendalDataGuid& nameKey)
    : ZendalLayoutListButtonBase(eventId, x, y, width, height, nameKey, true),
      m_boundValue(std::move(boundValue)), m_choices(std::move(choices)), m_nameKey(nameKey) {}

ComboButton::~ComboButton() = default;

void ComboButton::applyFilter() {
    m_shownKeys.clear();
    m_shownNames.clear();
    if (!m_choices)
        return;
    for (std::int32_t index = 0; index < m_choices->size(); ++index) {
        const SmartCountedPtr<SimpleList> record = m_choices->at(index);
        const std::wstring name = ListButtonFieldText(*record, m_nameKey);
        // The filter text is already upper case, so only the name is converted. Typing "be" keeps
        // "Amber", because "AMBER" contains "BE"; an empty filter keeps every record.
        if (!m_filterText.empty() && UpperCaseAscii(name).find(m_filterText) == std::wstring::npos)
            continue;
        // Both lists grow together, so one index names the same record in each.
        m_shownKeys.push_back(record->recordKey().toWideString());
        m_shownNames.push_back(name);
    }
}

void ComboButton::chooseFirstShown() {
    m_boundValue->fromWideString(m_shownKeys.empty() ? std::wstring(kChooseOne) : m_shownKeys.front());
}

void ComboButton::typeCharacter(char16_t character) {
    // 8 is the backspace character. With an empty filter it removes nothing, but the choice still
    // returns to the first record.
    if (character == 8) {
        if (!m_filterText.empty())
            m_filterText.pop_back();
    } else if (kFilterCharacters.find(static_cast<wchar_t>(character)) != std::wstring_view::npos) {
        m_filterText = UpperCaseAscii(m_filterText + static_cast<wchar_t>(character));
    } else {
        return;
    }
    applyFilter();
    chooseFirstShown();
}

void ComboButton::stepToNext() {
    PlayButtonPressSound();
    // Nothing is shown, so the filter is dropped and the choice starts again at the first record
    // of the whole list.
    if (m_shownKeys.empty()) {
        m_filterText.clear();
        applyFilter();
        chooseFirstShown();
        return;
    }
    const auto found = std::find(m_shownKeys.begin(), m_shownKeys.end(), m_boundValue->toWideString());
    if (found != m_shownKeys.end())
        m_boundValue->fromWideString(std::next(found) == m_shownKeys.end() ? m_shownKeys.front()
                                                                           : *std::next(found));
    // Cleared only after the step, which must run over the filtered keys. With A, B, C narrowed to
    // A and C, a release on A chooses C, and the next one wraps to A in the full list.
    m_filterText.clear();
    applyFilter();
}

bool ComboButton::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kCharacter)
        return handlePressAndRelease(event, true);
    typeCharacter(event.character());
    RequestRedraw();
    return true;
}

// Searches the whole choice list, so a record hidden by the filter still gets its name. A key
// without a record, such as "ChooseOne", is looked up as a phrase.
std::wstring ComboButton::nameOf(const std::wstring& key) const {
    if (m_choices && m_showsNames)
        for (std::int32_t index = 0; index < m_choices->size(); ++index) {
            const SmartCountedPtr<SimpleList> record = m_choices->at(index);
            if (record->recordKey().toWideString() == key)
                return ListButtonFieldText(*record, m_nameKey);
        }
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

void ComboButton::paintContent(DeviceContext dc) {
    drawCaption(*dc, captionColour(), nameOf(m_boundValue->toWideString()));
    // The filter text is drawn below the button's own height: for a button 40 pixels high, from 40
    // to 52.
    dc->drawText(0, height(), width(), height() + kFilterHeight, kFilterGrey, m_filterText,
                 OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 12, 0));
}
