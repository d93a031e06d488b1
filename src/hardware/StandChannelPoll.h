#pragma once

// The per-frame hardware poll until the application window takes it over: reads every hardware axis
// through the hardware manager (axis 0 first, which drains the samples into the test engine) and
// stores each count as "ChannelCurrentCount" of the channel record of that index. A channel the
// catalogue lacks is passed over. GUI thread only.
void PollStandChannels();
