#pragma once

#include <string>
#include <vector>

// The picture numbers the program's code can ask the operating-system layer for, read from the source
// tables and constants that hold them (toolbars, popups, keypads, step kinds, marks). Each finding names
// the number, whether it is asked for as an icon or as a bitmap, and who asks: a button's key, a step
// class or a constant's name, with the file it stands in.
namespace PictureNumbers {

enum class Kind { kIcon, kBitmap };

struct Asked {
    int number = 0;
    Kind kind = Kind::kIcon;
    std::string asker;
    std::string file;
};

struct Collected {
    std::vector<Asked> asked;
    // What the reading could not account for: a file that asks for pictures and that no rule reads, a
    // rule that found nothing in its file, a constant that is not defined where it is used.
    std::vector<std::string> problems;
};

// Reads the source tree under `sourceRoot` (the folder holding src/).
Collected Collect(const std::string& sourceRoot);

// The repository's own source tree, as the build knows it.
std::string SourceRoot();

// "icon" or "bitmap".
const char* KindName(Kind kind);

} // namespace PictureNumbers
