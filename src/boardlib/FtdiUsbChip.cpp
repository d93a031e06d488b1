/*
 * Drives a USB serial chip through libftdi1 functions that are looked up at run time, so a machine
 * without the library gets an error result rather than a failed start. bind comes first and fills
 * the function table that the other calls go through. createDeviceInfoList then builds the list
 * whose indexes getDeviceInfoDetail and open take. open hands out a handle, the address of a
 * Device, and later calls check it against the set of open devices before using it. Received bytes
 * pass through a buffer in the Device, which read and getQueueStatus share and which resetDevice
 * and purge empty.
 */
#include "FtdiUsbChip.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <ftdi.h>
#include <libusb.h>

namespace Vantrel::Board {

// decltype takes each signature from the library headers without referring to the symbol itself,
// so nothing here has to be linked. A pointer is null until bind resolves it.
struct FtdiUsbChip::Api {
    decltype(&ftdi_new) newContext = nullptr;
    decltype(&ftdi_free) freeContext = nullptr;
    decltype(&ftdi_set_interface) setInterface = nullptr;
    decltype(&ftdi_usb_find_all) findAll = nullptr;
    decltype(&ftdi_list_free) listFree = nullptr;
    decltype(&ftdi_usb_get_strings) getStrings = nullptr;
    decltype(&ftdi_usb_open_dev) openDevice = nullptr;
    decltype(&ftdi_usb_open_desc_index) openByDescription = nullptr;
    decltype(&ftdi_usb_close) closeDevice = nullptr;
    decltype(&ftdi_usb_reset) reset = nullptr;
    decltype(&ftdi_tciflush) flushReceive = nullptr;
    decltype(&ftdi_tcoflush) flushTransmit = nullptr;
    decltype(&ftdi_read_data) readData = nullptr;
    decltype(&ftdi_write_data) writeData = nullptr;
    decltype(&ftdi_read_data_set_chunksize) setReadChunk = nullptr;
    decltype(&ftdi_write_data_set_chunksize) setWriteChunk = nullptr;
    decltype(&ftdi_set_event_char) setEventChar = nullptr;
    decltype(&ftdi_set_error_char) setErrorChar = nullptr;
    decltype(&ftdi_set_latency_timer) setLatency = nullptr;
    decltype(&ftdi_set_bitmode) setBitmode = nullptr;
    // Only the serial function uses these; optional, outside the bound operations.
    decltype(&ftdi_set_baudrate) setBaudrate = nullptr;
    decltype(&ftdi_set_line_property) setLineProperty = nullptr;
    // From libusb, which libftdi1 brings along; optional (only the id and channel count use them).
    decltype(&libusb_get_device_descriptor) deviceDescriptor = nullptr;
};

// Its address is the handle that callers hold. The received bytes are those already taken from the
// chip but not yet handed to a caller, oldest first.
struct FtdiUsbChip::Device {
    ftdi_context* context = nullptr;
    std::vector<std::uint8_t> received;
    std::uint32_t readTimeoutMs = 0;
};

namespace {

constexpr std::size_t kFetchSize = 4096;

// Overwrites the target even when the symbol is missing, so for an optional function the result
// can be ignored and the pointer tested for null later.
template <class Pointer> bool Resolve(void* library, const char* name, Pointer& target) {
    target = reinterpret_cast<Pointer>(::dlsym(library, name));
    return target != nullptr;
}

// How many channels (interfaces) a chip has, from its release number.
int ChannelCount(std::uint16_t release) {
    // Only the high byte decides, so 0x0712 counts as 0x0700 and gives 2. A release of 0, used
    // when no descriptor could be read, falls to the default of one channel.
    switch (release & 0xFF00) {
    case 0x0500:
    case 0x0700:
        return 2;
    case 0x0800:
        return 4;
    default:
        return 1;
    }
}

// Cuts the text to 15 characters so that the terminator always fits; a 16-character text loses its
// last one.
void CopyText(std::array<char, 16>& target, const std::string& text) {
    const std::size_t count = std::min(text.size(), target.size() - 1);
    std::memcpy(target.data(), text.data(), count);
    target[count] = '\0';
}

void CopyText(std::array<char, 64>& target, const std::string& text) {
    const std::size_t count = std::min(text.size(), target.size() - 1);
    std::memcpy(target.data(), text.data(), count);
    target[count] = '\0';
}

} // namespace

// Loads nothing yet: the library is opened by bind, and until then the function table holds only
// null pointers.
FtdiUsbChip::FtdiUsbChip(std::string libraryName)
    : m_libraryName(std::move(libraryName)), m_api(std::make_unique<Api>()) {}

FtdiUsbChip::~FtdiUsbChip() {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (Device* device : m_open) {
        m_api->closeDevice(device->context);
        m_api->freeContext(device->context);
        delete device;
    }
    // The list goes before its context, because its devices come from the libusb session that the
    // context owns.
    if (m_list)
        m_api->listFree(&m_list);
    if (m_listContext)
        m_api->freeContext(m_listContext);
    // The library stays loaded: libusb may still run threads of its own until exit.
}

// May be called again: a library already open is reused, and one that failed to open is tried
// afresh. On a missing operation the caller learns which one came first in the enumeration's
// order.
UsbChip::BindResult FtdiUsbChip::bind(UsbOperation& missing) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_library)
        m_library = ::dlopen(m_libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        return BindResult::kLibraryMissing;
    Api& api = *m_api;
    void* const lib = m_library;
    // These three are optional, so their results are dropped. They are resolved before the loop
    // below, which can return early. The libusb symbol is found through the libftdi1 handle
    // because dlsym also searches the libraries that one depends on.
    Resolve(lib, "libusb_get_device_descriptor", api.deviceDescriptor);
    Resolve(lib, "ftdi_set_baudrate", api.setBaudrate);
    Resolve(lib, "ftdi_set_line_property", api.setLineProperty);
    const bool common =
        Resolve(lib, "ftdi_new", api.newContext) && Resolve(lib, "ftdi_free", api.freeContext);
    // Maps an operation to the libftdi functions it needs; it counts as bound only if all of them
    // resolve.
    const auto entries = [&](UsbOperation operation) {
        switch (operation) {
        case UsbOperation::kWrite:
            return Resolve(lib, "ftdi_write_data", api.writeData);
        case UsbOperation::kRead:
        // There is no separate entry for the queue status: getQueueStatus reads from the chip and
        // counts what is buffered.
        case UsbOperation::kGetQueueStatus:
            return Resolve(lib, "ftdi_read_data", api.readData);
        case UsbOperation::kOpen:
            return common && Resolve(lib, "ftdi_set_interface", api.setInterface) &&
                   Resolve(lib, "ftdi_usb_open_dev", api.openDevice);
        case UsbOperation::kOpenEx:
            return Resolve(lib, "ftdi_usb_open_desc_index", api.openByDescription);
        case UsbOperation::kClose:
            return Resolve(lib, "ftdi_usb_close", api.closeDevice);
        case UsbOperation::kListDevices:
        case UsbOperation::kGetDeviceInfoDetail:
            return Resolve(lib, "ftdi_usb_get_strings", api.getStrings);
        case UsbOperation::kResetDevice:
            return Resolve(lib, "ftdi_usb_reset", api.reset);
        // setTimeouts writes fields of the context directly, so it needs no function beyond those
        // that create and free a context.
        case UsbOperation::kSetTimeouts:
            return common;
        case UsbOperation::kPurge:
            return Resolve(lib, "ftdi_tciflush", api.flushReceive) &&
                   Resolve(lib, "ftdi_tcoflush", api.flushTransmit);
        case UsbOperation::kCreateDeviceInfoList:
            return common && Resolve(lib, "ftdi_usb_find_all", api.findAll) &&
                   Resolve(lib, "ftdi_list_free", api.listFree);
        case UsbOperation::kSetUsbParameters:
            return Resolve(lib, "ftdi_read_data_set_chunksize", api.setReadChunk) &&
                   Resolve(lib, "ftdi_write_data_set_chunksize", api.setWriteChunk);
        case UsbOperation::kSetChars:
            return Resolve(lib, "ftdi_set_event_char", api.setEventChar) &&
                   Resolve(lib, "ftdi_set_error_char", api.setErrorChar);
        case UsbOperation::kSetLatencyTimer:
            return Resolve(lib, "ftdi_set_latency_timer", api.setLatency);
        case UsbOperation::kSetBitMode:
            return Resolve(lib, "ftdi_set_bitmode", api.setBitmode);
        }
        return false;
    };
    // Stops at the first failure, so later operations keep their earlier state, which is unbound
    // on a first call.
    for (int index = 0; index < kUsbOperationCount; ++index) {
        const auto operation = static_cast<UsbOperation>(index);
        m_bound[static_cast<std::size_t>(index)] = entries(operation);
        if (!m_bound[static_cast<std::size_t>(index)]) {
            missing = operation;
            return BindResult::kOperationMissing;
        }
    }
    return BindResult::kBound;
}

