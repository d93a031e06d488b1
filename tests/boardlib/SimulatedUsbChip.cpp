/*
 * Stands in for the USB chip library with devices whose bytes arrive on a virtual clock. Host
 * writes are recorded and handed to the attached board; its replies return through `toHost`, which
 * stamps each byte with its arrival tick, and `read` takes them out once due. A listing must
 * precede `open`, which takes a position in that listing, while handles and the test methods refer
 * to permanent device numbers. `m_lock` guards the state here and is released before calls into
 * the board, because the board's replies need it.
 */
#include "SimulatedUsbChip.h"

#include <algorithm>
#include <cstring>

using namespace Vantrel::Board;

namespace {

UsbHandle HandleOf(int index) {
    // Device 0 gets handle 1, so 0 is never handed out; `device` subtracts the one again.
    return static_cast<UsbHandle>(index + 1);
}

} // namespace

SimulatedUsbChip::SimulatedUsbChip(VirtualClock& clock) : m_clock(clock) {
    // Lets the clock ask for the next arrival. The callback captures `this`, so the destructor has
    // to remove it.
    m_wakeupSource = m_clock.addWakeupSource([this](std::uint32_t now) { return nextArrival(now); });
}

SimulatedUsbChip::~SimulatedUsbChip() {
    m_clock.removeWakeupSource(m_wakeupSource);
}

// Gives the earliest tick still ahead over all devices, or nothing if no byte or noise is pending.
std::optional<std::uint32_t> SimulatedUsbChip::nextArrival(std::uint32_t now) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::optional<std::uint32_t> next;
    const auto consider = [&](std::uint32_t tick) {
        if (BoardClock::reached(now, tick))
            return;
        // The signed difference keeps the order when the tick counter wraps: tick 5 is 21 after
        // 0xFFFFFFF0, not before it.
        if (!next || static_cast<std::int32_t>(tick - *next) < 0)
            next = tick;
    };
    for (const auto& target : m_devices) {
        if (target->noiseInterval > 0)
            consider(target->nextNoise);
        for (const Incoming& byte : target->incoming) {
            if (!BoardClock::reached(now, byte.at)) {
                consider(byte.at);
                // `toHost` never queues a byte to arrive before one already waiting, so the first
                // that is still ahead will do for this device.
                break;
            }
        }
    }
    return next;
}

int SimulatedUsbChip::addDevice(const std::string& description, BoardSimulator* board) {
    int index = 0;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        auto device = std::make_unique<Device>();
        device->description = description;
        device->board = board;
        // The devices are held by pointer, so the raw pointers in `m_list` stay valid when this
        // vector grows.
        m_devices.push_back(std::move(device));
        index = static_cast<int>(m_devices.size()) - 1;
    }
    if (board) {
        // Connected after the lock is released, as the callback takes it in `toHost`. The captured
        // index stays right because devices are never removed, only marked absent.
        board->connect([this, index](const std::vector<std::uint8_t>& bytes, std::uint32_t delayMs) {
            toHost(index, bytes, delayMs);
        });
    }
    return index;
}

void SimulatedUsbChip::setLibraryMissing(bool missing) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_libraryMissing = missing;
}

void SimulatedUsbChip::setMissingOperation(std::optional<UsbOperation> operation) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_missing = operation;
}

void SimulatedUsbChip::setListFails(bool fails) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_listFails = fails;
}

void SimulatedUsbChip::unplug(int index) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_devices[static_cast<std::size_t>(index)]->present = false;
    }
    // Notified outside the lock, since the condition `read` waits on takes it. That read then
    // finds the device gone and ends with an error instead of running to its timeout.
    m_clock.notify();
}

void SimulatedUsbChip::renameOnOpen(int opened, std::vector<std::pair<int, std::string>> descriptions) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Armed for one open only: `open` applies the new descriptions when this device is opened and
    // then disarms itself.
    m_renameOn = opened;
    m_renames = std::move(descriptions);
}

void SimulatedUsbChip::setSplitReads(std::uint32_t bytes) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_split = bytes;
}

void SimulatedUsbChip::setNoise(int index, std::uint32_t intervalMs) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        Device& target = *m_devices[static_cast<std::size_t>(index)];
        target.noiseInterval = intervalMs;
        // The first noise byte comes one interval from now: set to 50 at tick 1000, it is due at
        // 1050. An interval of 0 turns noise off.
        target.nextNoise = m_clock.milliseconds() + intervalMs;
    }
    m_clock.notify();
}

