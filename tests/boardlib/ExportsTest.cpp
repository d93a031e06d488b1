/*
 * Checks the edges of the library that need no board: the byte-order helpers, the wrapper that
 * loads the USB library at run time, and the symbols the built shared library offers. The wrapper
 * has to cope with an absent library, so its failures must come back as results, and the test with
 * the real library skips itself where that is not installed.
 */
#include "FtdiUsbChip.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

using namespace Vantrel::Board;

// The offset is only a running count for the caller and does not move the write: it starts at 10
// although the buffer has 8 bytes. The target is the pointer passed in, hence bytes + 4 for the
// second field.
TEST(ByteOrderExports, FieldsAreBigEndianAndOffsetsAdvance) {
    std::uint8_t bytes[8] = {};
    std::int32_t offset = 10;
    VntAxis_IntToChar(bytes, 0x12345678, &offset);
    EXPECT_EQ(offset, 14);
    VntAxis_FloatToChar(bytes + 4, 1.5f, &offset);
    EXPECT_EQ(offset, 18);
    const std::uint8_t expected[8] = {0x12, 0x34, 0x56, 0x78, 0x3F, 0xC0, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    // The offset may be null. -2 is 0xFFFFFFFE, which shows the sign bits in the first byte.
    VntAxis_IntToChar(bytes, -2, nullptr);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[3], 0xFE);

    struct Row {
        std::uint8_t counter;
        std::uint8_t after;
    };
    // The counter is a single byte and wraps: 252 + 4 = 256 becomes 0, and 255 becomes 3.
    for (const Row row : {Row{0, 4}, Row{251, 255}, Row{252, 0}, Row{255, 3}}) {
        std::uint8_t counter = row.counter;
        EXPECT_FLOAT_EQ(VntAxis_BytesToFloat(expected + 4, &counter), 1.5f);
        EXPECT_EQ(counter, row.after) << "from " << static_cast<int>(row.counter);
    }
}

TEST(FtdiUsbChip, AMissingLibraryIsAnErrorResult) {
    FtdiUsbChip chip("libftdi1-not-here.so.9");
    UsbOperation missing = UsbOperation::kWrite;
    EXPECT_EQ(chip.bind(missing), UsbChip::BindResult::kLibraryMissing);
    EXPECT_FALSE(chip.isBound(UsbOperation::kOpen));
    // Starts at 7 to show that a failed listing resets the count to 0.
    std::uint32_t count = 7;
    EXPECT_NE(chip.createDeviceInfoList(count), kUsbOk);
    EXPECT_EQ(count, 0u);
    UsbHandle handle = kNoUsbHandle;
    EXPECT_NE(chip.open(0, handle), kUsbOk);
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    EXPECT_NE(chip.read(handle, &byte, 1, got), kUsbOk);
    EXPECT_NE(chip.getQueueStatus(handle, got), kUsbOk);
}

TEST(FtdiUsbChip, TheInstalledLibraryBindsEveryOperation) {
    FtdiUsbChip chip;
    UsbOperation missing = UsbOperation::kWrite;
    if (chip.bind(missing) == UsbChip::BindResult::kLibraryMissing)
        GTEST_SKIP() << "libftdi1 is not installed";
    for (int index = 0; index < kUsbOperationCount; ++index)
        EXPECT_TRUE(chip.isBound(static_cast<UsbOperation>(index)))
            << UsbOperationName(static_cast<UsbOperation>(index));
    // No board is attached here; listing must simply answer.
    std::uint32_t count = 0;
    chip.createDeviceInfoList(count);
    UsbHandle handle = kNoUsbHandle;
    // Device indexes start at 0, so the count itself is one past the last device and can't be
    // opened, whatever is plugged in.
    EXPECT_NE(chip.open(static_cast<int>(count), handle), kUsbOk);
}

TEST(SharedLibrary, ExportsOnlyTheCFunctions) {
    const char* root = std::getenv("VANTREL_TEST_BINARY_DIR");
    const std::string path = std::string(root ? root : ".") + "/lib/libvntaxis.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* name :
         {"VntAxis_Init", "VntAxis_Close", "VNTAxis_BoardPresent", "VntAxis_BoardPresent",
          "VNTAxis_SetThreadReadDelay", "VntAxis_GetVNTBoardType", "VntAxis_GetVNTBoardTypeShort",
          "VntAxis_GetSingleAxisBoardType", "VntAxis_GetError", "VNTAxis_GetCommState", "VntAxis_GetCounts",
          "VntAxis_GetPos", "VNTAxis_ResynchCommunciation", "Resynch2", "VntAxis_FlushWaitQueue",
          "VntAxis_IntToChar", "VntAxis_FloatToChar", "VntAxis_BytesToFloat"})
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    // The mangled name of an internal C++ method, which the library must not offer.
    EXPECT_EQ(::dlsym(library, "_ZN7Vantrel5Board9BoardLink8instanceEv"), nullptr) << "internals stay hidden";

    using IntToChar = void (*)(std::uint8_t*, std::int32_t, std::int32_t*);
    // The looked-up address carries no type, so this alias has to match the exported signature
    // exactly.
    auto* intToChar = reinterpret_cast<IntToChar>(::dlsym(library, "VntAxis_IntToChar"));
    ASSERT_NE(intToChar, nullptr);
    std::uint8_t bytes[4] = {};
    intToChar(bytes, 0x01020304, nullptr);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    ::dlclose(library);
}
