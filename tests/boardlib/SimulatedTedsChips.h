#pragma once

#include "BoardSimulator.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// The identification chips on channels 0-2 behind the board simulator: select (90), present (75) and
// page reads and writes (70) answered from page images, which writes change. Every other request is
// answered with its own payload.
class SimulatedTedsChips {
public:
    using Page = std::array<std::uint8_t, 32>;

    // A chip on the channel, all pages zero until set.
    void fit(std::uint8_t channel) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_pages[channel];
    }
    void setPage(std::uint8_t channel, std::uint8_t page, const Page& bytes) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_pages[channel][page] = bytes;
    }
    Page page(std::uint8_t channel, std::uint8_t page) {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_pages[channel][page];
    }

    BoardSimulator::Responder responder() {
        return [this](std::uint8_t type,
                      const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            const std::lock_guard<std::mutex> hold(m_lock);
            if (type == 90 && payload.size() == 1) {
                m_selected = payload[0];
                return payload;
            }
            if (type == 75)
                return std::vector<std::uint8_t>{m_pages.count(m_selected) ? std::uint8_t{1} : std::uint8_t{0}};
            if (type == 70 && payload.size() == 1) {
                std::vector<std::uint8_t> reply{1};
                const Page bytes = m_pages[m_selected][payload[0]];
                reply.insert(reply.end(), bytes.begin(), bytes.end());
                return reply;
            }
            if (type == 70 && payload.size() == 33) {
                Page bytes{};
                std::copy(payload.begin() + 1, payload.end(), bytes.begin());
                m_pages[m_selected][payload[0]] = bytes;
                return std::vector<std::uint8_t>{payload[0]};
            }
            return payload;
        };
    }

private:
    std::mutex m_lock;
    std::uint8_t m_selected = 0;
    std::map<std::uint8_t, std::map<std::uint8_t, Page>> m_pages;
};
