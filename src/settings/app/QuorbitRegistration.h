#pragma once

#include "SettingsRecord.h"

#include <string>

// The owner's registration data shown on the About page: name, company, phone, website and e-mail,
// with the moment they were last committed and the two texts that head them.
class QuorbitRegistration : public SettingsRecord {
public:
    QuorbitRegistration() = default;
    explicit QuorbitRegistration(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"registration"; }

    // Sets "RegDateEntered" to the present date and time as the operating-system layer shows it. A
    // missing main object, date-time or field throws BaseException "operator->() NULL PTR".
    void stampDateEntered();
};
