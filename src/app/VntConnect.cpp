/*
 * Runs a local command server and answers its text commands. A line arrives as UTF-8, goes through
 * the callback given to SetupIpcServer and, with VntConnectCallback, on to
 * HandleVntConnectCommand, whose reply travels back the same way. "tell" and "listen" meet in the
 * mailbox: one posts a message, the other waits for it. The peer name and the server each have
 * their own lock.
 */
#include "VntConnect.h"

#include "CommandLineServer.h"
#include "RuntimeFolder.h"
#include "SharedMemoryLog.h"
#include "VntConnectMailbox.h"
#include "ZendiTextConversion.h"

#include <memory>
#include <mutex>
#include <stdexcept>

using Vantrel::Platform::CommandLineServer;
using Vantrel::Platform::MessageSocketResult;

namespace {

constexpr const wchar_t* kDevice = L"This is the J5.";

std::mutex gPeerLock;
std::wstring gPeerName;

std::mutex gServerLock;
std::unique_ptr<CommandLineServer> gServer;

// Matches a case-sensitive prefix, not a whole word; "disconnect" does not match "connect",
// because only position 0 counts.
bool BeginsWith(const std::wstring& text, const wchar_t* word) {
    return text.rfind(word, 0) == 0;
}

// The text after the word and one separator character.
std::wstring ArgumentAfter(const std::wstring& text, const wchar_t* word) {
    // For "connect J5" the start is 7 + 1 = 8, which gives "J5"; a bare "connect" gives an empty
    // text. The separator itself is not checked.
    const std::size_t start = std::wstring(word).size() + 1;
    return text.size() > start ? text.substr(start) : std::wstring();
}

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

} // namespace

extern "C" const wchar_t* VntConnectCallback(const wchar_t* command) {
    // Keeps the returned pointer valid after the return, until the same thread calls again; other
    // threads have their own reply.
    thread_local std::wstring reply;
    reply = HandleVntConnectCommand(command ? std::wstring(command) : std::wstring());
    return reply.c_str();
}

std::wstring HandleVntConnectCommand(const std::wstring& command) {
    SharedMemoryLog& log = SharedMemoryLog::instance();
    log.write(L" \n");
    log.write(L"VntConnect received something\n");
    log.write(L"VntConnect: command " + Quoted(command) + L"\n");
    if (BeginsWith(command, L"connect")) {
        const std::lock_guard<std::mutex> hold(gPeerLock);
        gPeerName = ArgumentAfter(command, L"connect");
        log.write(L"VntConnect: CONNECTED to " + Quoted(gPeerName) + L"\n");
        return L"Ok";
    }
    if (BeginsWith(command, L"disconnect")) {
        log.write(L"VntConnect: DISCONNECTED from " + Quoted(VntConnectPeerName()) + L"\n");
        return L"Ok";
    }
    if (BeginsWith(command, L"ping"))
        return kDevice;
    if (BeginsWith(command, L"listen")) {
        log.write(L"VntConnect: LISTEN '" + ArgumentAfter(command, L"listen") + L"'\n");
        // No lock of this code is held during the wait, so a "tell" on another thread can still be
        // handled and end it.
        std::wstring message;
        // A client that went away no longer needs the message.
        VntConnectMailbox::instance().waitForMessageUnless(message, CommandLineServer::callerHasHungUp);
        return message;
    }
    if (BeginsWith(command, L"tell")) {
        const std::wstring argument = ArgumentAfter(command, L"tell");
        log.write(L"VntConnect: TELL '" + argument + L"'\n");
        VntConnectMailbox::instance().post(argument);
        return L"Ok";
    }
    log.write(L"VntConnect: ERROR: unknown command " + Quoted(command) + L"\n");
    return L"error";
}

std::wstring VntConnectPeerName() {
    const std::lock_guard<std::mutex> hold(gPeerLock);
    return gPeerName;
}

std::string CommandServerPath() {
    return Vantrel::Platform::RuntimeSubfolder("ipc") + "/VntConnect";
}

void SetupIpcServer(VntConnectCallbackFunction callback) {
    // The old server goes first because the new one starts on the same path. The new one is stored
    // only once started; a failed start throws, destroys it and leaves no server.
    StopIpcServer();
    auto server = std::make_unique<CommandLineServer>([callback](const std::string& line) {
        return Vantrel::Text::ToUtf8(callback(Vantrel::Text::FromUtf8(line).c_str()));
    });
    const MessageSocketResult started = server->start(CommandServerPath());
    if (started != MessageSocketResult::kOk)
        throw std::runtime_error(std::string("command server: ") + Vantrel::Platform::MessageSocketResultText(started));
    const std::lock_guard<std::mutex> hold(gServerLock);
    gServer = std::move(server);
}

void StopIpcServer() {
    std::unique_ptr<CommandLineServer> server;
    {
        const std::lock_guard<std::mutex> hold(gServerLock);
        // Moved out under the lock but destroyed after its release, so the server's shut-down
        // never runs with the lock held. With no server stored this does nothing, so repeated
        // calls are fine.
        server = std::move(gServer);
    }
    server.reset();
}
