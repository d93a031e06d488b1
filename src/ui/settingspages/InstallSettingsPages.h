#pragma once

// Puts the settings pages' services in place before the product starts: the unit labels of the run
// exports and views, the record forms' choice buttons and unit displays, and the Coordinator's prompt
// writer, which sets the manager prompt. Calling it again changes nothing.
void InstallSettingsPages();
