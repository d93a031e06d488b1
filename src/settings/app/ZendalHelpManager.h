#pragma once

#include "SettingsCatalogue.h"
#include "ZendalHelp.h"

#include <array>

// The built-in help topics: for each of the eight help ids a procedure, a concept and a quick-reference
// topic, in English, with the help id the help page shows. Built in; not a section of the settings file.
class ZendalHelpManager : public SettingsCatalogue<ZendalHelpManager, ZendalHelp> {
public:
    // The help ids in the order of the help index.
    static constexpr std::array<const wchar_t*, 8> kIndexOrder = {
        L"HelpIdMeasureFeatures", L"HelpIdMeasurePoint",    L"HelpIdMeasureLine", L"HelpIdMeasureCircle",
        L"HelpIdMeasureArc",      L"HelpIdMeasureDistance", L"HelpIdMeasureSlot", L"HelpIdMeasureAngle"};

    ZendalHelpManager();

    std::wstring elementName() const override { return L"helpManager"; }

    const ZendalDataGuid& currentHelpId() const { return m_currentHelpId; }
    void setCurrentHelpId(const ZendalDataGuid& helpId) { m_currentHelpId = helpId; }

private:
    void addTopics(const ZendalDataGuid& helpId, const std::wstring& title, const RecordPtr& procedure);

    ZendalDataGuid m_currentHelpId;
};

VANTREL_CATALOGUE_EXTERN(ZendalHelpManager, ZendalHelp);
