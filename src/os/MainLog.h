#pragma once

#include <string>

// The main log "mainlog.txt" in the data folder: UTF-16LE lines "<text><yy/mm/dd hh:mm:ss>[ (<source>)]"
// ending in CR LF, appended one write at a time from any thread; every line is also echoed to the
// debug log. A line that cannot be written is lost (the echo still goes out); nothing is reported.

void WriteMainLog(const std::wstring& text);

// The narrow text is UTF-8; `source` may be null.
void WriteMainLogWithSource(const char* text, const char* source);

// Routes the data framework's exception lines here; called when the shell starts.
void InstallMainLog();
