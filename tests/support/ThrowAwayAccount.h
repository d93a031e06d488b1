#pragma once

#include <string>

// A local system account with a password that lives as long as the object; making one needs root and
// the shadow tools (useradd, chpasswd), so a test asks `made` and skips without them.
class ThrowAwayAccount {
public:
    ThrowAwayAccount(const std::string& name, const std::string& password);
    ~ThrowAwayAccount();
    ThrowAwayAccount(const ThrowAwayAccount&) = delete;
    ThrowAwayAccount& operator=(const ThrowAwayAccount&) = delete;

    bool made() const { return m_made; }
    const std::string& name() const { return m_name; }

    // Whether this process may make one at all.
    static bool canMake();

private:
    std::string m_name;
    bool m_added = false;
    bool m_made = false;
};
