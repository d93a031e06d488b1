#pragma once

// Writer of the shared-memory debug log that the log viewer shows. Writing does nothing while no
// viewer runs; all failures are silent. One writer per process, reached through instance().
class SharedMemoryLog {
public:
    static SharedMemoryLog& instance();

    void write(const wchar_t* text);
    void writeNarrow(const char* text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    SharedMemoryLog& writeNumber(double value);
};
