// A library opened at first use: its functions are found once it opens, and
// a library or function that is not there gives nullptr and says which and
// why, without failing anything else.

#include "platform/win/CSharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The compression library, which the program links anyway.
constexpr char kPresentLibrary[] = "libz.so.1";

TEST(SharedLibraryTest, AFunctionOfALibraryThatOpensIsFound)
{
    CSharedLibrary library(kPresentLibrary);
    using VersionFunction = const char*();
    VersionFunction* version = library.Find<VersionFunction>("zlibVersion");
    ASSERT_NE(version, nullptr) << library.GetError();
    EXPECT_FALSE(std::string(version()).empty());
    EXPECT_TRUE(library.GetError().empty());
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNamedWithTheReason)
{
    const struct {
        const char* name;
        const char* library;
        const char* function;
        std::string said;
    } cases[] = {
        {"missing library", "libquorix-absent.so.0", "anything",
         "The library 'libquorix-absent.so.0' could not be loaded: libquorix-absent.so.0: cannot open shared "
         "object file"},
        {"missing function", kPresentLibrary, "quorixAbsentFunction",
         std::string("The library '") + kPresentLibrary + "' has no function 'quorixAbsentFunction'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSharedLibrary library(c.library);
        EXPECT_EQ(library.Symbol(c.function), nullptr);
        EXPECT_NE(library.GetError().find(c.said), std::string::npos) << library.GetError();
        // Asked again, the library is not looked for again and says the same.
        EXPECT_EQ(library.Symbol(c.function), nullptr);
        EXPECT_NE(library.GetError().find(c.said), std::string::npos) << library.GetError();
    }
}

} // namespace
