#include "core/CUuid.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace archivebytes;

namespace {

TEST(Uuid, NilUntilCreatedThenRandomAndRfcText)
{
    CUuid id;
    EXPECT_TRUE(id.IsNil());
    EXPECT_EQ(id.GetText(), "00000000-0000-0000-0000-000000000000");

    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        CUuid created;
        ASSERT_EQ(created.Create(), 1);
        EXPECT_EQ(created.GetStatus(), 0);
        const std::string text = created.GetText().GetStdString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4') << "version 4 (random) " << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << "RFC 4122 variant " << text;
        for (std::size_t at : {8u, 13u, 18u, 23u})
            EXPECT_EQ(text[at], '-');
        EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos) << "lowercase";
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(Uuid, TextReadsTheNumbersWhileTheArchiveStoresThemLittleEndian)
{
    UUID value;
    value.Data1 = 0x12345678;
    value.Data2 = 0x9ABC;
    value.Data3 = 0xDEF0;
    const BYTE tail[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    std::memcpy(value.Data4, tail, 8);
    CUuid id;
    id.SetUuid(value);
    EXPECT_EQ(id.GetText(), "12345678-9abc-def0-1122-334455667788");

    const std::vector<BYTE> expected = {1,    0,    0,    0,    0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A,
                                        0xF0, 0xDE, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(Store([&](CArchive& ar) { id.Serialize(ar); }), expected);

    CUuid loaded;
    auto withOtherVersion = expected;
    withOtherVersion[0] = 7; // the loader ignores the version
    Load(withOtherVersion, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.GetUuid() == value);
}

} // namespace
