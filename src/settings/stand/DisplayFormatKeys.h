#pragma once

#include <array>

// The keys of a notation that the copy operations transfer, in the order they are copied: every field
// but "cId" and "cName". "FormatThickness" follows "FormatDistance" here, unlike in the record.
extern const std::array<const wchar_t*, 33> DisplayFormatKeys;
