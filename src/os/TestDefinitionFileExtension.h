#pragma once

#include <string>

// The extension of test definition files, ".vnttestdef": the filters of the test-file dialogs use it
// and add it to a chosen name without one. The application windows take it from here too.
std::wstring TestDefinitionFileExtension();