std::vector<std::uint8_t> SimulatedUsbChip::wire(int index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_devices[static_cast<std::size_t>(index)]->wire;
}

bool SimulatedUsbChip::isOpen(int index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_devices[static_cast<std::size_t>(index)]->open;
}

int SimulatedUsbChip::openCount(int index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_devices[static_cast<std::size_t>(index)]->opens;
}

SimulatedUsbChip::Line SimulatedUsbChip::line(int index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_devices[static_cast<std::size_t>(index)]->line;
}

UsbChip::BindResult SimulatedUsbChip::bind(UsbOperation& missing) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // A missing library outranks a missing operation, and `missing` is filled in only for the
    // latter.
    if (m_libraryMissing)
        return BindResult::kLibraryMissing;
    if (m_missing) {
        missing = *m_missing;
        return BindResult::kOperationMissing;
    }
    return BindResult::kBound;
}

bool SimulatedUsbChip::isBound(UsbOperation operation) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_libraryMissing)
        return false;
    // Operations count as bound in enum order up to the missing one: if that has value 3, then 0
    // to 2 are bound and 3 and above are not.
    return !m_missing || static_cast<int>(operation) < static_cast<int>(*m_missing);
}

// The caller holds `m_lock`. Positions here differ from device numbers once something is
// unplugged: with device 1 of three gone, position 1 is device 2.
std::vector<SimulatedUsbChip::Device*> SimulatedUsbChip::listed() {
    std::vector<Device*> present;
    for (auto& candidate : m_devices) {
        if (candidate->present)
            present.push_back(candidate.get());
    }
    return present;
}

UsbStatus SimulatedUsbChip::createDeviceInfoList(std::uint32_t& count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    count = 0;
    if (m_listFails)
        return kUsbIoError;
    // The listing is a snapshot that `open` and `getDeviceInfoDetail` index until the next one; a
    // failed call leaves the previous snapshot in place.
    m_list = listed();
    count = static_cast<std::uint32_t>(m_list.size());
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::getDeviceInfoDetail(std::uint32_t index, UsbDeviceInfo& info) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index >= m_list.size())
        return kUsbDeviceNotFound;
    info = UsbDeviceInfo{};
    const std::string& text = m_list[index]->description;
    // At most one byte less than the field is copied, so a long description is cut and the zero
    // from the fresh record still ends it.
    std::memcpy(info.description.data(), text.data(), std::min(text.size(), info.description.size() - 1));
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::open(int index, UsbHandle& handle) {
    const std::lock_guard<std::mutex> hold(m_lock);
    handle = kNoUsbHandle;
    // A device unplugged after the listing still has its position there, so its presence is
    // checked again.
    if (index < 0 || static_cast<std::size_t>(index) >= m_list.size() ||
        !m_list[static_cast<std::size_t>(index)]->present)
        return kUsbDeviceNotFound;
    Device* target = m_list[static_cast<std::size_t>(index)];
    if (target->open)
        return kUsbDeviceNotOpened;
    target->open = true;
    ++target->opens;
    // Turns the position in the listing back into the permanent device number, from which the
    // handle is made.
    const auto at = std::find_if(m_devices.begin(), m_devices.end(),
                                 [target](const auto& d) { return d.get() == target; });
    const int opened = static_cast<int>(at - m_devices.begin());
    handle = HandleOf(opened);
    if (opened == m_renameOn) {
        // The listing points at the devices themselves, so the new descriptions show up in
        // `getDeviceInfoDetail` without a new listing.
        for (const auto& [renamed, description] : m_renames)
            m_devices[static_cast<std::size_t>(renamed)]->description = description;
        m_renameOn = -1;
    }
    return kUsbOk;
}

// The caller holds `m_lock`. An unknown, closed or unplugged device gives null, so callers need
// only one check.
SimulatedUsbChip::Device* SimulatedUsbChip::device(UsbHandle handle) {
    if (handle == kNoUsbHandle || handle > m_devices.size())
        return nullptr;
    Device* target = m_devices[handle - 1].get();
    return target->open && target->present ? target : nullptr;
}

