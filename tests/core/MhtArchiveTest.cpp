// Web-archive pages (".mht"): the page and its parts read apart and
// decoded, and files that are not such pages refused.

#include "core/CMhtArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Folded header, quoted-printable page with a soft break and an escaped
// character, a base64 picture known by address and one known by id.
const std::string kArchive =
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/related;\r\n"
    "\tboundary=\"=_b1\"; type=\"text/html\"\r\n"
    "\r\n"
    "preamble\r\n"
    "--=_b1\r\n"
    "Content-Type: text/html; charset=\"utf-8\"\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "<p class=3D\"x\">Lake =\r\n"
    "shore</p>\r\n"
    "--=_b1\r\n"
    "Content-Type: image/png\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Location: file:///Walk/images/a.png\r\n"
    "\r\n"
    "QUJD\r\n"
    "REVG\r\n"
    "--=_b1\r\n"
    "Content-Type: text/css\r\n"
    "Content-ID: <style1@quorix>\r\n"
    "\r\n"
    "p { color: red }\r\n"
    "--=_b1--\r\n";

TEST(MhtArchiveTest, ReadsThePageAndItsPartsDecoded)
{
    // The same archive with LF line ends reads the same.
    std::string lfArchive;
    for (char c : kArchive)
        if (c != '\r')
            lfArchive += c;
    for (const std::string& bytes : {kArchive, lfArchive}) {
        CMhtArchive archive;
        CString error;
        ASSERT_TRUE(archive.Parse(bytes, error)) << error.GetString();
        EXPECT_EQ(archive.GetHtml(), "<p class=\"x\">Lake shore</p>");
        ASSERT_EQ(archive.GetParts().size(), 3u);

        const CMhtArchive::Part* picture = archive.FindPart("file:///Walk/images/a.png");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->body, "ABCDEF");
        EXPECT_EQ(archive.FindPart("images/a.png"), picture); // a relative reference by file name
        const CMhtArchive::Part* style = archive.FindPart("cid:style1@quorix");
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->contentType, "text/css");
        EXPECT_EQ(archive.FindPart("cid:other"), nullptr);
        EXPECT_EQ(archive.FindPart("b.png"), nullptr);
    }
}

TEST(MhtArchiveTest, RefusesWhatIsNotAPageArchiveAndKeepsNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty file", "", "no HTML page"},
        {"no boundary", "Content-Type: multipart/related\r\n\r\n--x\r\n\r\n<p>", "no part boundary"},
        {"boundary never used", "Content-Type: multipart/related; boundary=q\r\n\r\n<p>hi</p>\r\n", "no parts"},
        {"pictures only",
         "Content-Type: multipart/related; boundary=q\r\n\r\n--q\r\nContent-Type: image/png\r\n\r\nxx\r\n--q--\r\n",
         "no HTML page"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "no HTML page"},
        {"damaged base64",
         "Content-Type: multipart/related; boundary=q\r\n\r\n--q\r\nContent-Type: text/html\r\n\r\n<p>\r\n"
         "--q\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nQU*D\r\n--q--\r\n",
         "base64 data of part 2 is damaged"},
    };
    for (const Case& c : cases) {
        CMhtArchive archive;
        CString error;
        ASSERT_TRUE(archive.Parse(kArchive, error));
        EXPECT_FALSE(archive.Parse(c.bytes, error)) << c.name;
        EXPECT_NE(error.Find(c.reason), -1) << c.name << ": " << error.GetString();
        EXPECT_TRUE(archive.GetParts().empty()) << c.name;
        EXPECT_EQ(archive.GetHtml(), "") << c.name;
    }
    // A plain HTML message without parts is a page of its own.
    CMhtArchive single;
    CString error;
    ASSERT_TRUE(single.Parse("Content-Type: text/html\r\n\r\n<b>one</b>", error));
    EXPECT_EQ(single.GetHtml(), "<b>one</b>");
}

} // namespace
