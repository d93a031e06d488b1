#pragma once

#include "NLECMath.h"
#include "SmartCountedPtr.h"

#include <string>

// The grid file of the XY correction: "NLEC Data File", the format version, comment lines (which set
// channel settings and the calibration date and serial number as they are read), the unit ("MM", else
// inches), the grid size, spacing and offset, and two lines per point, row by row. Read plain or
// enciphered, at most kMaximumBytes; always written enciphered with CR LF. A relative name lies in the
// data folder's "Settings" folder. GUI thread only.
namespace NlecDataFile {

constexpr std::size_t kMaximumBytes = 10000000;

enum class Outcome {
    Missing, // the file could not be opened
    Damaged, // opened, but not a grid file (the empty grid in its place)
    Read,    // a grid file; its grid may still be the empty one
};

struct Result {
    SmartCountedPtr<Vantrel::Transforms::NLECMath> grid;
    Outcome outcome = Outcome::Missing;
};

// Parses the bytes of a grid file; the empty grid unless Outcome::Read.
Result Parse(const std::string& bytes);
// Reads the named file.
Result Read(const std::wstring& fileName);
// The text written for the grid.
std::string Format(const Vantrel::Transforms::NLECMath& grid);

} // namespace NlecDataFile

// The grid of the named file, or the empty grid on any problem; never throws for a bad file.
SmartCountedPtr<Vantrel::Transforms::NLECMath> ReadNlecDataFile(const std::wstring& fileName);
// Writes the grid file in place of the old one; a failed write keeps the old file, goes to the main
// log and answers false.
bool WriteNlecDataFile(const Vantrel::Transforms::NLECMath& grid, const std::wstring& fileName, bool fullPath);
