// A separate process for the shared-memory log tests:
//   write <id> <count> <width>   writes <count> lines "w<id> <k> <pad>" through the log
//   hold                         takes the log's mutex, says "held" and waits to be killed
//   quiet                        writes a few lines while no viewer runs
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string Line(int id, int index, int width) {
    return "w" + std::to_string(id) + " " + std::to_string(index) + " " +
           std::string(static_cast<std::size_t>(width), static_cast<char>('a' + index % 26)) + "\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "write") == 0) {
        const int id = std::atoi(argv[2]);
        const int count = std::atoi(argv[3]);
        const int width = std::atoi(argv[4]);
        for (int index = 0; index < count; ++index)
            SharedMemoryLog::instance().writeNarrow(Line(id, index, width).c_str());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "hold") == 0) {
        Vantrel::Platform::NamedMutex mutex(Vantrel::SharedLog::kLogMapLockName);
        if (!mutex.lock(5000))
            return 2;
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc >= 2 && std::strcmp(argv[1], "quiet") == 0) {
        SharedMemoryLog& log = SharedMemoryLog::instance();
        log.writeNarrow("nobody is listening\n");
        log.write(L"nor here\n");
        log.printf("%d\n", 3);
        log.writeNumber(1.5);
        return 0;
    }
    return 1;
}
