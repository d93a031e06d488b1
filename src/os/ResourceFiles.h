#pragma once

#include <string>

// The program's built-in pictures are files: "icons/<id>.png" and "bitmaps/<id>.bmp" in the resource
// folder, which is VANTREL_RESOURCE_DIR when set, else "resources" beside the program (where the build
// renders every picture), else the repository's own folder (which keeps only the sources).
std::string ResourceFolder();

// ResourceFolder() + "/" + relative; UTF-8.
std::string ResourceFilePath(const std::string& relative);
