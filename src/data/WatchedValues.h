#pragma once

#include "ProcessCount.h"

// The changes to the values that results kept from one frame to the next were worked out from (the items
// of the display formats, the names of the input lines): such a result holds while the count stays. A
// field is watched once such a result reads it (ZendalDataUnicodeStringByCoalition::watch); then every
// change of its value, and its end, moves the count, as does any other source of those values that
// changes.
class WatchedValues : public ProcessCount<WatchedValues> {};
