#pragma once

#include <string_view>

// The English phrases of the newest features, built in so that they show even beside older phrase
// files, and the phrase lists of all twelve languages. Called once at start-up, before any phrase file
// is read; a phrase file for "en" cannot replace these texts.
void BuildBuiltInPhrases();

struct BuiltInPhrase {
    std::wstring_view key;
    std::wstring_view englishText;
};

// The 72 rows in table order.
extern const BuiltInPhrase kBuiltInPhrases[72];

// The English of the notices about the phrase files themselves, built in because they show when a phrase
// file is missing or cut. Their sizes come from the definitions file.
extern const BuiltInPhrase kBuiltInNotices[1];
