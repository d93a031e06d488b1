#pragma once

#include "SettingsRecord.h"

#include <string>
#include <vector>

// Loading a section keeps exactly the stored fields, so a hand-edited or cut-off file would leave
// getters that throw on every paint. The catalogues that repair this after a load use these two.

// Adds a copy of every field of `defaults` that `record` lacks, at the end of `record` and in the order
// of `defaults`. Answers the keys of the fields added.
std::vector<std::wstring> MergeDefaultFields(SettingsRecord& record, SettingsRecord& defaults);

// Writes one main-log line naming the section and what it took from the defaults; nothing when
// `added` is empty. The settings file itself gains them with its next save.
void ReportMergedDefaults(const std::wstring& section, const std::vector<std::wstring>& added);
