/*
 * Returns the extension with its dot, ready to append as is.
 */
#include "TestDefinitionFileExtension.h"

std::wstring TestDefinitionFileExtension() {
    return L".vnttestdef";
}
