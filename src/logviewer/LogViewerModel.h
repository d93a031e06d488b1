#pragma once

#include "LogEntryList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Vantrel::LogViewer {

class LogViewerServices;

// Everything the viewer's window shows and does, without the window: the list of lines, the top-index
// and time options, the log file, and the menu commands. The reader thread adds lines, the window
// thread runs commands and paints; one lock guards it all, so the two never use the list or the log
// file at the same time. The shared log's mutex is never held here.
class LogViewerModel {
public:
    enum Command : int {
        kClear = 100,
        kEditAll = 101,
        kEditSelected = 102,
        kTopIndex = 103,
        kFile = 104,
        kEditFile = 105,
        kTime = 106,
    };
    static constexpr int kFirstCommand = kClear;
    static constexpr int kLastCommand = kTime;

    // When the last added index is above this, the next lines start an empty list.
    static constexpr std::size_t kEntryLimitIndex = 65535;
    // The list's text stays within this many characters (4 MiB as wide text): a line that would pass it
    // starts an empty list, as the entry limit does, so a flood of long lines cannot grow the viewer.
    static constexpr std::size_t kListCharacterLimit = std::size_t{1} << 20;
    // Entries of this many UTF-16 units or more are left out of the editor copies.
    static constexpr std::size_t kLongestEditedEntry = 64000;

    static constexpr char kLogFileName[] = "vntlog.txt";
    static constexpr char kLogFileCopyName[] = "vntlogfile.txt";

    explicit LogViewerModel(LogViewerServices& services);
    ~LogViewerModel();
    LogViewerModel(const LogViewerModel&) = delete;
    LogViewerModel& operator=(const LogViewerModel&) = delete;

    // Called (without the lock) after every change the window should show; may run on any thread.
    void setChangeListener(std::function<void()> listener);

    // Adds a batch of complete lines in arrival order: the time stamp, the entry limit, the top index
    // and the log file apply to each.
    void addLines(std::vector<std::wstring>&& lines);
    // Reader thread: hands a batch over without waiting for the list, so that a window busy with a
    // command never holds up the reading of the shared log. Only when the window has fallen a whole
    // list's worth of characters behind does the reader add the queued lines itself, so the queue stays
    // bounded and no line is lost on the way to the list and the log file.
    void queueLines(std::vector<std::wstring>&& lines);
    // Window thread: adds the queued batches; true when there were any.
    bool applyQueuedLines();

    // Menu
    std::wstring menuText(int command) const;
    // Runs a menu command; false when it failed (see lastError) or the id is not a command.
    bool runCommand(int command);
    bool clear();
    bool editAll();
    bool editSelected();
    void toggleTopIndex();
    bool toggleFile();
    bool editFile();
    void toggleTime();

    // State
    bool topIndexOn() const;
    bool timeOn() const;
    bool fileOpen() const;
    // "<temporary folder>/vntlog.txt"; empty when there is no safe temporary folder.
    std::string logFilePath() const;
    std::string lastError() const;
    // Grows with every change; the window repaints when it moved.
    std::uint64_t revision() const;

    // Run `use` with the list under the lock: the window reads it to paint, and changes the selection
    // and the top index through it. `use` must not call back into the model.
    void readList(const std::function<void(const LogEntryList&)>& use) const;
    void changeList(const std::function<void(LogEntryList&)>& use);

private:
    // Below, m_lock is held.
    bool editEntries(bool selectedOnly);
    bool openLogFile(bool emptied);
    void closeLogFile();
    bool fail(std::string message);
    void changed();

    LogViewerServices& m_services;
    mutable std::mutex m_lock;
    LogEntryList m_list;
    bool m_topIndex = true;
    bool m_time = false;
    int m_logFile = -1;
    std::string m_lastError;
    std::uint64_t m_revision = 0;
    std::function<void()> m_changeListener;
    std::mutex m_applyLock; // one applier at a time, so batches reach the list in their order
    std::mutex m_queueLock;
    std::vector<std::vector<std::wstring>> m_queued;
    std::size_t m_queuedCharacters = 0;
};

} // namespace Vantrel::LogViewer
