#pragma once

// The per-frame hardware poll until the application window takes it over: reads every hardware axis
// through the hardware manager (axis 0 first, which drains the samples into the test engine) and
// stores each count as "ChannelCurrentCount" of the channel record of that index. A channel the
// catalogue lacks is passed over. GUI thread only.
void PollStandChannels();

// Whether this frame's readout has a cause: a message handled or samples queued since the last one. The
// main window sets it before each frame; where nothing sets it, every frame has one.
void SetStandReadoutDue(bool due);
bool StandReadoutDue();
