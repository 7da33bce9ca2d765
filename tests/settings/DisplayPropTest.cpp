#include "settings/CColorProp.h"
#include "settings/CDisplayProp.h"
#include "settings/CFontProp.h"
#include "settings/CFontStruct.h"
#include "settings/CGraphProp.h"

#include "SettingsTestHome.h"
#include "tests/core/ArchiveBytes.h"

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using archivebytes::Load;
using archivebytes::PutInt;
using archivebytes::PutWord;
using archivebytes::Store;

template <class T>
std::vector<BYTE> StoreObject(T& object)
{
    return Store([&](CArchive& ar) { object.Serialize(ar); });
}

template <class T>
void LoadObject(const std::vector<BYTE>& bytes, T& object)
{
    Load(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

class HighDpiHost : public CSettingsHost {
public:
    int GetScreenLogPixelsY() override { return 144; }
};

TEST(DisplayPropTest, ColorPropLayoutAndOlderVersion)
{
    CColorProp colors;
    colors.m_nReserved = 9;
    std::vector<BYTE> expected;
    for (std::uint32_t v : {2u, 0xFF0000u, 0xFFFFFFu, 256u, 0x0000FFu, 0xFFFFFFu, 256u, 9u})
        PutInt(expected, v);
    EXPECT_EQ(StoreObject(colors), expected);

    std::vector<BYTE> version1;
    for (std::uint32_t v : {1u, 1u, 2u, 3u, 4u, 5u, 6u})
        PutInt(version1, v);
    CColorProp loaded;
    loaded.m_nReserved = 77;
    LoadObject(version1, loaded);
    EXPECT_EQ(loaded.m_crText, 1u);
    EXPECT_EQ(loaded.m_nAlarmOpaque, 6);
    EXPECT_EQ(loaded.m_nReserved, 0);
}

TEST(DisplayPropTest, FontPropDefaultsLayoutAndStoredHeight)
{
    CFontProp font;
    EXPECT_EQ(font.m_LogFont.lfHeight, -16); // 12 pt on a 96-dpi screen
    EXPECT_STREQ(font.m_LogFont.lfFaceName, "Arial");
    EXPECT_EQ(font.m_LogFont.lfClipPrecision, 18);
    EXPECT_EQ(font.m_LogFont.lfPitchAndFamily, 0x20);
    EXPECT_EQ(font.m_nTextSetting, 9);

    font.m_ptPosition = CPoint(-3, 7);
    std::vector<BYTE> bytes = StoreObject(font);
    // version, five longs, eight bytes, "Arial", point size, colours (32),
    // text setting, position.
    ASSERT_EQ(bytes.size(), 4u + 20u + 8u + 6u + 4u + 32u + 4u + 8u);
    EXPECT_EQ(bytes[24], 0);    // italic
    EXPECT_EQ(bytes[28], 7);    // output precision
    EXPECT_EQ(bytes[32], 5);    // face name length
    EXPECT_EQ(bytes[33], 'A');

    HighDpiHost host;
    SetSettingsHost(&host);
    CFontProp loaded;
    EXPECT_EQ(loaded.m_LogFont.lfHeight, -24);
    LoadObject(bytes, loaded);
    SetSettingsHost(nullptr);
    EXPECT_EQ(loaded.m_LogFont.lfHeight, -16);
    EXPECT_TRUE(loaded == font);
}

TEST(DisplayPropTest, GraphPropTransientIsNeverKept)
{
    CGraphProp graph;
    graph.m_dwWord = 5;
    graph.m_nTraceWidth = 3;
    graph.m_strText[2] = "third";
    graph.m_nTransient = 1;
    CGraphProp loaded;
    LoadObject(StoreObject(graph), loaded);
    EXPECT_EQ(loaded.m_nTransient, 0);
    EXPECT_EQ(loaded.m_strText[2], "third");
    EXPECT_EQ(loaded.m_nTraceWidth, 3);

    // Version 1 carries neither the strings nor the transient int.
    CGraphProp source;
    std::vector<BYTE> version1 = Store([&](CArchive& ar) {
        ar << 1 << static_cast<DWORD>(8) << 2;
        source.m_Color1.Serialize(ar);
        source.m_Color2.Serialize(ar);
        source.m_Font.Serialize(ar);
        ar << 99; // the next object's first field
    });
    CGraphProp old;
    old.m_strText[0] = "kept";
    int next = 0;
    Load(version1, [&](CArchive& ar) {
        old.Serialize(ar);
        ar >> next;
    });
    EXPECT_EQ(old.m_dwWord, 8u);
    EXPECT_EQ(old.m_strText[0], "kept");
    EXPECT_EQ(next, 99);
}

TEST(DisplayPropTest, DisplayPropDefaultsFollowTheSettings)
{
    CDisplayProp plain;
    EXPECT_EQ(plain.m_TimeAxis.m_strLabelFmt, "%m/%d/%Y %#I:%M %p");
    EXPECT_EQ(plain.m_ValueAxis.m_strLabelFmt, "%7.2f");
    EXPECT_EQ(plain.m_Graph.m_nTraceWidth, 1);
    EXPECT_EQ(plain.m_Wnd2.m_dwStyle, 512u);
    EXPECT_EQ(plain.m_Wnd2.m_Font.m_Colors.m_crAlarmBack, 0x0000FFu);
    EXPECT_EQ(plain.m_TimeAxis.m_nSetting[5], 2);
    EXPECT_EQ(plain.m_ValueAxis.m_nSetting[5], 4);
    EXPECT_EQ(plain.m_ValueAxis.m_Font.m_LogFont.lfPitchAndFamily, 0x21);
    EXPECT_STREQ(plain.m_ValueAxis.m_Font.m_LogFont.lfFaceName, "");
    EXPECT_EQ(plain.m_Font3.m_ptPosition, CPoint(50, 50));
    EXPECT_EQ(plain.m_Graph.m_Font.m_ptPosition, CPoint(55, 45));
    EXPECT_EQ(plain.m_Graph.m_Color1.m_nOpaque, 4);

    CSettingsTestHome home;
    CSettingsSet settings;
    SetSettingsServices(&settings);
    settings.GetAppProfile().m_strValAxisLabelFmt = "%.3f";
    settings.GetAppProfile().m_nTraceWidth = 2;
    CDisplayProp configured;
    SetSettingsServices(nullptr);
    EXPECT_EQ(configured.m_ValueAxis.m_strLabelFmt, "%.3f");
    EXPECT_EQ(configured.m_Graph.m_nTraceWidth, 2);
}

// The defaults a parameter's properties are compared with follow the
// settings as they change, with or without settings registered.
TEST(DisplayPropTest, IsDefaultFollowsTheSettingsAsTheyChange)
{
    const CDisplayProp plain;
    EXPECT_TRUE(plain.IsDefault());
    CDisplayProp changed;
    changed.m_Font3.m_ptPosition = CPoint(51, 50);
    EXPECT_FALSE(changed.IsDefault());

    CSettingsTestHome home;
    CSettingsSet settings;
    SetSettingsServices(&settings);
    settings.GetAppProfile().m_nTraceWidth = 3;
    EXPECT_FALSE(plain.IsDefault()) << "made under other settings";
    const CDisplayProp wide;
    EXPECT_TRUE(wide.IsDefault());
    settings.GetAppProfile().m_strTimeAxisLabelFmt = "%H:%M";
    EXPECT_FALSE(wide.IsDefault());
    EXPECT_TRUE(CDisplayProp().IsDefault());
    SetSettingsServices(nullptr);
    EXPECT_TRUE(plain.IsDefault());
    EXPECT_FALSE(wide.IsDefault());
}

TEST(DisplayPropTest, DisplayPropRoundTripAndVersionOneScale)
{
    CDisplayProp prop;
    prop.m_TimeAxis.m_nScale = 3;
    prop.m_TimeAxis.m_dScaleMin = -10;
    prop.m_TimeAxis.m_dScaleMax = 40;
    prop.m_ValueAxis.m_dScaleMax = 5;
    prop.m_Wnd1.m_Font.m_Colors.m_nReserved = 4;
    std::vector<BYTE> bytes = StoreObject(prop);
    CDisplayProp loaded;
    LoadObject(bytes, loaded);
    EXPECT_TRUE(loaded == prop);

    bytes[0] = 1; // the same record as version 1
    CDisplayProp old;
    LoadObject(bytes, old);
    EXPECT_EQ(old.m_ValueAxis.m_nScale, 3);
    EXPECT_EQ(old.m_ValueAxis.m_dScaleMin, -10.0);
    EXPECT_EQ(old.m_ValueAxis.m_dScaleMax, 40.0);
}

TEST(DisplayPropTest, FontStructLayoutAndSizeLimit)
{
    CFontStruct font;
    font.Set("Courier", 65535, RGB(1, 2, 3), 1, 0, 1, 0);
    std::vector<BYTE> expected;
    PutWord(expected, 2);
    expected.push_back(7);
    for (char c : std::string("Courier"))
        expected.push_back(static_cast<BYTE>(c));
    PutWord(expected, 65535);
    PutInt(expected, RGB(1, 2, 3));
    for (std::uint16_t flag : {1, 0, 1, 0})
        PutWord(expected, flag);
    EXPECT_EQ(StoreObject(font), expected);
    CFontStruct loaded;
    LoadObject(expected, loaded);
    EXPECT_TRUE(loaded == font);

    font.m_nSize = 70000;
    LoadObject(StoreObject(font), loaded);
    EXPECT_NE(loaded.m_nSize, 70000);

    CFontStruct reset;
    reset.Reset();
    EXPECT_EQ(reset.m_strFaceName, "Arial");
    EXPECT_EQ(reset.m_nSize, 300);
}

} // namespace
