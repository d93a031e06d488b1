#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutListButtonBase.h"

#include <string>
#include <vector>

class SimpleListManager;
class ZendalData;

// The choice button of the table prompt: it shows the name of the chosen record of a choice list, and
// each release on it moves the choice to the next record shown, wrapping to the first. Typed characters
// narrow the records shown to those whose upper-cased name contains the typed text (shown in grey under
// the button) and choose the first of them, or "ChooseOne" when none is left. The list stands for every
// ordered keyed list of `SimpleList` records; the button shares it, so a newer table prompt that
// replaces the process-wide list leaves this button's rows intact. GUI thread only.
class ComboButton : public ZendalLayoutListButtonBase {
public:
    static constexpr const wchar_t* kChooseOne = L"ChooseOne";

    ComboButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                SmartCountedPtr<ZendalData> boundValue, SmartCountedPtr<SimpleListManager> choices,
                const ZendalDataGuid& nameKey);
    ~ComboButton() override;

    // Every event is taken and redraws.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;

    // Fills the shown lists from the choice list through the filter.
    void applyFilter();

    const std::wstring& filterText() const { return m_filterText; }
    const std::vector<std::wstring>& shownKeys() const { return m_shownKeys; }
    const std::vector<std::wstring>& shownNames() const { return m_shownNames; }

protected:
    void stepToNext() override;

private:
    void typeCharacter(char16_t character);
    // The shown key first, else "ChooseOne".
    void chooseFirstShown();
    std::wstring nameOf(const std::wstring& key) const;

    std::wstring m_filterText;
    std::vector<std::wstring> m_shownKeys;
    std::vector<std::wstring> m_shownNames;
    SmartCountedPtr<ZendalData> m_boundValue;
    SmartCountedPtr<SimpleListManager> m_choices;
    ZendalDataGuid m_nameKey;
    bool m_showsNames = true;
};
