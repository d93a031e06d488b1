#include "MainLog.h"

#include "DataFolder.h"
#include "MainLogSink.h"
#include "SharedMemoryLog.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

std::wstring TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    wchar_t buffer[32] = {};
    std::swprintf(buffer, 32, L"%02d/%02d/%02d %02d:%02d:%02d", local.tm_year - 100, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

// Lines from several threads must not interleave inside the file.
std::mutex gMainLogFileLock;

void WriteLine(const std::wstring& text, const std::optional<std::wstring>& source) {
    const std::wstring echo = source ? text + L" (" + *source + L")\n" : text + L"\n";
    SharedMemoryLog::instance().write(echo.c_str());

    std::wstring line = text + TimeStamp();
    if (source)
        line += L" (" + *source + L")";
    line += L"\r\n";
    const std::string bytes = Vantrel::Text::ToUtf16LeBytes(line);
    const std::string path = Vantrel::Text::ToUtf8(ToAppDataPath(L"mainlog.txt"));

    const std::lock_guard<std::mutex> hold(gMainLogFileLock);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace

void WriteMainLog(const std::wstring& text) { WriteLine(text, std::nullopt); }

void WriteMainLogWithSource(const char* text, const char* source) {
    const std::wstring wideText = Vantrel::Text::FromUtf8(text ? text : "");
    if (!source) {
        WriteLine(wideText, std::nullopt);
        return;
    }
    WriteLine(wideText, Vantrel::Text::FromUtf8(source));
}

void InstallMainLog() { Vantrel::Data::SetMainLogSink(&WriteMainLogWithSource); }
