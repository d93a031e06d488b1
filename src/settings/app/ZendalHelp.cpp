/*
 * Builds help topics whose items are fields under running keys. The constructor starts the counter
 * "NextId" at 1, and addItem draws a key from nextItemKey for every item, so the order of the add
 * calls is the order of the numbers.
 */
#include "ZendalHelp.h"

#include "ZendalDataUnicodeString.h"

// The suffix gives the topics of one help id different keys: "HelpIdMeasurePoint" as a procedure
// becomes "HelpIdMeasurePoint-P".
std::wstring ZendalHelp::topicKey(const ZendalDataGuid& helpId, const std::wstring& type) {
    const std::wstring id = helpId.toWideString();
    if (type == L"HelpTypeConcept")
        return id + L"-C";
    if (type == L"HelpTypeProcedure")
        return id + L"-P";
    if (type == L"HelpTypeQuickReference")
        return id + L"-Q";
    return id;
}

ZendalHelp::ZendalHelp(const ZendalDataGuid& helpId, const std::wstring& type) {
    addField(L"cId", topicKey(helpId, type), 0);
    addField(L"HelpOptions", L"", 0);
    addField(L"HelpType", type, 0);
    addField(L"NextId", L"1", 0);
}

std::wstring ZendalHelp::nextItemKey() {
    const SettingsFieldPtr nextId = atKey(L"NextId");
    const std::int32_t number = ZendalDataUnicodeString(nextId->toWideString()).toInt();
    ZendalDataUnicodeString next;
    // Widened to 64 bits so that adding 1 to the largest 32-bit number does not overflow.
    next.fromInt64(static_cast<std::int64_t>(number) + 1);
    nextId->fromWideString(next.toWideString());
    ZendalDataUnicodeString itemNumber;
    itemNumber.fromInt(number);
    return L"cCoefId" + itemNumber.toWideString();
}

void ZendalHelp::addItem(const std::wstring& text, std::int32_t kind) {
    // On a new topic the first item gets "cCoefId1" and leaves "NextId" at "2".
    addField(nextItemKey(), text, kind);
}
