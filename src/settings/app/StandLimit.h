#pragma once

#include "BaseException.h"

#include <optional>
#include <string>

// A limit of the stand that the controller is given (the largest load, the largest velocity): the
// number in one field of the first record of its stand-settings catalogue. The text is read as every
// typed number is (the first comma is the decimal point). So that a typing slip never reaches the
// controller as a limit of 0, a text that reads as no number, as 0 or less, or as no finite number is
// refused: the answer is empty and the main log says why.
class StandLimit {
public:
    // The limit in field `key` of the first record of the catalogue. A catalogue without records throws
    // BaseException "operator->() NULL PTR" naming `recordClass`; a record without the field throws the
    // same naming the field class.
    template <class Catalogue>
    static std::optional<double> ofFirstRecord(Catalogue& catalogue, const wchar_t* key,
                                               const char* recordClass) {
        if (catalogue.size() == 0)
            throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, recordClass);
        return fromText(key, catalogue.at(0)->fieldText(key));
    }

    // The limit that `text` gives, or nothing (logged, naming `key`).
    static std::optional<double> fromText(const std::wstring& key, const std::wstring& text);
};
