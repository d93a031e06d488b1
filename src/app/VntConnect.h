#pragma once

#include <string>

// The inter-process command server: another program on this computer, running as the same user,
// connects to the stream socket at CommandServerPath, sends one command a line and reads one reply a
// line ("connect NAME", "disconnect", "ping", "listen", "tell TEXT"). The callback runs on the server's
// client threads and touches only the peer name, its reply text, the debug log and the mailbox; never
// the product, the queue or the windows.

using VntConnectCallbackFunction = const wchar_t* (*)(const wchar_t* command);

// The command to its reply through HandleVntConnectCommand. The reply lives in a text of the calling
// thread and stays valid until that thread's next call (each client has its own thread).
extern "C" const wchar_t* VntConnectCallback(const wchar_t* command);
// Writes the three common debug-log lines, then runs the first command word that begins the text.
// "listen" waits for the next mailbox post, and gives up (answering "") when its client hangs up.
std::wstring HandleVntConnectCommand(const std::wstring& command);
// The name the last "connect" gave; empty at first.
std::wstring VntConnectPeerName();

// "<runtime folder>/ipc/VntConnect".
std::string CommandServerPath();
// Starts the process's command server with the callback, replacing one that runs. Throws
// std::runtime_error when it cannot listen (another program serves the path, an unsafe folder).
void SetupIpcServer(VntConnectCallbackFunction callback);
// Stops the server and joins its threads (the program's end, and tests).
void StopIpcServer();
