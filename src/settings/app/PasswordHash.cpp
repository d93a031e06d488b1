/*
 * Makes and checks Argon2id password hashes with libsodium. Both directions convert the typed text
 * to UTF-8 in a SecretBytes, so the same text gives the same bytes when hashing and when
 * verifying. Each path that calls libsodium goes through SodiumReady first. The strength is shared
 * by the whole process and affects new hashes only.
 */
#include "PasswordHash.h"

#include "ZendiTextConversion.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<PasswordHash::Strength> gStrength{PasswordHash::Strength::kInteractive};

bool SodiumReady() {
    // The static runs sodium_init once, also when threads meet here. It returns 0 on success, 1
    // when already initialised and -1 on failure, hence the test for at least 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A UTF-8 copy of a secret that wipes itself.
class SecretBytes {
public:
    explicit SecretBytes(const std::wstring& text) : m_bytes(Vantrel::Text::ToUtf8(text)) {}
    // sodium_memzero is used because a plain fill just before the memory is freed may be optimised
    // away.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    // Copying is forbidden so that no second buffer of the secret comes into being.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.data(); }
    unsigned long long size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

} // namespace

std::optional<std::wstring> PasswordHash::hash(const std::wstring& text) {
    if (!SodiumReady())
        return std::nullopt;
    const bool minimum = strength() == Strength::kMinimum;
    const unsigned long long opsLimit =
        minimum ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const std::size_t memLimit =
        minimum ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    const SecretBytes secret(text);
    // libsodium writes a zero-terminated text that fits this size; salt and limits are part of it,
    // so nothing else need be stored.
    char out[crypto_pwhash_argon2id_STRBYTES] = {};
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), opsLimit, memLimit) != 0)
        return std::nullopt;
    return Vantrel::Text::FromUtf8(out);
}

std::optional<std::wstring> PasswordHash::lockingHash() {
    if (!SodiumReady())
        return std::nullopt;
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    // As hex text, so the secret passes the UTF-8 conversion unchanged.
    char hex[2 * sizeof secret + 1];
    // 32 bytes become 64 hex digits and a terminating zero, which is why the buffer has 65 places;
    // the text below leaves the zero out.
    sodium_bin2hex(hex, sizeof hex, secret, sizeof secret);
    sodium_memzero(secret, sizeof secret);
    std::wstring text(hex, hex + 2 * sizeof secret);
    sodium_memzero(hex, sizeof hex);
    std::optional<std::wstring> locking = hash(text);
    std::fill(text.begin(), text.end(), L'\0');
    return locking;
}

bool PasswordHash::verify(const std::wstring& storedHash, const std::wstring& text) {
    // Clear text left in the place of a hash is refused here, so it can never match by being equal
    // to the typed text.
    if (!isHash(storedHash))
        return false;
    const std::string stored = Vantrel::Text::ToUtf8(storedHash);
    const SecretBytes secret(text);
    return crypto_pwhash_argon2id_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}

bool PasswordHash::isHash(const std::wstring& stored) {
    if (!stored.starts_with(kPrefix) || !SodiumReady())
        return false;
    const std::string text = Vantrel::Text::ToUtf8(stored);
    // The size constant counts the terminating zero, so a text of exactly that length is already
    // too long.
    if (text.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    // -1 means the text is not a well-formed hash; 0 and 1 say whether its limits are the current ones.
    return crypto_pwhash_argon2id_str_needs_rehash(text.c_str(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != -1;
}

void PasswordHash::setStrength(Strength strength) {
    gStrength.store(strength);
}

PasswordHash::Strength PasswordHash::strength() {
    return gStrength.load();
}
