#pragma once

#include "ZendalDataGuid.h"

#include <string>
#include <vector>

// What this process looked up and did not find: keys whose text no phrase list held (shown as "Text Not
// Found") and keys whose box size was asked for without a definition. Each key once, in key order, so a
// run can name what the delivered phrase files lack; a text with a blank tried as a key is not noted.
// Any thread may note a miss.
std::vector<std::wstring> MissedPhraseKeys();
std::vector<std::wstring> MissedDefinitionKeys();
// Starts the record afresh.
void ForgetMissedPhrases();

void NoteMissedPhrase(const ZendalDataGuid& key);
void NoteMissedDefinition(const ZendalDataGuid& key);
