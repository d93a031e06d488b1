/*
 * Makes an index entry from a help id, with an empty options field beside it.
 */
#include "ZendalHelpIndex.h"

ZendalHelpIndex::ZendalHelpIndex(const ZendalDataGuid& helpId) {
    addField(L"cId", helpId.toWideString(), 0);
    addField(L"HelpOptions", L"", 0);
}
