// What the print-service client answers when the service is missing or refuses: no service is a
// machine without printers, a refusal is a failure the printer list can tell apart.

#include "CupsPrinterSpooler.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// A loopback service that answers every request with one HTTP status line and closes.
class RefusingService {
public:
    // The constructor binds, listens and starts the answering thread, so a client may connect once
    // it returns. On a failed setup it returns early with the port still 0, which the test asserts
    // against, and no thread is started.
    explicit RefusingService(std::string status) : m_status(std::move(status)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 8) != 0)
            return;
        // The bind asked for port 0, which lets the kernel choose a free one; the chosen number
        // has to be read back from the socket.
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RefusingService() {
        // The flag is set before the shutdown, so the thread finds it set when its blocked accept
        // fails or its loop comes round. The join comes before the close so that the descriptor is
        // not closed under a running accept.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    void serve() {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            const std::string reply = "HTTP/1.1 " + m_status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string m_status;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A port with nobody listening: bound, then closed.
int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The address was filled in before the close, so the number is still at hand when the socket
    // is gone.
    return ntohs(address.sin_port);
}

class CupsServer {
public:
    // Points the CUPS client at a loopback port for as long as the object lives; the destructor's
    // null brings back the default server.
    explicit CupsServer(int port) {
        const std::string server = "127.0.0.1:" + std::to_string(port);
        cupsSetServer(server.c_str());
    }
    ~CupsServer() { cupsSetServer(nullptr); }
};

TEST(CupsPrinterSpooler, NoServiceIsNoPrinterAndARefusalIsAFailure) {
    CupsPrinterSpooler spooler;
    // The stale entry shows that listPrinters empties the list itself, on success and on failure
    // alike.
    std::vector<std::wstring> names{L"stale"};
    {
        // The inner scope ends before the second CupsServer is made; otherwise this one's
        // destructor would undo the later setting.
        const CupsServer none(FreePort());
        EXPECT_TRUE(spooler.listPrinters(names));
        EXPECT_TRUE(names.empty());
    }
    const RefusingService refusing("403 Forbidden");
    ASSERT_NE(refusing.port(), 0);
    const CupsServer server(refusing.port());
    names = {L"stale"};
    EXPECT_FALSE(spooler.listPrinters(names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(spooler.printerNames().empty());
}

} // namespace
