#pragma once

#include "ZendalEditingTyped.h"

// A file name of letters, digits, blanks, "_" and "-". Field kinds 11.
class ZendalEditingFileName : public ZendalEditingTyped {
public:
    explicit ZendalEditingFileName(const ZendalDataGuid& key)
        : ZendalEditingTyped(key, TypedEditorForms::kFileName) {}
};
