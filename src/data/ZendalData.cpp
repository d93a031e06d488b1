#include "ZendalData.h"

#include "ZendiTextConversion.h"

ZendalData::~ZendalData() = default;

bool ZendalData::toBool() const {
    return false;
}

void ZendalData::fromBool(bool) {}

std::int32_t ZendalData::toInt() const {
    return 0;
}

void ZendalData::fromInt(std::int32_t) {}

double ZendalData::toDouble() const {
    return 0.0;
}

void ZendalData::setDouble(double) {}

// UTF-8, so that no character outside Latin-1 is lost on the way to a narrow text.
std::string ZendalData::toNarrowString() const {
    return Vantrel::Text::ToUtf8(toWideString());
}

int ZendalData::fromNarrowString(const std::string&) {
    return 0;
}

std::wstring ZendalData::toWideString() const {
    return {};
}

void ZendalData::fromWideString(const std::wstring&) {}

bool ZendalData::validate() {
    return true;
}

std::wstring ZendalData::typeName() const {
    return L"data";
}
