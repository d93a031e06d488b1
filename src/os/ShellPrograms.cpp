/*
 * Turns program names into paths beside the running executable and hands them to ProgramLauncher
 * as argument vectors. The only state kept is the process id of the on-screen keyboard, which the
 * show, toggle and close calls share. Text is wide inside and becomes UTF-8 at the launcher and at
 * SDL.
 */
#include "ShellPrograms.h"

#include "IniSettings.h"
#include "ProgramLauncher.h"
#include "ShellStandSettings.h"
#include "ZendiTextConversion.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cwctype>
#include <unistd.h>

namespace {

constexpr std::size_t kProgramFileNameUnits = 511;
constexpr wchar_t kExeSuffix[] = L".exe";

// Result of the last keyboard start; only a positive value is asked about, so -1 means none was
// started.
pid_t gKeyboard = -1;

std::wstring ProgramFolder() {
    char buffer[PATH_MAX] = {};
    // readlink writes no terminator, so the text is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    const std::wstring self = Vantrel::Text::FromUtf8(std::string(buffer, static_cast<std::size_t>(length)));
    const auto slash = self.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : self.substr(0, slash);
}

// Windows program files carry ".exe"; ours and those installed beside them do not.
std::wstring LinuxProgramName(std::wstring fileName) {
    // Case is ignored: "Feedback.EXE" becomes "Feedback". A name that is just ".exe" is kept,
    // since cutting it would leave nothing.
    const std::size_t suffix = std::char_traits<wchar_t>::length(kExeSuffix);
    if (fileName.size() <= suffix)
        return fileName;
    for (std::size_t i = 0; i < suffix; ++i) {
        if (static_cast<wchar_t>(std::towlower(fileName[fileName.size() - suffix + i])) != kExeSuffix[i])
            return fileName;
    }
    fileName.resize(fileName.size() - suffix);
    return fileName;
}

void StartBesideProgram(const std::wstring& name, const std::wstring& parameters) {
    // The path goes in whole as the first argument, so spaces in the folder do not split it; only
    // the parameters are split.
    std::vector<std::string> arguments{Vantrel::Text::ToUtf8(PathBesideProgram(name))};
    for (std::string& argument : SplitCommandArguments(parameters))
        arguments.push_back(std::move(argument));
    ProgramLauncher::instance().start(arguments, false);
}

} // namespace

std::wstring PathBesideProgram(const std::wstring& name) {
    // Both separators count, so Windows paths lose their folder too.
    const auto separator = name.find_last_of(L"/\\");
    const std::wstring fileName = separator == std::wstring::npos ? name : name.substr(separator + 1);
    return ProgramFolder() + L"/" + LinuxProgramName(fileName);
}

std::wstring ProgramFilePath(const std::wstring& name) {
    return PathBesideProgram(name.substr(0, kProgramFileNameUnits));
}

void StartFeedbackProgram(const std::wstring& parameters) {
    StartBesideProgram(L"Feedback.exe", parameters);
}

void OpenUsersGuide() {
    ProgramLauncher::instance().start(
        {"xdg-open", Vantrel::Text::ToUtf8(PathBesideProgram(L"J4UsersGuide.pdf"))}, true);
}

void StartLogViewer() {
    StartBesideProgram(L"vntlog.exe", {});
}

bool IsOnScreenKeyboardOpen() {
    return gKeyboard > 0 && ProgramLauncher::instance().isRunning(gKeyboard);
}

void ShowOnScreenKeyboard() {
    if (ReadIniInt(IniFileName, L"Desktop", L"OskPopup", L"1") != 1)
        return;
    if (IsOnScreenKeyboardOpen())
        return;
    if (ShellStandSettings::instance().desktopDisplayKeyboard() == L"No")
        return;
    gKeyboard = ProgramLauncher::instance().start(
        {Vantrel::Text::ToUtf8(ProgramFilePath(L"OnScreenKeyboard.exe"))}, false);
}

void ToggleOnScreenKeyboard() {
    if (IsOnScreenKeyboardOpen()) {
        CloseOnScreenKeyboard();
        return;
    }
    // Opening goes through the same INI and desktop checks as a direct show.
    ShowOnScreenKeyboard();
}

void CloseOnScreenKeyboard() {
    if (!IsOnScreenKeyboardOpen())
        return;
    // The id is kept, because this only asks for the close; IsOnScreenKeyboardOpen() goes on
    // asking the launcher whether the process runs.
    ProgramLauncher::instance().requestClose(gKeyboard);
}

void ShowErrorBox(const std::wstring& text) {
    const std::string narrow = Vantrel::Text::ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", narrow.c_str(), nullptr) != 0)
        std::fprintf(stderr, "Error: %s\n", narrow.c_str());
}

bool RunPowerOffCommand() {
    const std::wstring command =
        ReadIniString(IniFileName, L"System", L"PowerOffCommand", L"systemctl poweroff");
    // The default command becomes the two arguments "systemctl" and "poweroff".
    return ProgramLauncher::instance().start(SplitCommandArguments(command), true) > 0;
}