UsbStatus SimulatedUsbChip::close(UsbHandle handle) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Does not go through `device`, because an unplugged device must still be closable: it is
    // marked closed although the status says it was not found.
    if (handle == kNoUsbHandle || handle > m_devices.size() || !m_devices[handle - 1]->open)
        return kUsbInvalidHandle;
    Device& target = *m_devices[handle - 1];
    target.open = false;
    return target.present ? kUsbOk : kUsbDeviceNotFound;
}

// The caller holds `m_lock`. Noise that has fallen due is queued first, then the due bytes at the
// front are counted; one that is not yet due holds back everything behind it.
std::size_t SimulatedUsbChip::arrived(Device& target) {
    const std::uint32_t now = m_clock.milliseconds();
    while (target.noiseInterval > 0 && BoardClock::reached(now, target.nextNoise)) {
        // Stamped with the tick it was due, not the present one: with an interval of 10, the next
        // at 100 and the clock at 125, bytes for 100, 110 and 120 are queued and 130 comes next.
        target.incoming.push_back({0x00, target.nextNoise});
        target.nextNoise += target.noiseInterval;
    }
    std::size_t count = 0;
    while (count < target.incoming.size() && BoardClock::reached(now, target.incoming[count].at))
        ++count;
    return count;
}

// Decides how many arrived bytes the host may see; the caller holds `m_lock`. Without splitting
// that is all of them. With splitting, each look adds at most `m_split`, except that bytes from
// before the previous look's tick all show at once. With a split of 2, five bytes of tick 100
// looked at repeatedly during that tick show as 2, 4 and 5.
void SimulatedUsbChip::look(Device& target) {
    const std::size_t ready = arrived(target);
    const std::uint32_t now = m_clock.milliseconds();
    if (m_split == 0) {
        target.uncovered = ready;
    } else {
        std::size_t older = 0;
        // Strictly earlier: bytes of the same tick as the last look may have come after it, so
        // they remain subject to the split.
        while (older < ready && static_cast<std::int32_t>(target.incoming[older].at - target.lastLook) < 0)
            ++older;
        target.uncovered = std::min(ready, std::max(older, target.uncovered + m_split));
    }
    target.lastLook = now;
}

UsbStatus SimulatedUsbChip::resetDevice(UsbHandle handle) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Device* target = device(handle);
    if (!target)
        return kUsbIoError;
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::purge(UsbHandle handle, std::uint8_t mask) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Device* target = device(handle);
    if (!target)
        return kUsbIoError;
    if (mask & kUsbPurgeReceive) {
        const std::size_t ready = arrived(*target);
        // Only bytes that have arrived are dropped; those still under way turn up later, as they
        // would after a real purge.
        target->incoming.erase(target->incoming.begin(),
                               target->incoming.begin() + static_cast<std::ptrdiff_t>(ready));
        target->uncovered = 0;
    }
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::setTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Device* target = device(handle);
    if (!target)
        return kUsbIoError;
    // Applies from the next `read` on, because each read works out its deadline once at its start.
    // The write timeout has no effect here.
    target->readTimeoutMs = readMs;
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::setLatencyTimer(UsbHandle handle, std::uint8_t) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return device(handle) ? kUsbOk : kUsbIoError;
}

UsbStatus SimulatedUsbChip::setBaudRate(UsbHandle handle, std::uint32_t baud) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Device* const found = device(handle);
    if (!found)
        return kUsbIoError;
    // Refused before anything is stored, so the line keeps its earlier rate.
    if (baud == 0)
        return kUsbInvalidParameter;
    found->line.baud = baud;
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::setDataCharacteristics(UsbHandle handle, std::uint8_t wordLength,
                                                   std::uint8_t stopBits, std::uint8_t parity) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Device* const found = device(handle);
    if (!found)
        return kUsbIoError;
    // All three values are checked before the first is stored, so a refused call leaves no mixed
    // setting.
    if ((wordLength != kUsbBits7 && wordLength != kUsbBits8) ||
        (stopBits != kUsbStopBits1 && stopBits != kUsbStopBits2) || parity > kUsbParitySpace)
        return kUsbInvalidParameter;
    found->line.wordLength = wordLength;
    found->line.stopBits = stopBits;
    found->line.parity = parity;
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::setBitMode(UsbHandle handle, std::uint8_t, std::uint8_t) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return device(handle) ? kUsbOk : kUsbIoError;
}

