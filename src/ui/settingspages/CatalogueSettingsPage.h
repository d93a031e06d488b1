#pragma once

#include "QuorbitForm.h"
#include "StandardButtons.h"

#include <string>
#include <utility>

// The page keys of a settings page that keeps the record page's builder: the title phrase in the prompt
// strip, the list button's event id and the field the button names (each may be empty), whether the
// page may have a list button at all, and the one button the page adds in its top right corner (none
// when empty), whose event its receiver handles.
struct CataloguePageKeys {
    const wchar_t* title = L"";
    const wchar_t* selectEvent = L"";
    const wchar_t* nameField = L"";
    bool entryList = true;
    const wchar_t* topRightButton = L"";
};

// The settings page of a catalogue whose page is the record page itself, told only its keys: the
// application, 21 CFR 11, contact, desktop, export, input line, motion, printout, test, user interface
// and the new and edit extensometer pages; and, each with its button, the loads, NLEC calibration and
// squareness pages. A new instance is an unbuilt page with the same keys. GUI thread only.
template <class T, class TManager>
class CatalogueSettingsPage : public QuorbitForm<SmartCountedPtr<T>, TManager, T> {
    using Base = QuorbitForm<SmartCountedPtr<T>, TManager, T>;

public:
    explicit CatalogueSettingsPage(CataloguePageKeys keys) : m_keys(keys) {}
    CatalogueSettingsPage(CataloguePageKeys keys, int x, int y, int width, int height, std::wstring name)
        : Base(x, y, width, height, std::move(name)), m_keys(keys) {}

    // The record page's build, then the page's button (also on a manager without records).
    void build() override {
        Base::build();
        const std::wstring button = m_keys.topRightButton;
        if (!button.empty())
            AddButtonColumn(*this, {m_keys.topRightButton}, ZendalLayoutWindow::kPlaceTopRight,
                            ZendalLayoutWindow::kPlaceBelow);
    }
    bool titleAsHeading() override { return false; }
    bool allowsEntryButton() override { return m_keys.entryList; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(m_keys.title); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(m_keys.selectEvent); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(m_keys.nameField); }
    typename Base::Window createInstance() override {
        return typename Base::Window(new CatalogueSettingsPage(m_keys));
    }

    const CataloguePageKeys& keys() const { return m_keys; }

private:
    CataloguePageKeys m_keys;
};
