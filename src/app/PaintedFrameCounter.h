#pragma once

#include <cstdint>

// Counts the frames the main window paints and works out the frames per second over each interval of
// more than 1000 ms of the millisecond clock. When the environment names a frame log (VANTREL_FRAME_LOG),
// every frame also appends one line with its tick to that file, so tests and tools can watch the
// program paint. GUI thread only.
class PaintedFrameCounter {
public:
    static constexpr const char* kFrameLogVariable = "VANTREL_FRAME_LOG";
    static constexpr std::uint32_t kIntervalMilliseconds = 1000;

    // Opens the frame log named by the environment, if any.
    PaintedFrameCounter();
    // Opens the frame log at the path (none when null or empty).
    explicit PaintedFrameCounter(const char* frameLogPath);
    ~PaintedFrameCounter();
    PaintedFrameCounter(const PaintedFrameCounter&) = delete;
    PaintedFrameCounter& operator=(const PaintedFrameCounter&) = delete;

    // One painted frame at the tick.
    void countPaintedFrame(std::uint32_t tick);

    // Of the last finished interval; 0 before the first one ends.
    double framesPerSecond() const { return m_framesPerSecond; }
    std::uint64_t totalFrames() const { return m_totalFrames; }

private:
    int m_frameLog = -1;
    bool m_started = false;
    std::uint32_t m_intervalStart = 0;
    std::uint32_t m_intervalFrames = 0;
    double m_framesPerSecond = 0;
    std::uint64_t m_totalFrames = 0;
};
