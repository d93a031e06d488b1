#pragma once

#include "AutoResetEvent.h"
#include "SoundPlayer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The thread that plays sound files on request. A request puts its path in the one sound slot and sets
// the event; the thread wakes, takes the name the slot holds then and plays it to its end. Requests made
// while a sound plays collapse into one playing of the latest name.
class SoundThread {
public:
    // The slot holds 256 UTF-16 units: a path of up to 255 and its terminator.
    static constexpr std::size_t kSlotUnits = 256;

    explicit SoundThread(std::unique_ptr<SoundPlayer> player);
    ~SoundThread();
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    // The process-wide thread, playing through SDL.
    static SoundThread& instance();

    // Plays "sounds/" + name (relative to the current folder). A path longer than the slot is refused
    // whole rather than cut to another file's name; false then.
    bool request(const std::wstring& name);
    void start();
    // Sets the stop flag and wakes the thread, which then ends without playing.
    void stop();
    // Stops and waits for the thread to end (after the sound it plays, if any).
    void join();
    bool isRunning() const { return m_thread.joinable(); }

private:
    void run();

    std::unique_ptr<SoundPlayer> m_player;
    std::mutex m_slotLock;
    std::wstring m_slot;
    AutoResetEvent m_event;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The shell's calls on the process-wide sound thread.
void RequestSound(const std::wstring& name);
void StartSoundThread();
// Set when the main window is destroyed.
void StopSoundThread();
