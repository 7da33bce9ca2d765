#include "settings/CCustViewProfile.h"
#include "settings/CMyPalette.h"

#include "SettingsTestHome.h"

#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Riff(const std::vector<std::pair<std::string, std::string>>& chunks, const char* form = "PAL ")
{
    std::string body = form;
    for (const auto& [id, data] : chunks) {
        body += id;
        auto size = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            body += static_cast<char>(size >> (8 * i));
        body += data;
        if (data.size() % 2 != 0)
            body += '\0';
    }
    std::string file = "RIFF";
    auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        file += static_cast<char>(size >> (8 * i));
    return file + body;
}

// Version 0x0300, two entries.
const std::string kTwoEntries = std::string("\x00\x03\x02\x00", 4) + std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);

class CustViewProfileTest : public ::testing::Test {
protected:
    std::string Ini() const { return MakeExeNamedPath("INI").GetString(); }
    std::string CdIni() const { return MakeExeNamedPath("CDINI").GetString(); }
    void Put(const std::string& file, const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString(section, key, value, file.c_str()));
    }

    CSettingsTestHome home;
};

TEST_F(CustViewProfileTest, PaletteFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"plain", Riff({{"data", kTwoEntries}}), true},
        {"data after an odd-sized chunk", Riff({{"note", "abc"}, {"data", kTwoEntries}}), true},
        {"another form", Riff({{"data", kTwoEntries}}, "WAVE"), false},
        {"no data chunk", Riff({{"note", "abcd"}}), false},
        {"count beyond the chunk", Riff({{"data", std::string("\x00\x03\x05\x00", 4) + "\x10\x20\x30\x00"}}), false},
        {"cut short", Riff({{"data", kTwoEntries}}).substr(0, 30), false},
        {"wrong version", Riff({{"data", std::string("\x00\x02\x01\x00\x01\x02\x03\x00", 8)}}), false},
    };
    for (const Case& c : cases) {
        std::string path = home.Path("test.pal");
        CCoreTempDir::WriteFile(path, c.bytes);
        home.shell.boxes.clear();
        CMyPalette palette;
        EXPECT_EQ(palette.LoadFile(path.c_str()) != FALSE, c.ok) << c.what;
        if (c.ok) {
            ASSERT_EQ(palette.GetEntryCount(), 2) << c.what;
            EXPECT_EQ(palette.GetEntries()[1], (PALETTEENTRY{0x40, 0x50, 0x60, 0})) << c.what;
            EXPECT_TRUE(home.shell.boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(home.shell.boxes.size(), 1u) << c.what;
            EXPECT_EQ(home.shell.boxes[0], "Unable to load palette.") << c.what;
        }
    }
    CMyPalette missing;
    home.shell.boxes.clear();
    EXPECT_FALSE(missing.LoadFile(home.Path("none.pal").c_str()));
    EXPECT_EQ(home.shell.boxes, std::vector<std::string>{"Unable to open palette."});
}

TEST_F(CustViewProfileTest, PaletteSaveWritesTheFileLayout)
{
    CMyPalette palette;
    ASSERT_TRUE(palette.CreatePalette({{0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}}));
    std::string path = home.Path("saved.pal");
    ASSERT_TRUE(palette.SaveFile(path.c_str()));
    EXPECT_EQ(CCoreTempDir::ReadFile(path), Riff({{"data", kTwoEntries}}));

    // An entry naming a system-palette slot has no colour to save here.
    CMyPalette identity;
    ASSERT_TRUE(identity.CreatePalette({{3, 0, 0, PC_EXPLICIT}}));
    home.shell.boxes.clear();
    EXPECT_FALSE(identity.SaveFile(path.c_str()));
    EXPECT_EQ(home.shell.boxes, std::vector<std::string>{"Unable to save palette"});
}

