#pragma once

#include "AsciiParser.h"

#include <istream>
#include <string>
#include <string_view>

// One value field of a raw-data import line (the fields come one per line of the stream) and, with
// `withUnit`, the unit field after it: "N", "kgf", "lbf", "mm", "cm" and "in" convert the value into the
// base unit of its kind, any other unit text leaves it as read. An empty field throws BaseException
// "missing".
float ReadImportValue(std::wistream& fields, bool withUnit);

// The same over the two fields held apart (unit null for none), without a stream, where the number is a
// plain decimal (a sign, digits and at most one point); false, the value untouched, otherwise.
bool ReadPlainImportValue(std::wstring_view number, const std::wstring* unit, float& value);
