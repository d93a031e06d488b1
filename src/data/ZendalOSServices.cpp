/*
 * Holds the one slot through which the data code reaches the operating-system services, and the
 * do-nothing answers given while that slot is empty. Callers go through installed(), which looks
 * at the slot on each call, so an install takes effect at the next lookup. The free functions at
 * the end build on that lookup or turn an empty file pointer into an exception. The slot is
 * atomic, but the object in it is not owned and must outlive its use.
 */
#include "ZendalOSServices.h"

#include "WideTextFormat.h"
#include "ZendalSeamRegistry.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <memory>

// ReadFileAsUtf16 copies file bytes into char16_t without swapping. The bytes 41 00 give 0x0041 on
// a little-endian machine but would give 0x4100 on a big-endian one.
static_assert(std::endian::native == std::endian::little, "UTF-16LE files are read as native code units");

namespace {

ZendalOSServices gDefaultServices;
std::atomic<ZendalOSServices*> gInstalledZendalOSServices{nullptr};

// The question is only stored here and runs later, so it reports the slot as it is when asked.
const ZendalSeamRegistry::Declaration kZendalOSServicesSeam("ZendalOSServices", [] {
    return gInstalledZendalOSServices.load() != nullptr;
});

} // namespace

SmartCountedPtr<NimbralOSFileForReading> ZendalOSServices::newFileForReading(const std::wstring&, bool,
                                                                             bool) {
    return {};
}

bool ZendalOSServices::isOpen(NimbralOSFileForReading&) {
    return false;
}

std::int32_t ZendalOSServices::read(NimbralOSFileForReading&, void*, std::int32_t, std::int32_t) {
    return 0;
}

std::wstring ZendalOSServices::lastWriteDateText(NimbralOSFileForReading&) {
    return {};
}

SmartCountedPtr<NimbralOSFileForWriting> ZendalOSServices::newFileForWriting(const std::wstring&, bool,
                                                                             bool) {
    return {};
}

bool ZendalOSServices::writeWide(NimbralOSFileForWriting&, const std::wstring&) {
    return false;
}

bool ZendalOSServices::writeWideEscaped(NimbralOSFileForWriting&, const std::wstring&) {
    return false;
}

void ZendalOSServices::writeWideLineEnd(NimbralOSFileForWriting&) {}

bool ZendalOSServices::writeByteOrderMark(NimbralOSFileForWriting&) {
    return false;
}

void ZendalOSServices::discard(NimbralOSFileForWriting&) {}

bool ZendalOSServices::close(NimbralOSFileForWriting&) {
    return false;
}

std::int64_t ZendalOSServices::closedSize(NimbralOSFileForWriting&) {
    return 0;
}

std::wstring ZendalOSServices::nowDisplayText() {
    return {};
}

int ZendalOSServices::readIniInt(const std::wstring&, const std::wstring&, const std::wstring& defaultText) {
    std::int32_t value = 0;
    // A default text that does not scan gives 0, the same answer as the text "0".
    return ScanWideInt32(defaultText, value) ? value : 0;
}

void ZendalOSServices::writeDebugLog(const std::wstring&) {}

std::wstring ZendalOSServices::languageFolderPath(const std::wstring&) {
    return {};
}

ZendalOSServices& ZendalOSServices::installed() {
    ZendalOSServices* const services = gInstalledZendalOSServices.load();
    return services ? *services : gDefaultServices;
}

void ZendalOSServices::install(ZendalOSServices* services, std::source_location where) {
    // The store comes first because recordInstall asks the seam's question, which reads this slot.
    gInstalledZendalOSServices.store(services);
    kZendalOSServicesSeam.recordInstall(where);
}

NimbralOSFileForWriting& FileOf(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    // The reference returned below does not keep the file alive; the caller must hold its pointer
    // while using it.
    if (!file.get())
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", 56, "NimbralOSFileForWriting");
    return *file.get();
}

NimbralOSFileForReading& FileOf(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    if (!file.get())
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", 56, "NimbralOSFileForReading");
    return *file.get();
}

std::u16string ReadFileAsUtf16(NimbralOSFileForReading& file, std::int32_t maxBytes) {
    if (maxBytes <= 0)
        return {};
    const std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(maxBytes)]);
    const std::int32_t count = ZendalOSServices::installed().read(file, bytes.get(), maxBytes, maxBytes);
    // Fewer than two bytes hold no whole unit. A negative count also ends here, before the cast
    // below could turn it into a huge size.
    if (count <= 1)
        return {};
    // With 7 bytes read this makes 3 units and copies 6 bytes. A byte-order mark in the file stays
    // as the first unit.
    std::u16string units(static_cast<std::size_t>(count / 2), u'\0');
    std::memcpy(units.data(), bytes.get(), units.size() * 2);
    return units;
}

void LogDebugText(const std::wstring& text) {
    ZendalOSServices::installed().writeDebugLog(text);
}
