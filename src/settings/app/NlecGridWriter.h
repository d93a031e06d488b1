#pragma once

#include <source_location>
#include <string>

// The error-correction grid belongs to the position transforms of the stand hardware, above this
// folder: its owner installs the writer that puts the grid file at a full path. The writer answers true
// only when the file was written whole. Until one is installed no grid copy can be made, and asking
// for one answers false.
using NlecGridWriter = bool (*)(const std::wstring& fullPath);

void SetNlecGridWriter(NlecGridWriter writer, std::source_location where = std::source_location::current());

// Whether a grid owner has installed its writer (a build without the position transforms has no grid).
bool HasNlecGridWriter();

// Writes the grid file with the installed writer; false (and a main-log line) without one.
bool WriteNlecGridFile(const std::wstring& fullPath);
