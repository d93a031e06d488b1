#pragma once

#include "ZendiTextConversion.h"

#include <ostream>
#include <string>

// Table cases print in test listings and failure messages as what they are rather than as their bytes:
// by their `name` or `title`, else by their input `text`. A test file gives its case type a PrintTo that
// calls PrintCase (gtest finds PrintTo beside the type).
template <class Case> void PrintCase(const Case& c, std::ostream* out) {
    if constexpr (requires { c.name; })
        *out << c.name;
    else if constexpr (requires { c.title; })
        *out << c.title;
    else
        *out << '"' << Vantrel::Text::ToUtf8(c.text) << '"';
}
