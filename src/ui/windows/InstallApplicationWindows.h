#pragma once

// The application windows' part of the start-up: the top window's maker (FormApplication) and the
// login, password and languages pages in the screens' part table. Called once by the main program and
// by the whole-program test, beside the other screens' installs.
void InstallApplicationWindows();

// The translation editor's and the help page's prototypes as the parts of their desktop states; part of
// InstallApplicationWindows.
void InstallTranslationAndHelpPages();
