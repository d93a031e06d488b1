#include "MainLog.h"

#include "DataFolder.h"
#include "IniSettings.h"
#include "MainLogSink.h"
#include "SharedMemoryLog.h"
#include "Timer.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::system_clock;

constexpr auto kRepeatWindow = std::chrono::seconds(1);
constexpr double kMarkerSeconds = 10.0;
constexpr int kSettingNotRead = -1;

// The on-screen error marker. Writes come from any thread, the question from the GUI thread.
class ErrorMarker {
public:
    void raise() {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_display != 1)
            return;
        m_pending = true;
        m_timer.start(kMarkerSeconds);
    }

    bool pending() {
        if (displaySetting() == kSettingNotRead) {
            // Read outside the lock: a failing read may itself write the main log.
            const int value = ReadIniInt(IniFileName, L"System", L"DisplayMainLogError", L"1");
            const std::lock_guard<std::mutex> hold(m_lock);
            if (m_display == kSettingNotRead)
                m_display = value;
        }
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_display == 1 && m_pending && m_timer.isExpired())
            m_pending = false;
        return m_pending;
    }

    void forget() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_pending = false;
        m_display = kSettingNotRead;
        m_timer = {};
    }

private:
    int displaySetting() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_display;
    }

    std::mutex m_lock;
    bool m_pending = false;
    Vantrel::CommonData::Timer m_timer;
    int m_display = kSettingNotRead;
};

ErrorMarker& Marker() {
    static ErrorMarker* const marker = new ErrorMarker;
    return *marker;
}

// As "%02d" prints it, without the locale.
std::wstring TwoDigits(int value) {
    std::wstring text = std::to_wstring(value);
    if (text.size() < 2)
        text.insert(0, 1, L'0');
    return text;
}

std::wstring TimeStamp(Clock::time_point when) {
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return TwoDigits(local.tm_year - 100) + L"/" + TwoDigits(local.tm_mon + 1) + L"/" +
           TwoDigits(local.tm_mday) + L" " + TwoDigits(local.tm_hour) + L":" + TwoDigits(local.tm_min) +
           L":" + TwoDigits(local.tm_sec);
}

struct LoggedLine {
    std::wstring text;
    std::optional<std::wstring> source;
    Clock::time_point lastSeen;
    long heldBack = 0;
};

// Everything the writers share, behind one lock so lines from several threads never interleave.
// The lines written in the last second are remembered (a failing loop turn often logs two or three
// lines in turn), so each of them is held back while it keeps coming.
class MainLogFile {
public:
    void write(const std::wstring& text, const std::optional<std::wstring>& source) {
        const std::lock_guard<std::mutex> hold(m_lock);
        const Clock::time_point now = m_clock ? m_clock() : Clock::now();
        endRepetitions(now);
        for (LoggedLine& recent : m_recent) {
            if (recent.text == text && recent.source == source) {
                ++recent.heldBack;
                recent.lastSeen = now;
                return;
            }
        }
        append(text, source, now);
        if (m_recent.size() == kRecentLines) {
            writeHeldBack(m_recent.front());
            m_recent.erase(m_recent.begin());
        }
        m_recent.push_back(LoggedLine{text, source, now, 0});
    }

    void flush() {
        const std::lock_guard<std::mutex> hold(m_lock);
        for (const LoggedLine& recent : m_recent)
            writeHeldBack(recent);
        m_recent.clear();
    }

    void setClock(MainLogClock clock) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_clock = std::move(clock);
        m_recent.clear();
    }

private:
    static constexpr std::size_t kRecentLines = 16;

    // Lines not seen for a second have stopped repeating: their counts go out, oldest first.
    void endRepetitions(Clock::time_point now) {
        std::erase_if(m_recent, [&](const LoggedLine& recent) {
            if (now - recent.lastSeen < kRepeatWindow && now >= recent.lastSeen)
                return false;
            writeHeldBack(recent);
            return true;
        });
    }

    static void writeHeldBack(const LoggedLine& recent) {
        if (recent.heldBack == 0)
            return;
        append(recent.text + L" (repeated " + std::to_wstring(recent.heldBack) + L" more times)",
               recent.source, recent.lastSeen);
    }

    static void append(const std::wstring& text, const std::optional<std::wstring>& source,
                       Clock::time_point when) {
        std::wstring line = text + TimeStamp(when);
        if (source)
            line += L" (" + *source + L")";
        line += L"\r\n";
        const std::string bytes = Vantrel::Text::ToUtf16LeBytes(line);
        const std::string path = Vantrel::Text::ToUtf8(ToAppDataPath(L"mainlog.txt"));
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::mutex m_lock;
    MainLogClock m_clock;
    std::vector<LoggedLine> m_recent; // in the order first written
};

// Never destroyed, so a line logged by another object's destructor at exit still has somewhere to go;
// what a repetition held back is written when the statics go.
struct FlushAtExit {
    ~FlushAtExit() { FlushMainLog(); }
};

MainLogFile& LogFile() {
    static MainLogFile* const file = new MainLogFile;
    static FlushAtExit flusher;
    return *file;
}

void WriteLine(const std::wstring& text, const std::optional<std::wstring>& source) {
    Marker().raise();
    const std::wstring echo = source ? text + L" (" + *source + L")\n" : text + L"\n";
    SharedMemoryLog::instance().write(echo.c_str());
    LogFile().write(text, source);
}

} // namespace

void WriteMainLog(const std::wstring& text) {
    WriteLine(text, std::nullopt);
}

void WriteMainLogWithSource(const char* text, const char* source) {
    const std::wstring wideText = Vantrel::Text::FromUtf8(text ? text : "");
    if (!source) {
        WriteLine(wideText, std::nullopt);
        return;
    }
    WriteLine(wideText, Vantrel::Text::FromUtf8(source));
}

void InstallMainLog() {
    Vantrel::Data::SetMainLogSink(&WriteMainLogWithSource);
}

void FlushMainLog() {
    LogFile().flush();
}

void SetMainLogClock(MainLogClock clock) {
    LogFile().setClock(std::move(clock));
}

bool MainLogErrorPending() {
    return Marker().pending();
}

void ForgetMainLogErrorMarker() {
    Marker().forget();
}
