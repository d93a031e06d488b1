#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

class XMLElement;

// The element readers of every loader. Each looks for the named element from the iterator's element on;
// when found, its text is converted into the target and the iterator moves one step, from its element
// to that element's next sibling. When not found, target and iterator stay as they are.
void XMLReadBool(XMLElement*& iterator, const std::wstring& name, bool& target);
void XMLReadInt(XMLElement*& iterator, const std::wstring& name, std::int32_t& target);
bool XMLReadIntFound(XMLElement*& iterator, const std::wstring& name, std::int32_t& target);
void XMLReadInt64(XMLElement*& iterator, const std::wstring& name, std::int64_t& target);
// The first comma reads as a decimal point.
void XMLReadDouble(XMLElement*& iterator, const std::wstring& name, double& target);
void XMLReadFloat(XMLElement*& iterator, const std::wstring& name, float& target);
void XMLReadGuid(XMLElement*& iterator, const std::wstring& name, ZendalDataGuid& target);
void XMLReadString(XMLElement*& iterator, const std::wstring& name, std::wstring& target);