UsbStatus SimulatedUsbChip::setUsbParameters(UsbHandle handle, std::uint32_t, std::uint32_t) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return device(handle) ? kUsbOk : kUsbIoError;
}

UsbStatus SimulatedUsbChip::setChars(UsbHandle handle, std::uint8_t, bool, std::uint8_t, bool) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return device(handle) ? kUsbOk : kUsbIoError;
}

// Lets the board send what is due by now. Its pointer is taken under the lock but used after
// release, because the board answers through `toHost`, which locks again.
void SimulatedUsbChip::pumpBoard(UsbHandle handle) {
    BoardSimulator* board = nullptr;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (Device* target = device(handle))
            board = target->board;
    }
    if (board)
        board->pump(m_clock.milliseconds());
}

// Blocks until `size` bytes are there or the read timeout has passed. A timeout is no error: the
// status is still ok and `got` tells how many came. A size of 0 returns at once.
UsbStatus SimulatedUsbChip::read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t size,
                                 std::uint32_t& got) {
    got = 0;
    pumpBoard(handle);
    std::uint32_t deadline = 0;
    for (bool first = true;; first = false) {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            Device* target = device(handle);
            if (!target)
                return kUsbIoError;
            // Set in the first round only, so bytes trickling in do not extend the wait.
            if (first)
                deadline = m_clock.milliseconds() + target->readTimeoutMs;
            look(*target);
            const auto take =
                static_cast<std::uint32_t>(std::min<std::size_t>(size - got, target->uncovered));
            for (std::uint32_t at = 0; at < take; ++at) {
                buffer[got + at] = target->incoming.front().byte;
                target->incoming.pop_front();
            }
            target->uncovered -= take;
            got += take;
            if (got == size)
                return kUsbOk;
            if (arrived(*target) > target->uncovered)
                continue; // more has arrived; the next look uncovers it
        }
        // Waits without the lock, so `toHost` and `unplug` can get in. The condition also holds
        // when the device is gone, and the next round then returns the error.
        const bool more = m_clock.waitUntil(deadline, [this, handle] {
            const std::lock_guard<std::mutex> hold(m_lock);
            Device* target = device(handle);
            return !target || arrived(*target) > target->uncovered;
        });
        if (!more)
            return kUsbOk;
    }
}

UsbStatus SimulatedUsbChip::write(UsbHandle handle, const std::uint8_t* buffer, std::uint32_t size,
                                  std::uint32_t& written) {
    written = 0;
    BoardSimulator* board = nullptr;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        Device* target = device(handle);
        if (!target)
            return kUsbIoError;
        // Recorded whether or not a board is attached, so `wire` shows everything the host sent.
        target->wire.insert(target->wire.end(), buffer, buffer + size);
        board = target->board;
    }
    written = size;
    if (board) {
        // The samples due by now were streamed before the board took these bytes.
        board->pump(m_clock.milliseconds());
        board->receive(buffer, size);
    }
    return kUsbOk;
}

UsbStatus SimulatedUsbChip::getQueueStatus(UsbHandle handle, std::uint32_t& waiting) {
    pumpBoard(handle);
    const std::lock_guard<std::mutex> hold(m_lock);
    waiting = 0;
    Device* target = device(handle);
    if (!target)
        return kUsbIoError;
    // Asking for the queue length is itself a look, so with split reads each call can uncover more
    // bytes. The answer counts the uncovered ones only.
    look(*target);
    waiting = static_cast<std::uint32_t>(target->uncovered);
    return kUsbOk;
}

void SimulatedUsbChip::toHost(int index, const std::vector<std::uint8_t>& bytes, std::uint32_t delayMs) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        Device& target = *m_devices[static_cast<std::size_t>(index)];
        std::uint32_t at = m_clock.milliseconds() + delayMs;
        // A reply sent at tick 100 with a delay of 20 is due at 120; one sent at 105 without delay
        // is then held until 120 too. With an empty queue there is nothing to overtake.
        if (!target.incoming.empty() && !BoardClock::reached(at, target.lastArrival))
            at = target.lastArrival; // nothing overtakes what the board sent before
        target.lastArrival = at;
        for (const std::uint8_t byte : bytes)
            target.incoming.push_back({byte, at});
    }
    // After the lock is released, for the same reason as in `unplug`.
    m_clock.notify();
}
