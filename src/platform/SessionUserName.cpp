/*
 * Looks up the effective user's entry in the password database; the name is copied out before the
 * buffer that holds it goes away.
 */
#include "SessionUserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

std::string SessionUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name;
}
