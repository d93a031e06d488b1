#pragma once

#include <string>

class ZendalDataGuid;

// The phrase of the key in the current language, but a key without a phrase stands for itself: where
// texts are compared, "Text Not Found" would match every other missing phrase.
std::wstring PhraseTextOrKey(const ZendalDataGuid& key);
