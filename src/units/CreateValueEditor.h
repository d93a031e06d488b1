#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalEditing.h"

// The typed editor of a field kind (0 to 41), serving the key, with its sign mode where the kind takes
// one and the editable flag; the editor's kind is the one asked for. Kinds without an editor (18, 19,
// 20, 27, negative, 42 and above) give an empty pointer, which the caller must test.
SmartCountedPtr<ZendalEditing> CreateValueEditor(int kind, const ZendalDataGuid& key, int signMode,
                                                 bool editable);
