#pragma once

#include <string>

// The full path of a file of the tests folder, by the function installed with
// SetTestsFolderPathFunction ("Tests\<name>" in the data folder until then).
std::wstring TestsFolderFilePath(const std::wstring& fileName);
