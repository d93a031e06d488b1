/*
 * Default behaviour of a reading file with no platform file behind it: state comes from stored
 * fields, contents and dates are empty.
 */
#include "NimbralOSFileForReading.h"

NimbralOSFileForReading::~NimbralOSFileForReading() = default;

int NimbralOSFileForReading::error() const {
    return m_openResult;
}

void NimbralOSFileForReading::setError(int code) {
    // Overwrites the result of opening, so passing 0 makes error() report an opened file again.
    m_openResult = code;
}

int NimbralOSFileForReading::alwaysZero() const {
    return 0;
}

int NimbralOSFileForReading::auxiliaryA() const {
    return m_auxiliaryA;
}

int NimbralOSFileForReading::auxiliaryB() const {
    return m_auxiliaryB;
}

std::wstring NimbralOSFileForReading::path() const {
    return m_path;
}

int NimbralOSFileForReading::read(void*, int, int) {
    // The buffer stays untouched; a loop reading until 0 ends at once.
    return 0;
}

void NimbralOSFileForReading::skipByteOrderMark() {}

bool NimbralOSFileForReading::alwaysFalse(int) const {
    return false;
}

std::int64_t NimbralOSFileForReading::lastAccessTime() const {
    return 0;
}

std::wstring NimbralOSFileForReading::lastWriteDateText() const {
    return {};
}
