#pragma once

#include "CatalogueSettingsPage.h"
#include "MotionManager.h"
#include "MotionSettings.h"

// The motion settings page: the record page of the catalogue, whose typed "MaxVelocity" must read as a
// finite number above 0. Any other text is refused with a message and the stored value stays, so the
// stand's speed limit is never typed away. GUI thread only.
class FormMotionSettings : public CatalogueSettingsPage<MotionSettings, MotionManager> {
public:
    FormMotionSettings() : CatalogueSettingsPage(kKeys) {}
    FormMotionSettings(int x, int y, int width, int height, std::wstring name)
        : CatalogueSettingsPage(kKeys, x, y, width, height, std::move(name)) {}

    bool validateFields(const std::vector<ZendalDataGuid>& keys,
                        const std::vector<SmartCountedPtr<ZendalData>>& values) override;
    Window createInstance() override { return Window(new FormMotionSettings); }

private:
    static constexpr CataloguePageKeys kKeys{L"MotionSettingsHeader"};
};
