#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"

#include <string>

class XMLElement;

// The XML form of a 3-D vector: "<name>" on its own line, then "<x>", "<y>" and "<z>" elements one per
// line with the coordinates as double-value texts, then "</name>". An empty file pointer throws
// BaseException "operator->() NULL PTR".
void writeVectorElement(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                        const Vector3D& vector);

// Finds the element of that name at or after `element` and sets each component whose child "x", "y" or
// "z" it holds (a missing child keeps the component). False when the element is null or not found.
bool readVectorElement(XMLElement* element, const std::wstring& name, Vector3D& vector);