// The range check comes first, so a value outside the enumeration answers false instead of
// indexing past the array.
bool FtdiUsbChip::isBound(UsbOperation operation) const {
    const auto index = static_cast<std::size_t>(operation);
    return index < m_bound.size() && m_bound[index];
}

// Replaces the whole list, so indexes from an earlier call no longer apply. The count stays 0 on
// every failure.
UsbStatus FtdiUsbChip::createDeviceInfoList(std::uint32_t& count) {
    count = 0;
    if (!isBound(UsbOperation::kCreateDeviceInfoList))
        return kUsbOtherError;
    const std::lock_guard<std::mutex> hold(m_lock);
    // Created once and kept for later listings, since the listed devices stay tied to this
    // context.
    if (!m_listContext)
        m_listContext = m_api->newContext();
    if (!m_listContext)
        return kUsbInsufficientResources;
    if (m_list)
        m_api->listFree(&m_list);
    // The entries hold device pointers from the list just freed. Clearing them before the search
    // means a failed search leaves an empty list, not stale pointers.
    m_listed.clear();
    // Vendor and product 0 make libftdi look for its own default set of ids.
    if (m_api->findAll(m_listContext, &m_list, 0, 0) < 0)
        return kUsbIoError;
    for (ftdi_device_list* entry = m_list; entry; entry = entry->next) {
        std::uint16_t release = 0;
        std::uint32_t id = 0;
        libusb_device_descriptor descriptor{};
        // Without a descriptor, release and id stay 0 and the chip is still listed, as one channel
        // of type 0.
        if (m_api->deviceDescriptor && m_api->deviceDescriptor(entry->dev, &descriptor) == 0) {
            release = descriptor.bcdDevice;
            id = (static_cast<std::uint32_t>(descriptor.idVendor) << 16) | descriptor.idProduct;
        }
        char description[64] = {};
        char serial[16] = {};
        // The result is not checked: the buffers start zeroed, so a string that could not be read
        // is left empty and the device is listed anyway.
        if (m_api->getStrings)
            m_api->getStrings(m_listContext, entry->dev, nullptr, 0, description, sizeof description, serial,
                              sizeof serial);
        const int channels = ChannelCount(release);
        // One entry per channel. Release 0x0700 gives type 7 and two entries, with channels 1 and
        // 2 and the letters A and B; a one-channel chip gets channel 0 and no letter.
        for (int channel = 0; channel < channels; ++channel) {
            Listed listed;
            listed.device = entry->dev;
            listed.channel = channels > 1 ? channel + 1 : 0;
            listed.info.id = id;
            listed.info.type = release >> 8;
            std::string text = description;
            std::string number = serial;
            if (channels > 1) {
                text += ' ';
                text += static_cast<char>('A' + channel);
                number += static_cast<char>('A' + channel);
            }
            CopyText(listed.info.description, text);
            CopyText(listed.info.serialNumber, number);
            m_listed.push_back(listed);
        }
    }
    count = static_cast<std::uint32_t>(m_listed.size());
    return kUsbOk;
}

