/*
 * Checks the bounded reader and the little-endian helpers on small fixed arrays.
 */
#include "base/bytes.h"

#include <gtest/gtest.h>

#include <array>

using namespace rpt;

TEST(ByteReader, RefusesReadsPastTheEndAndKeepsPosition) {
    std::array<u8, 6> data{1, 0, 2, 0, 0, 0};
    ByteReader r(data);
    i16 a = 0;
    i32 b = 0;
    ASSERT_TRUE(r.read(a));
    EXPECT_EQ(a, 1);
    // Four bytes are left, so five are refused; the next read gets its 2 only if the position
    // stayed put.
    EXPECT_FALSE(r.read(&b, 5));
    EXPECT_EQ(r.position(), 2u);
    ASSERT_TRUE(r.read(b));
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(r.skip(1));
    EXPECT_TRUE(r.take(1).empty());
    EXPECT_FALSE(r.seek(7));
    EXPECT_TRUE(r.seek(6));
}

TEST(LittleEndian, StoresLowByteFirst) {
    u8 buf[4];
    storeLE<i32>(buf, 0x01020304);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[3], 1);
    EXPECT_EQ(loadLE<i16>(buf + 2), 0x0102);
}
