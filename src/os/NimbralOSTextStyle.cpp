/*
 * Answers zero for the handles, the indexed sizes and the font count; just the size and flags come
 * from the construction values.
 */
#include "NimbralOSTextStyle.h"

NimbralOSTextStyle::~NimbralOSTextStyle() = default;

std::uintptr_t NimbralOSTextStyle::fontHandleAt(int) const {
    return 0;
}

std::uintptr_t NimbralOSTextStyle::fontHandle() const {
    return 0;
}

int NimbralOSTextStyle::fontSizeAt(int) const {
    return 0;
}

int NimbralOSTextStyle::fontSize() const {
    return m_size;
}

int NimbralOSTextStyle::fontCount() const {
    return 0;
}

int NimbralOSTextStyle::styleFlags() const {
    return m_styleFlags;
}
