#pragma once

#include "SettingsRecord.h"

#include <string>

// One built-in help topic: a help id shown as concept, procedure or quick reference. Its items follow
// its four fields, keyed "cCoefId1", "cCoefId2" and so on, each with the item's text as value and the
// item's kind as control type.
class ZendalHelp : public SettingsRecord {
public:
    // The item kinds.
    static constexpr std::int32_t kTitle = 8;
    static constexpr std::int32_t kHeading = 9;
    static constexpr std::int32_t kText = 10;
    static constexpr std::int32_t kPicture = 13; // the page shows "<value>.bmp"
    static constexpr std::int32_t kEntry = 15;

    ZendalHelp() = default;
    // The topic key is the help id with "-C", "-P" or "-Q" for "HelpTypeConcept", "HelpTypeProcedure"
    // or "HelpTypeQuickReference"; any other type leaves the help id alone.
    ZendalHelp(const ZendalDataGuid& helpId, const std::wstring& type);

    std::wstring elementName() const override { return L"zendalHelp"; }

    // "cCoefId<n>" with n read from "NextId", which moves on to n + 1. A topic without "NextId" throws
    // BaseException "operator->() NULL PTR".
    std::wstring nextItemKey();

    void addTitle(const std::wstring& text) { addItem(text, kTitle); }
    void addHeading(const std::wstring& text) { addItem(text, kHeading); }
    void addText(const std::wstring& text) { addItem(text, kText); }
    void addPicture(const std::wstring& name) { addItem(name, kPicture); }
    void addEntry(const std::wstring& text) { addItem(text, kEntry); }

    static std::wstring topicKey(const ZendalDataGuid& helpId, const std::wstring& type);

private:
    void addItem(const std::wstring& text, std::int32_t kind);
};
