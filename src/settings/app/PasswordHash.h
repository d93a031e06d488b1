#pragma once

#include <optional>
#include <string>

// Salted Argon2id password hashes in libsodium's text form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash").
// Typed texts are hashed as UTF-8. Copies of a typed text made here are wiped before they are freed.
class PasswordHash {
public:
    // The prefix that tells a stored hash from a clear password.
    static constexpr const wchar_t* kPrefix = L"$argon2id$";

    // A fresh hash of the text (new salt each time); nothing when hashing fails (out of memory).
    static std::optional<std::wstring> hash(const std::wstring& text);
    // Whether the text is the one the hash was made from; false for anything that is not a hash.
    static bool verify(const std::wstring& storedHash, const std::wstring& text);
    static bool isHash(const std::wstring& stored);
    // A hash of a random secret that is forgotten at once: it locks an account, for no text verifies
    // against it. Nothing when hashing fails.
    static std::optional<std::wstring> lockingHash();

    // The work and memory limits of new hashes: the interactive limits, or libsodium's minimum where a
    // test makes many hashes. Verifying reads the limits from the hash itself.
    enum class Strength { kInteractive, kMinimum };
    static void setStrength(Strength strength);
    static Strength strength();
};
