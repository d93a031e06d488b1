#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The program's file cipher: XTEA (32 cycles, delta 0x9E3779B9) over independent 8-byte blocks counted
// from the first byte of the file, no chaining. Both halves of a block and the four key words are
// little-endian. A tail shorter than a block is left as it is.

using XteaKey = std::array<std::uint32_t, 4>;

// The key text that the INI setting [Security] FileKey holds unless it is set; files written by earlier
// versions of the program can only be read with it.
extern const char kBuiltInFileKeyText[];

// The key words from the first 16 bytes of a key text (UTF-8); a shorter text is padded with zero bytes.
XteaKey XteaKeyFromText(const std::string& keyText);

// The key of [Security] FileKey in the INI file, defaulting to the built-in text.
XteaKey FileCipherKey();

// Encipher or decipher in place the count / 8 whole blocks at the start of the data.
void XteaEncipherBlocks(unsigned char* data, std::size_t count, const XteaKey& key);
void XteaDecipherBlocks(unsigned char* data, std::size_t count, const XteaKey& key);

// The same under the configured file key.
void XteaEncipherBlock(unsigned char* data, std::size_t count);
void XteaDecipherBlock(unsigned char* data, std::size_t count);
