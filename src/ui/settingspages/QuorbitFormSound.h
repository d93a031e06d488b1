#pragma once

#include "QuorbitSound.h"
#include "QuorbitSoundManager.h"
#include "SettingsListPage.h"

// The operator sounds, each with its "Yes" / "No" switch, which a click toggles. GUI thread only.
class QuorbitFormSound : public EnabledFirstListPage<QuorbitSound, QuorbitSoundManager> {
public:
    QuorbitFormSound() = default;
    QuorbitFormSound(int x, int y, int width, int height, std::wstring name)
        : EnabledFirstListPage(x, y, width, height, std::move(name)) {}

    std::wstring promptKey() override { return L"SoundsSettings"; }
    const wchar_t* flagField() override { return L"SoundEnabled"; }
    Window createInstance() override { return Window(new QuorbitFormSound); }
    std::wstring columnHeader(int column) override {
        return ZendiTextManager::instance().phraseText(
            ZendalDataGuid(column == 0 ? L"NameEnabled" : L"NameSound"));
    }
};
