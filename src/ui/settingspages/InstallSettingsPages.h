#pragma once

// Puts the settings pages' services in place before the product starts: the unit labels of the run
// exports and views, and the record forms' choice buttons and unit displays. Calling it again changes
// nothing.
void InstallSettingsPages();