UsbStatus FtdiUsbChip::getDeviceInfoDetail(std::uint32_t index, UsbDeviceInfo& info) {
    if (!isBound(UsbOperation::kGetDeviceInfoDetail))
        return kUsbOtherError;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index >= m_listed.size())
        return kUsbDeviceNotFound;
    info = m_listed[index].info;
    return kUsbOk;
}

// The index refers to the last createDeviceInfoList, which must have run first; with an empty list
// every index is answered as not found.
UsbStatus FtdiUsbChip::open(int index, UsbHandle& handle) {
    handle = kNoUsbHandle;
    if (!isBound(UsbOperation::kOpen))
        return kUsbOtherError;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_listed.size())
        return kUsbDeviceNotFound;
    const Listed& listed = m_listed[static_cast<std::size_t>(index)];
    ftdi_context* context = m_api->newContext();
    if (!context)
        return kUsbInsufficientResources;
    // The channel has to be chosen before the device is opened. Channel 1 gives INTERFACE_A and
    // channel 2 the one after it; channel 0 leaves libftdi's own choice.
    if (listed.channel > 0)
        m_api->setInterface(context, static_cast<ftdi_interface>(INTERFACE_A + listed.channel - 1));
    if (m_api->openDevice(context, listed.device) < 0) {
        m_api->freeContext(context);
        return kUsbDeviceNotOpened;
    }
    auto* device = new Device;
    device->context = context;
    // Starts from libftdi's default, so read has a deadline even if setTimeouts is never called.
    device->readTimeoutMs = static_cast<std::uint32_t>(context->usb_read_timeout);
    m_open.insert(device);
    handle = reinterpret_cast<UsbHandle>(device);
    return kUsbOk;
}

