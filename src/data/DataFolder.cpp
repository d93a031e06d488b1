/*
 * Reads the environment anew for every request, creates the data folder on demand and joins names
 * below it. Paths are built narrow, as the system calls take them, and widened for the callers.
 * DataFolderRoot is the gate: when it answers empty, for want of a home or because the folder
 * could not be made, CommonDataFolderPath answers empty too, and ToAppDataPath hands the name
 * back.
 */
#include "DataFolder.h"

#include "RuntimeFolder.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr unsigned kFolderMode = 0750; // never world-writable

std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

// The public-share folder of the desktop's user directories, else ~/Public.
std::string PublicShareFolder() {
    const char* home = std::getenv("HOME");
    // HOME is needed first: without it the answer is empty, even with XDG_PUBLICSHARE_DIR set.
    if (!home || !*home)
        return {};
    if (const char* xdg = std::getenv("XDG_PUBLICSHARE_DIR"); xdg && *xdg)
        return xdg;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder = config && *config ? config : std::string(home) + "/.config";
    std::ifstream dirs(configFolder + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PUBLICSHARE_DIR=";
        // Matches only at the start of the line, so a line commented out with "#" is passed over.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = Unquoted(line.substr(key.size()));
        // No shell expands this file, so the variable is replaced here: with HOME=/home/u,
        // "$HOME/Public" becomes /home/u/Public.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty())
            return value;
    }
    return std::string(home) + "/Public";
}

// DataFolderSource lists the same variables.
std::string DataFolderNarrow() {
    if (const char* own = std::getenv("VANTREL_DATA_DIR"); own && *own)
        return own;
    const std::string share = PublicShareFolder();
    return share.empty() ? std::string() : share + "/Vantrel";
}

std::wstring WithSlashes(std::wstring name) {
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return name;
}

bool MakeFolder(const std::string& path) {
    if (!Vantrel::Platform::MakeFolders(path, kFolderMode))
        return false;
    struct stat info {};
    // A folder that existed before may be world-writable. Only that bit is taken away: 0777
    // becomes 0775.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWOTH))
        ::chmod(path.c_str(), info.st_mode & ~S_IWOTH & 07777);
    return true;
}

} // namespace

std::string DataFolderSource() {
    std::string source;
    for (const char* name : {"VANTREL_DATA_DIR", "HOME", "XDG_PUBLICSHARE_DIR", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        source.append(value ? value : "");
        // The end mark keeps neighbouring values apart, so a text moving from one variable to the
        // next changes the result. Unset and empty look alike here, as they do in the lookup.
        source.push_back('\0');
    }
    return source;
}

std::wstring DataFolderRoot() {
    const std::string root = DataFolderNarrow();
    if (root.empty() || !MakeFolder(root))
        return {};
    return Vantrel::Text::FromUtf8(root);
}

void CreateDataSubfolder(const std::wstring& name) { CommonDataFolderPath(name); }

std::wstring CommonDataFolderPath(const std::wstring& name) {
    const std::wstring root = DataFolderRoot();
    if (root.empty())
        return {};
    const std::wstring path = root + L"/" + WithSlashes(name);
    MakeFolder(Vantrel::Text::ToUtf8(path));
    return path;
}

std::wstring ToAppDataPath(const std::wstring& name) {
    const auto backslashes = std::count(name.begin(), name.end(), L'\\');
    if (backslashes >= 2 || (!name.empty() && name.front() == L'/'))
        return name;
    const std::wstring root = DataFolderRoot();
    if (root.empty())
        return name;
    return root + L"/" + WithSlashes(name);
}

bool IsPlainFileName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..")
        return false;
    // A NUL would cut the name short once it is passed on as a C string.
    return name.find_first_of(L"/\\") == std::wstring::npos && name.find(L'\0') == std::wstring::npos;
}
