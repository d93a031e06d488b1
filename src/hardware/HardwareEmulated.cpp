/*
 * Puts the emulated stand on the pipe queue, then requests the stream server.
 */
#include "HardwareEmulated.h"

#include "StreamPipeServer.h"

HardwareEmulated::HardwareEmulated() : StreamedHardware(SampleQueue::pipeQueue()) {
    StreamPipeServer::startOnce();
}