// Looks the address up in the set before anything is dereferenced, so a closed or unknown handle
// gives null. The lock covers only the lookup, so a waiting read does not hold it.
FtdiUsbChip::Device* FtdiUsbChip::find(UsbHandle handle) {
    const std::lock_guard<std::mutex> hold(m_lock);
    auto* device = reinterpret_cast<Device*>(handle);
    return m_open.count(device) ? device : nullptr;
}

UsbStatus FtdiUsbChip::close(UsbHandle handle) {
    if (!isBound(UsbOperation::kClose))
        return kUsbOtherError;
    Device* device = nullptr;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_open.find(reinterpret_cast<Device*>(handle));
        if (found == m_open.end())
            return kUsbInvalidHandle;
        device = *found;
        // Taking the device out of the set under the lock lets only one close succeed in claiming
        // it; a second one gets kUsbInvalidHandle. From here the handle is gone, even if closing
        // reports an error.
        m_open.erase(found);
    }
    const int result = m_api->closeDevice(device->context);
    m_api->freeContext(device->context);
    delete device;
    return result < 0 ? kUsbIoError : kUsbOk;
}

UsbStatus FtdiUsbChip::resetDevice(UsbHandle handle) {
    // Here and in the calls below that test isBound this way, an unbound operation is answered
    // like an unknown handle.
    Device* device = isBound(UsbOperation::kResetDevice) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    // Bytes fetched before the reset would otherwise still be handed out by the next read.
    device->received.clear();
    return m_api->reset(device->context) < 0 ? kUsbIoError : kUsbOk;
}

UsbStatus FtdiUsbChip::purge(UsbHandle handle, std::uint8_t mask) {
    Device* device = isBound(UsbOperation::kPurge) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    bool ok = true;
    if (mask & kUsbPurgeReceive) {
        // Received data sits in two places, this buffer and the chip side, and both have to be
        // emptied.
        device->received.clear();
        ok = m_api->flushReceive(device->context) >= 0;
    }
    // The flush stands left of the && so that it runs even when the receive flush failed; either
    // failure is reported.
    if (mask & kUsbPurgeTransmit)
        ok = m_api->flushTransmit(device->context) >= 0 && ok;
    return ok ? kUsbOk : kUsbIoError;
}

UsbStatus FtdiUsbChip::setTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) {
    Device* device = isBound(UsbOperation::kSetTimeouts) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    // read measures its deadline with this full value. The context's fields are int, so there
    // 0xFFFFFFFF is limited to 0x7FFFFFFF instead of turning negative.
    device->readTimeoutMs = readMs;
    device->context->usb_read_timeout = static_cast<int>(std::min<std::uint32_t>(readMs, 0x7FFFFFFF));
    device->context->usb_write_timeout = static_cast<int>(std::min<std::uint32_t>(writeMs, 0x7FFFFFFF));
    return kUsbOk;
}

UsbStatus FtdiUsbChip::setLatencyTimer(UsbHandle handle, std::uint8_t milliseconds) {
    Device* device = isBound(UsbOperation::kSetLatencyTimer) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    return m_api->setLatency(device->context, milliseconds) < 0 ? kUsbIoError : kUsbOk;
}

UsbStatus FtdiUsbChip::setBitMode(UsbHandle handle, std::uint8_t mask, std::uint8_t mode) {
    Device* device = isBound(UsbOperation::kSetBitMode) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    return m_api->setBitmode(device->context, mask, mode) < 0 ? kUsbIoError : kUsbOk;
}

UsbStatus FtdiUsbChip::setUsbParameters(UsbHandle handle, std::uint32_t inSize, std::uint32_t outSize) {
    Device* device = isBound(UsbOperation::kSetUsbParameters) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    const bool ok = m_api->setReadChunk(device->context, inSize) >= 0 &&
                    m_api->setWriteChunk(device->context, outSize) >= 0;
    return ok ? kUsbOk : kUsbIoError;
}

UsbStatus FtdiUsbChip::setChars(UsbHandle handle, std::uint8_t eventChar, bool eventEnabled,
                                std::uint8_t errorChar, bool errorEnabled) {
    Device* device = isBound(UsbOperation::kSetChars) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    const bool ok = m_api->setEventChar(device->context, eventChar, eventEnabled ? 1 : 0) >= 0 &&
                    m_api->setErrorChar(device->context, errorChar, errorEnabled ? 1 : 0) >= 0;
    return ok ? kUsbOk : kUsbIoError;
}

