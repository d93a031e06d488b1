#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"

#include <string>

class XMLElement;

// The XML form of a 3-D point or vector: "<name>" on its own line, then "<x>", "<y>" and "<z>" elements
// one per line with the coordinates as "%14.12lf" texts (always with a point, whatever the process
// locale), then "</name>". An empty file pointer throws BaseException "operator->() NULL PTR".
void WriteVector3DXml(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                      const Vector3D& vector);

// Finds the element of that name at or after `element` (the parent's children) and sets each component
// whose child "x", "y" or "z" it holds, read with the first comma as the point (a missing child keeps the
// component). False, the point untouched, when the element is null or not found.
bool ReadVector3DXml(XMLElement* element, const std::wstring& name, Vector3D& vector);
