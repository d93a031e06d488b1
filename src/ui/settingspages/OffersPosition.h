#pragma once

#include "BaseException.h"

#include <cstdint>
#include <string>

// Whether the list offers a record at the page position: inside its shown count and not mapped past its
// records (a list that maps positions answers such a one with "at() INDEX OUT OF RANGE"). Any other
// failure passes on.
template <class L> bool OffersPosition(L& list, std::int32_t position) {
    if (position < 0 || position >= list.shownCount())
        return false;
    try {
        static_cast<void>(list.shownRecord(position));
        return true;
    } catch (const BaseException& error) {
        if (std::string(error.message()) != "at() INDEX OUT OF RANGE")
            throw;
        return false;
    }
}