UsbStatus FtdiUsbChip::setBaudRate(UsbHandle handle, std::uint32_t baud) {
    Device* device = find(handle);
    if (!device)
        return kUsbInvalidHandle;
    if (!m_api->setBaudrate)
        return kUsbOtherError;
    // libftdi takes the rate as an int, so a larger value would arrive negative.
    if (baud == 0 || baud > 0x7FFFFFFF)
        return kUsbInvalidParameter;
    return m_api->setBaudrate(device->context, static_cast<int>(baud)) < 0 ? kUsbIoError : kUsbOk;
}

UsbStatus FtdiUsbChip::setDataCharacteristics(UsbHandle handle, std::uint8_t wordLength,
                                              std::uint8_t stopBits, std::uint8_t parity) {
    Device* device = find(handle);
    if (!device)
        return kUsbInvalidHandle;
    if (!m_api->setLineProperty)
        return kUsbOtherError;
    if ((wordLength != kUsbBits7 && wordLength != kUsbBits8) ||
        (stopBits != kUsbStopBits1 && stopBits != kUsbStopBits2) || parity > kUsbParitySpace)
        return kUsbInvalidParameter;
    const ftdi_bits_type bits = wordLength == kUsbBits7 ? BITS_7 : BITS_8;
    const ftdi_stopbits_type stop = stopBits == kUsbStopBits1 ? STOP_BIT_1 : STOP_BIT_2;
    // The parity value indexes this table, so the order must match the kUsbParity constants; the
    // check against kUsbParitySpace above is what bounds the index.
    static constexpr ftdi_parity_type kParity[] = {NONE, ODD, EVEN, MARK, SPACE};
    return m_api->setLineProperty(device->context, bits, stop, kParity[parity]) < 0 ? kUsbIoError : kUsbOk;
}

// Makes one library read of at most kFetchSize bytes and appends the result, keeping arrival
// order. Getting 0 bytes is a success that adds nothing.
bool FtdiUsbChip::fetch(Device& device) {
    std::uint8_t buffer[kFetchSize];
    const int got = m_api->readData(device.context, buffer, static_cast<int>(sizeof buffer));
    if (got < 0)
        return false;
    device.received.insert(device.received.end(), buffer, buffer + got);
    return true;
}

// Hands out buffered bytes first and fetches only for the rest. With 4 bytes buffered and 10
// wanted, it copies 4; if a fetch then brings 8, the next round copies 6 and keeps 2 for a later
// read. A time-out is still kUsbOk, with got below size, so callers must check got.
UsbStatus FtdiUsbChip::read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& got) {
    got = 0;
    Device* device = isBound(UsbOperation::kRead) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(device->readTimeoutMs);
    for (;;) {
        const std::uint32_t take =
            std::min<std::uint32_t>(size - got, static_cast<std::uint32_t>(device->received.size()));
        std::copy_n(device->received.begin(), take, buffer + got);
        device->received.erase(device->received.begin(), device->received.begin() + take);
        got += take;
        // Tested after copying, so a time-out of 0 returns what is already buffered without a
        // fetch. The time is looked at only between fetches.
        if (got == size || std::chrono::steady_clock::now() >= deadline)
            return kUsbOk;
        // Each transfer ends with the chip's next status packet, so this does not spin.
        if (!fetch(*device))
            return kUsbIoError;
    }
}

UsbStatus FtdiUsbChip::write(UsbHandle handle, const std::uint8_t* buffer, std::uint32_t size,
                             std::uint32_t& written) {
    written = 0;
    Device* device = isBound(UsbOperation::kWrite) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    const int result = m_api->writeData(device->context, buffer, static_cast<int>(size));
    if (result < 0)
        return kUsbIoError;
    written = static_cast<std::uint32_t>(result);
    return kUsbOk;
}

// Fetches once and then counts the whole buffer: 100 bytes left from before plus 50 new ones
// answer 150. The bytes stay there for read.
UsbStatus FtdiUsbChip::getQueueStatus(UsbHandle handle, std::uint32_t& waiting) {
    waiting = 0;
    Device* device = isBound(UsbOperation::kGetQueueStatus) ? find(handle) : nullptr;
    if (!device)
        return kUsbInvalidHandle;
    if (!fetch(*device))
        return kUsbIoError;
    waiting = static_cast<std::uint32_t>(device->received.size());
    return kUsbOk;
}

} // namespace Vantrel::Board
