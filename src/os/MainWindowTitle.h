#pragma once

#include <string>

// The main window's title and icon.

// "R6+ Ozeviduza Revadez", two blanks, the version "2.08.00", ", " and the release date "2024 July 01".
std::wstring BuildMainWindowTitle();
// Sets the main window's title to the text, or to BuildMainWindowTitle when it is empty; nothing while
// there is no main window.
void SetMainWindowTitle(const std::wstring& text);
// Gives the main window the program's icon (icon resource MainIconResourceId); nothing when the
// window or the icon is missing.
void SetMainWindowIcon();
int MainIconResourceId();
