#pragma once

#include <string>

class ZendalDataGuid;

// The phrase of the key in the current language, but a key without a phrase stands for itself: where
// texts are compared, "Text Not Found" would match every other missing phrase. Such a key is not noted as
// a missed phrase: what is looked up here is often a label rather than a key.
std::wstring PhraseTextOrKey(const ZendalDataGuid& key);
