#pragma once

// Installs, at start-up, the implementations of the narrow interfaces through which the lower folders
// reach the settings above them (the printer, the colours, the theme, the desktop record, the
// logged-in user, the list rows' height, stored dates, the editors' host). Interfaces whose owner is
// not part of the program yet keep their defaults.
void InstallProductSeams();