TEST_F(CustViewProfileTest, FontValues)
{
    struct Case {
        const char* stored;
        bool ok;
        const char* face;
        int size;
        COLORREF color;
        int bold;
    };
    // The font starts as "Old" 50, colour 0x010203, not bold.
    const Case cases[] = {
        {"\"Tahoma\" 120 1 0 0 0", true, "Tahoma", 120, 0x010203, 1},
        {"\"Tahoma\" 120 0 0 0 0 255 256 -1", true, "Tahoma", 120, RGB(255, 0, 255), 0},
        {"\"Tahoma\" 70000 0 0 0 0", true, "Tahoma", 70000 - 65536, 0x010203, 0},
        {"\"Tahoma\" 120 1 0 0 0 1 2", false, "Old", 50, 0x010203, 0},
        {"\"\" 120 1 0 0 0", false, "Old", 50, 0x010203, 0},
        {"Tahoma 120 1 0 0 0", false, "Old", 50, 0x010203, 0},
    };
    for (const Case& c : cases) {
        Put(Ini(), "Form", "F", c.stored);
        CFontStruct font;
        font.Set("Old", 50, 0x010203, 0, 0, 0, 0);
        EXPECT_EQ(CProfile::GetFont(Ini().c_str(), "Form", "F", font) != FALSE, c.ok) << c.stored;
        EXPECT_EQ(font.m_strFaceName, c.face) << c.stored;
        EXPECT_EQ(font.m_nSize, c.size) << c.stored;
        EXPECT_EQ(font.m_crColor, c.color) << c.stored;
        EXPECT_EQ(font.m_bBold, c.bold) << c.stored;
    }
    CFontStruct font;
    font.Set("Lucida \"Sans\"", 90, 0, 0, 0, 0, 0);
    EXPECT_FALSE(CProfile::WriteFont(Ini().c_str(), "Form", "F", font));
}

TEST_F(CustViewProfileTest, DrawingDefaultsFromTheCdiniFile)
{
    Put(CdIni(), "Default AD Template", "Grid", "10 20");
    Put(CdIni(), "Default AD Template", "Pen", "1 3 255 7");
    Put(CdIni(), "Default AD Template", "Brush", "1 2");
    Put(CdIni(), "Default AD Template", "Background", "65535 0 9");
    CDrawProfile draw;
    draw.Load();
    EXPECT_EQ(draw.m_nGridWidth, 10);
    EXPECT_EQ(draw.m_nGridHeight, 20);
    EXPECT_EQ(draw.m_bSnapToGrid, 20);
    EXPECT_EQ(draw.m_bGridShown, 20);
    EXPECT_EQ(draw.m_dwPenStyle, 1u);
    EXPECT_EQ(draw.m_ptPenWidth, CPoint(3, 0));
    EXPECT_EQ(draw.m_crPen, 255u);
    EXPECT_EQ(draw.m_dwBrushStyle, 0u);
    EXPECT_EQ(draw.m_crBrush, 0x00FF80u);
    EXPECT_EQ(draw.m_dwBrushHatch, 3u);
    EXPECT_EQ(draw.m_crBackground, 65535u);
    EXPECT_EQ(draw.m_Font.m_strFaceName, "Arial");
    EXPECT_EQ(draw.m_Font.m_nSize, 300);
    EXPECT_EQ(draw.m_crCustomColors[12], 0xFF0000u);
    EXPECT_EQ(draw.m_strMRUFile, CString(ProgramFilePath("SAMPLE/DEMOFARM.ADG").c_str()));

    draw.m_crCustomColors[0] = 0x123456;
    draw.m_nMRUMode = -2;
    ASSERT_TRUE(draw.Save());
    CDrawProfile back;
    back.Load();
    EXPECT_EQ(back.m_crCustomColors[0], 0x123456u);
    EXPECT_EQ(back.m_nMRUMode, -2);
    EXPECT_EQ(back.m_nGridHeight, 20);
    EXPECT_EQ(back.m_ptPenWidth, CPoint(3, 0));
}

