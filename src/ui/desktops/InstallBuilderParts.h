#pragma once

// The main screen's parts of the test builder: the data step's page and holder, the template list by
// class name, and the display-format page's checks. Called by InstallDesktops.
void InstallBuilderParts();
