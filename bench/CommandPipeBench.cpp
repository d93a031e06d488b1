// Target: a transaction ends well within 50 ms (the main program's sender blocks its GUI thread for
// it), also while a thousand idle connections crowd the pipe. The peer is the least a server can do:
// read one message and close.
#include "BenchRuntimeFolder.h"
#include "CommandPipeServer.h"
#include "CommandQueue.h"
#include "CommandTransaction.h"
#include "DemoStageLog.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// Times a command's full round trip over a local message socket, from connecting to the server's
// close. The same sending loop runs against the real CommandPipeServer, with or without idle
// connections, and against a minimal server thread. In both cases the server listens before the
// first send, and its close is what counts as success.
class QuietLog : public DemoStageLog {
public:
    void write(std::string_view) override {}
};

void Transact(benchmark::State& state, const std::string& path, CommandQueue* queue) {
    const std::string command = CommandTransaction::Bytes(ControllerCommand::make(1023, 1));
    for (auto _ : state) {
        if (CommandTransaction::Send(path, command) != MessageSocketResult::kClosed) {
            state.SkipWithError("the transaction did not end with the server's close");
            return;
        }
        // Removes a command after each transaction, so the queue does not grow with the
        // iterations. The peer has no queue and passes null.
        if (queue)
            queue->takeOldest();
    }
}

void BM_StageTransaction(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    const std::string path = MessageSocket::pipePath(CommandPipeServer::kPipeName);
    CommandQueue queue;
    QuietLog log;
    CommandPipeServer server(queue, log);
    if (server.start(path) != MessageSocketResult::kOk) {
        state.SkipWithError("cannot serve the command pipe");
        return;
    }
    // Lives until the function returns, so the idle connections stay open through all timed
    // transactions.
    std::vector<MessageSocket> idle(static_cast<std::size_t>(state.range(0)));
    for (MessageSocket& connection : idle)
        connection.connect(path, 1000);
    Transact(state, path, &queue);
}
// Wall time, because the sender mostly waits for the server and its CPU time would hide that.
BENCHMARK(BM_StageTransaction)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerReadOneAndClose(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    const std::string path = MessageSocket::pipePath("BenchPeerPipe");
    MessageSocket listener;
    if (listener.listen(path) != MessageSocketResult::kOk) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (!stop.load()) {
            MessageSocket connection;
            // The bounded wait lets the loop look at stop again when nobody connects; otherwise
            // join could hang.
            if (listener.accept(connection, 100) != MessageSocketResult::kOk)
                continue;
            std::string message;
            // The connection goes out of scope after this one message, giving the close that
            // Transact waits for.
            connection.receive(message, 1000, CommandPipeServer::kMaxMessage);
        }
    });
    Transact(state, path, nullptr);
    stop = true;
    server.join();
}
BENCHMARK(BM_PeerReadOneAndClose)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
