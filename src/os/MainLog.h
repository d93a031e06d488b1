#pragma once

#include <chrono>
#include <functional>
#include <string>

// The main log "mainlog.txt" in the data folder: UTF-16LE lines "<text><yy/mm/dd hh:mm:ss>[ (<source>)]"
// ending in CR LF, appended one write at a time from any thread; every line is also echoed to the
// debug log. A line that cannot be written is lost (the echo still goes out); nothing is reported.
//
// A line identical to one written before (same text and source) that comes again within one second of
// its previous occurrence is not written again. When it has not come for a second, the next write (or
// the end of the process, or FlushMainLog) adds one line "<text> (repeated N more times)" with the time
// of its last occurrence. The first occurrence is always written at once. So an error raised on every
// turn of the main loop, even one that logs several lines per turn, cannot fill the disk.

void WriteMainLog(const std::wstring& text);

// The narrow text is UTF-8; `source` may be null.
void WriteMainLogWithSource(const char* text, const char* source);

// Routes the data framework's exception lines here; called when the shell starts.
void InstallMainLog();

// Whether the on-screen error marker is to be shown: with INI [System] DisplayMainLogError 1 (read on
// the first call and kept), for 10 seconds after the last main-log write made after that first call.
bool MainLogErrorPending();

// Drops the marker and the kept INI value, as at start-up. For tests.
void ForgetMainLogErrorMarker();

// Writes the count line of a repetition still held back, if any.
void FlushMainLog();

// The wall clock of the time stamps and of the repetition window; an empty function restores the
// system clock. For tests.
using MainLogClock = std::function<std::chrono::system_clock::time_point()>;
void SetMainLogClock(MainLogClock clock);
