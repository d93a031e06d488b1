#pragma once

#include <string>

// The programs and documents the operator can open from the application, the error box and the
// power-off command. Programs are started from the program's own folder with an argument vector, never
// through a shell; a program that cannot be started gives no message.

// The program's own folder joined with the file name and extension of `name` (any folder in it is
// dropped). A Windows program name ("vntlog.exe") is given as its Linux name ("vntlog").
std::wstring PathBesideProgram(const std::wstring& name);
// The same for callers outside the shell; the name is cut to 511 units first.
std::wstring ProgramFilePath(const std::wstring& name);

// "Feedback.exe" with the parameters, split into arguments.
void StartFeedbackProgram(const std::wstring& parameters);
// "J4UsersGuide.pdf" in the desktop's viewer for it (xdg-open).
void OpenUsersGuide();
// "vntlog.exe".
void StartLogViewer();

// "OnScreenKeyboard.exe", unless INI [Desktop] OskPopup is not 1, the keyboard already runs, or the
// desktop's DisplayKeyboard is "No". The keyboard is the one this program started.
void ShowOnScreenKeyboard();
void ToggleOnScreenKeyboard();
void CloseOnScreenKeyboard();
bool IsOnScreenKeyboardOpen();

// A message box without owner, caption "Error", error icon; on standard error when no box can be shown.
void ShowErrorBox(const std::wstring& text);

// Starts the power-off command, INI [System] PowerOffCommand (default "systemctl poweroff"), split into
// an argument vector; answers whether it started.
bool RunPowerOffCommand();
