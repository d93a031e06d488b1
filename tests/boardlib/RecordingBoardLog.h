/*
 * Collects everything written to it into one string, under a mutex, so that threads of the link
 * can log while a test looks. The searches run on a copy taken by text(), so a writer waits for
 * the copying and not for the search.
 */
#pragma once

#include "BoardLog.h"

#include <mutex>
#include <string>

// Keeps everything the board library logs, for tests to look at.
class RecordingBoardLog : public Vantrel::Board::BoardLog {
public:
    void write(std::string_view text) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_text += text;
    }
    std::string text() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_text;
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    // Counts occurrences that do not overlap: "aa" is found once in "aaa". `part` must not be
    // empty, since the search moves on by its length.
    int count(const std::string& part) const {
        const std::string all = text();
        int found = 0;
        for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
            ++found;
        return found;
    }
    // True when `first` occurs and `second` occurs after it.
    bool inOrder(const std::string& first, const std::string& second) const {
        const std::string all = text();
        const std::size_t at = all.find(first);
        return at != std::string::npos && all.find(second, at + first.size()) != std::string::npos;
    }
    void clear() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_text.clear();
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_lock;
    std::string m_text;
};
