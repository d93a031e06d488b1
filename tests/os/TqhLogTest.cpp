#include "TqhLog.h"
#include "IniSettings.h"
#include "MessageSocket.h"
#include "PositionSender.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <vector>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

constexpr int kSocketPatienceMs = 5000;

// Stands in for the outside program that listens on the trace pipe: one connection per line, each
// answered with a 4-byte reply.
class TraceListener : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        ASSERT_EQ(m_server.listen(MessageSocket::pipePath(TqhLog::kPipeName)), MessageSocketResult::kOk);
    }

    // The next line as it came over the pipe (UTF-16LE with a terminating zero), or "" on time-out.
    std::string nextMessage() {
        MessageSocket connection;
        if (m_server.accept(connection, kSocketPatienceMs) != MessageSocketResult::kOk)
            return {};
        std::string message;
        if (connection.receive(message, kSocketPatienceMs) != MessageSocketResult::kOk)
            return {};
        connection.send(std::string("OK\0\0", 4), kSocketPatienceMs);
        return message;
    }

    static std::string Line(const std::wstring& text) {
        return Vantrel::Text::ToUtf16LeBytes(text) + std::string(2, '\0');
    }

    MessageSocket m_server;
};

} // namespace

TEST_F(TraceListener, LineEndSendsThePendingTextAsOneMessage) {
    TqhLog log;
    log.append(L"x=").appendNumber(1.5);
    log.append(L"\n");
    EXPECT_EQ(nextMessage(), Line(L"x=1.500000"));
}

TEST_F(TraceListener, LinesGoOutInOrderAndTheRestWaitsForItsLineEnd) {
    TqhLog log;
    log.append(L"first\nsecond \u00fc\nthi");
    log.append(L"rd\n");
    EXPECT_EQ(nextMessage(), Line(L"first"));
    EXPECT_EQ(nextMessage(), Line(L"second \u00fc"));
    EXPECT_EQ(nextMessage(), Line(L"third"));
}

TEST_F(TraceListener, OverlongLineKeepsItsFirstUnits) {
    TqhLog log;
    log.append(std::wstring(TqhLog::kLineCapacity - 1, L'a') + L"\U0001F600b\nnext\n");
    EXPECT_EQ(nextMessage(), Line(std::wstring(TqhLog::kLineCapacity - 1, L'a') + L"b"));
    EXPECT_EQ(nextMessage(), Line(L"next"));
}

TEST_F(TraceListener, PositionsGoOutWhenTheIniSwitchIsOn) {
    WriteIniString(IniFileName, L"Communication", L"SendPositions", L"1");
    PositionSender sender;
    sender.sendPositions(12.5, -3.25);
    EXPECT_EQ(nextMessage(), Line(L"x=12.500000"));
    EXPECT_EQ(nextMessage(), Line(L"y=-3.250000"));

    // The switch is read once: turning it off later changes nothing for this sender.
    WriteIniString(IniFileName, L"Communication", L"SendPositions", L"0");
    sender.sendPositions(1.0, 2.0);
    EXPECT_EQ(nextMessage(), Line(L"x=1.000000"));
    EXPECT_EQ(nextMessage(), Line(L"y=2.000000"));
}

TEST_F(TraceListener, WithoutAListenerAppendsNeitherWaitNorFail) {
    m_server.close();
    TqhLog log;
    for (int line = 0; line < 1000; ++line)
        log.append(L"lost\n");
    SUCCEED();
}
