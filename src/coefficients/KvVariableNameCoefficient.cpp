/*
 * Builds the coefficient from a name, setting value and label together.
 */
#include "KvVariableNameCoefficient.h"

KvVariableNameCoefficient::KvVariableNameCoefficient(const std::wstring& name) {
    valueHolder()->fromWideString(name);
    setLabel(name);
}
