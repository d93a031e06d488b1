/*
 * Passes each BaseException to a replaceable main log sink while the exception is being
 * constructed. The sink is one atomic function pointer, and until SetMainLogSink stores one,
 * messages are dropped without an error.
 */
#include "BaseException.h"

#include "MainLogSink.h"
#include "SmartCountedPtr.h"
#include "ZendalSeamRegistry.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace Vantrel::Data {

namespace {
std::atomic<MainLogSinkFunction> gMainLogSink { nullptr };
}

namespace {

const ZendalSeamRegistry::Declaration kSetMainLogSinkSeam("SetMainLogSink",
                                                          [] { return gMainLogSink.load() != nullptr; });

} // namespace

void SetMainLogSink(MainLogSinkFunction sink, std::source_location where) {
    gMainLogSink.store(sink);
    kSetMainLogSinkSeam.recordInstall(where);
}

void WriteToMainLogSink(const char* text, const char* source) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the sink in between.
    if (const MainLogSinkFunction sink = gMainLogSink.load())
        sink(text, source);
}

} // namespace Vantrel::Data

BaseException::BaseException(const char* message, const char* sourceFile, int line, const char* extraText)
    : m_message(message), m_sourceFile(sourceFile), m_line(line) {
    // Null texts become empty here, because building a std::string from null is undefined. The
    // members keep the pointers as given.
    const std::string composed = std::string(message ? message : "") + " " + (sourceFile ? sourceFile : "") +
                                 " " + std::to_string(line);
    Vantrel::Data::WriteToMainLogSink(composed.c_str(), extraText);
}

// The log line wants the readable class name, not the mangled one the type information holds.
void ThrowNullCountedPointer(const char* message, int line, const char* className) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(className, nullptr, nullptr, &status),
                                                    std::free);
    // A name that cannot be demangled is logged as it came. The readable copy is freed as the
    // exception leaves, which is harmless because BaseException logs the extra text and does not
    // keep it.
    throw BaseException(message, "SmartCountedPtr", line, status == 0 && readable ? readable.get() : className);
}