TEST_F(CustViewProfileTest, PenAndBrushThatDoNotReadFallBackToTheirDefaults)
{
    struct Case {
        const char* pen;
        const char* brush;
        DWORD penStyle;
        CPoint penWidth;
        COLORREF penColor;
        DWORD brushStyle;
        COLORREF brushColor;
        DWORD brushHatch;
    };
    const Case cases[] = {
        {"1 3 255", "4 5 6", 1, CPoint(3, 0), 255, 4, 5, 6},
        {"1 3 255 7", "4 5 6 7", 1, CPoint(3, 0), 255, 4, 5, 6},
        {"1 3", "4 5", 0, CPoint(1, 0), 0, 0, 0x00FF80, 3},
        {"pen", "brush", 0, CPoint(1, 0), 0, 0, 0x00FF80, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pen) + " / " + c.brush);
        Put(CdIni(), "Default AD Template", "Pen", c.pen);
        Put(CdIni(), "Default AD Template", "Brush", c.brush);
        // Values that are neither stored nor defaults: a fallback must
        // replace them, not keep them.
        CDrawProfile draw;
        draw.m_dwPenStyle = 9;
        draw.m_ptPenWidth = CPoint(9, 9);
        draw.m_crPen = 9;
        draw.m_dwBrushStyle = 9;
        draw.m_crBrush = 9;
        draw.m_dwBrushHatch = 9;
        draw.Load();
        EXPECT_EQ(draw.m_dwPenStyle, c.penStyle);
        EXPECT_EQ(draw.m_ptPenWidth, c.penWidth);
        EXPECT_EQ(draw.m_crPen, c.penColor);
        EXPECT_EQ(draw.m_dwBrushStyle, c.brushStyle);
        EXPECT_EQ(draw.m_crBrush, c.brushColor);
        EXPECT_EQ(draw.m_dwBrushHatch, c.brushHatch);
    }
}

TEST_F(CustViewProfileTest, ToolsFontsAndThumbnail)
{
    Put(Ini(), "Window Attribute", "Position", "1 2 3 4");
    {
        CCustViewProfile view;
        view.Load();
        EXPECT_EQ(view.m_Tools.GetSize(), 0);
        EXPECT_EQ(view.m_LabelFont.m_nSize, 90);
        EXPECT_EQ(view.m_LabelFont.m_bBold, 0);
        EXPECT_EQ(view.m_TitleFont.m_bBold, 1);
        EXPECT_EQ(view.m_wDimension[0], 64);
        ASSERT_TRUE(view.Save());
    }
    std::string text = CCoreTempDir::ReadFile(Ini());
    EXPECT_NE(text.find("NumApp=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("TitleFont=\"Arial\" 90 1 0 0 0 0 0 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Position=1 2 3 4\r\n"), std::string::npos);

    std::filesystem::create_directories(home.Path("Calcora"));
    CCoreTempDir::WriteFile(home.Path("Calcora/Calcora.exe"), "");
    Put(Ini(), "Tools", "NumApp", "0");
    CCustViewProfile view;
    view.Load();
    ASSERT_EQ(view.m_Tools.GetSize(), 1);
    EXPECT_EQ(view.m_Tools.GetAt(0)->m_strMenuText, "&Calcora");
    EXPECT_EQ(view.m_Tools.GetAt(0)->m_strCommand, CString(home.Path("Calcora/Calcora.exe").c_str()));
    auto tool = std::make_unique<CToolRecord>();
    tool->m_strMenuText = "&Notes";
    tool->m_strCommand = "/usr/bin/editor";
    tool->m_strTip = "Edit notes";
    view.m_Tools.Add(tool.release());
    view.m_wDimension[2] = 5;
    ASSERT_TRUE(view.Save());

    CCustViewProfile back;
    back.Load();
    ASSERT_EQ(back.m_Tools.GetSize(), 2);
    EXPECT_EQ(back.m_Tools.GetAt(1)->m_strTip, "Edit notes");
    EXPECT_EQ(back.m_Tools.GetAt(1)->m_strWorkDir, "");
    EXPECT_EQ(back.m_wDimension[2], 5);
}

} // namespace
