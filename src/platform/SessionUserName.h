#pragma once

#include <string>

// The account name of the user the program runs as (the effective user), in UTF-8; empty when the
// system does not know it.
std::string SessionUserName();
