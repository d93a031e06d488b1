/*
 * Hands sound names from any requesting thread to one playing thread. The slot, guarded by
 * m_slotLock, carries the name, and the event carries the wake-up for both requests and stopping.
 */
#include "SoundThread.h"

#include "SdlSoundPlayer.h"
#include "SharedMemoryLog.h"
#include "ZendiTextConversion.h"

#include <chrono>

SoundThread::SoundThread(std::unique_ptr<SoundPlayer> player) : m_player(std::move(player)) {}

SoundThread::~SoundThread() {
    join();
}

SoundThread& SoundThread::instance() {
    static SoundThread thread(std::make_unique<SdlSoundPlayer>());
    return thread;
}

bool SoundThread::request(const std::wstring& name) {
    const std::wstring path = L"sounds/" + name;
    // "sounds/" takes 7 units, so a name of 248 units still passes and one of 249 is refused.
    if (Vantrel::Text::ToUtf16(path).size() >= kSlotUnits) {
        SharedMemoryLog::instance().write(L"sound: name too long, not played\n");
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(m_slotLock);
        m_slot = path;
    }
    m_event.set();
    return true;
}

void SoundThread::start() {
    // A stopped thread stays joinable until join(), so a restart needs join() first.
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SoundThread::stop() {
    // The flag goes first: a thread woken before it was set could go back to waiting with no
    // further event to come.
    m_stop = true;
    m_event.set();
}

void SoundThread::join() {
    if (!m_thread.joinable())
        return;
    stop();
    m_thread.join();
}

void SoundThread::run() {
    while (!m_stop) {
        m_event.wait();
        if (m_stop)
            break;
        std::wstring path;
        {
            const std::lock_guard<std::mutex> hold(m_slotLock);
            // Copied so that the lock is not held while the sound plays and new requests can
            // replace the slot.
            path = m_slot;
        }
        if (m_player)
            m_player->play(Vantrel::Text::ToUtf8(path));
    }
    if (m_player)
        m_player->threadEnds();
}

void RequestSound(const std::wstring& name) {
    SoundThread::instance().request(name);
}

void StartSoundThread() {
    SoundThread::instance().start();
}

void StopSoundThread() {
    SoundThread::instance().stop();
}
