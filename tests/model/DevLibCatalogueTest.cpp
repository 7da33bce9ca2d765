// The two device catalogues (_DEVLIB.DES and _420MADEVLIB.DES) and the
// built-in sensor tables that the device catalogue carries.

#include "DevLibTestSupport.h"

#include "model/BuiltinSensorTables.h"
#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"

#include <gtest/gtest.h>

using namespace devlibtest;

namespace {

struct Catalogues {
    CDevLibTestShell shell;
    CTempProgramFolder home;

    BOOL LoadDES(const std::string& text, CDevLibDB& db)
    {
        home.Write("DEVLIB/_DEVLIB.DES", text);
        return db.Load();
    }
    BOOL Load420(const std::string& text, C420maDevLibDB& db)
    {
        home.Write("DEVLIB/_420MADEVLIB.DES", text);
        return db.Load();
    }
};

const char* const kGroupA = "[Device Library]\r\nManufacturer=\"Korvane\"\r\nDir=\"DEVLIB/Korvane\"\r\n";

// A combo box double: the strings, their item data, and an optional refusal.
struct Combo {
    std::vector<std::string> items;
    std::vector<DWORD_PTR> data;
    int nRefuseAt = -1;
    void ResetContent()
    {
        items.clear();
        data.clear();
    }
    int AddString(LPCTSTR text)
    {
        if (static_cast<int>(items.size()) == nRefuseAt)
            return -1;
        items.push_back(text);
        data.push_back(0);
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemData(int nIndex, DWORD_PTR value)
    {
        data[static_cast<size_t>(nIndex)] = value;
        return 0;
    }
};

} // namespace

TEST(DevLibCatalogue, ReadsGroupsDevicesAndTheirParts)
{
    Catalogues c;
    CDevLibDB db;
    const std::string text = std::string("; device pictures\r\n[Version]=1\r\n") + kGroupA +
                             "Dev=0x0010000A (64,48) 2 \"pelk.pdf\" \"/abs/pelk2.pdf\" \"Pelk\" \"pelk.bmp\" \"Logger\"\r\n"
                             "Dev=12 0 \"N\" \"\" \"plain\"\r\n"
                             "%endlib\r\n"
                             "some words between the groups\r\n"
                             "[Device Library]\r\nManufacturer=\"OTT\"\r\nDir=\"/opt/ott\"\r\n"
                             "Dev=0x00130002 \"ps1.pdf\" \"PS1\" \"ps1.bmp\" \"Pressure\"\r\n%endlib\r\n";
    ASSERT_TRUE(c.LoadDES(text, db));
    EXPECT_EQ(db.GetVersion(), 1);
    EXPECT_TRUE(db.IsEndOfLib());
    ASSERT_EQ(db.GetGroupCount(), 2);

    const CDevLibGroup* korvane = db.GetGroup(0);
    EXPECT_EQ(korvane->m_strMfgName, "Korvane");
    EXPECT_EQ(korvane->m_strFolder, CString((c.home.Path() + "DEVLIB/Korvane/").c_str()));
    ASSERT_EQ(korvane->m_Devices.GetSize(), 2);
    const CDevLibItem* pelk = korvane->m_Devices.GetAt(0);
    EXPECT_EQ(pelk->m_dwNID, 0x0010000Au);
    EXPECT_EQ(pelk->m_nImageWidth, 64);
    EXPECT_EQ(pelk->m_nImageHeight, 48);
    EXPECT_EQ(pelk->m_strDesc, "Logger");
    EXPECT_EQ(korvane->GetImagePath(*pelk), korvane->m_strFolder + "pelk.bmp");
    int nPos = korvane->GetFirstDocPosition(*pelk);
    EXPECT_EQ(nPos, 0);
    EXPECT_EQ(korvane->GetNextDocPath(*pelk, nPos), korvane->m_strFolder + "pelk.pdf");
    EXPECT_EQ(korvane->GetNextDocPath(*pelk, nPos), "/abs/pelk2.pdf");
    EXPECT_EQ(nPos, -1);

    const CDevLibItem* plain = korvane->m_Devices.GetAt(1);
    EXPECT_EQ(plain->m_dwNID, 12u);
    EXPECT_EQ(plain->m_DocFiles.GetSize(), 0);
    EXPECT_EQ(plain->m_nImageWidth, 100);
    EXPECT_EQ(plain->m_strImage, CString((c.home.Path() + "DEVLIB/generic.bmp").c_str()));
    EXPECT_EQ(korvane->GetFirstDocPosition(*plain), -1);

    EXPECT_EQ(db.GetGroup(1)->m_strFolder, "/opt/ott/");
    EXPECT_EQ(db.GetGroup(1)->m_Devices.GetAt(0)->m_DocFiles.GetSize(), 1);
}

TEST(DevLibCatalogue, VersionDecidesTheDescription)
{
    const std::string line = "Dev=12 \"doc.pdf\" \"N\" \"\"\r\n%endlib\r\n";
    {
        Catalogues c;
        CDevLibDB db;
        ASSERT_TRUE(c.LoadDES(std::string("[Version]=0\r\n") + kGroupA + line, db));
        ASSERT_EQ(db.GetGroupCount(), 1);
        const CDevLibItem* item = db.GetGroup(0)->m_Devices.GetAt(0);
        EXPECT_EQ(item->m_dwNID, 12u);
        ASSERT_EQ(item->m_DocFiles.GetSize(), 1);
        EXPECT_EQ(item->m_DocFiles.GetAt(0), "doc.pdf");
        EXPECT_EQ(item->m_strName, "N");
        EXPECT_EQ(item->m_strDesc, "N");
        EXPECT_EQ(item->m_strImage, CString((c.home.Path() + "DEVLIB/generic.bmp").c_str()));
    }
    {
        Catalogues c;
        CDevLibDB db;
        ASSERT_TRUE(c.LoadDES(std::string("[Version]=1\r\n") + kGroupA + line, db));
        EXPECT_EQ(db.GetGroupCount(), 0);
        EXPECT_FALSE(db.IsEndOfLib());
    }
}

TEST(DevLibCatalogue, GroupsThatDoNotEndWithEndlibAreDropped)
{
    struct Case {
        const char* what;
        std::string text;
        int nGroups;
    };
    const std::string good = std::string(kGroupA) + "Dev=1 0 \"A\" \"a\" \"d\"\r\n%endlib\r\n";
    const Case cases[] = {
        {"comments only", "; nothing\r\n; here\r\n", 0},
        {"no version number", "[Version]=\r\n" + good, 0},
        {"end of file inside a group", "[Version]=1\r\n" + good + kGroupA + "Dev=2 0 \"B\" \"b\" \"d\"\r\n", 1},
        {"sixteen NID digits", "[Version]=1\r\n" + good + kGroupA + "Dev=0x1234567890ABCDEF 0 \"B\" \"b\" \"d\"\r\n%endlib\r\n" + good, 1},
        {"fifteen NID digits", "[Version]=1\r\n" + good + kGroupA + "Dev=0x1234567890ABCDE 0 \"B\" \"b\" \"d\"\r\n%endlib\r\n", 2},
        {"unclosed size", "[Version]=1\r\n" + good + kGroupA + "Dev=3 (10,20 0 \"B\" \"b\" \"d\"\r\n%endlib\r\n", 1},
        {"line that is no device", "[Version]=1\r\n" + good + kGroupA + "Device 3\r\n%endlib\r\n" + good, 1},
        {"missing maker line", "[Version]=1\r\n[Device Library]\r\nDir=\"x\"\r\n" + good, 0},
        {"unterminated string", "[Version]=1\r\n" + good + kGroupA + "Dev=3 0 \"B\" \"b\" \"d\r\n%endlib\r\n", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogues c;
        CDevLibDB db;
        EXPECT_TRUE(c.LoadDES(k.text, db));
        EXPECT_EQ(db.GetGroupCount(), k.nGroups);
    }
    Catalogues c;
    CDevLibDB db;
    EXPECT_FALSE(db.Load()); // no file at all
    EXPECT_TRUE(c.shell.LogHas("Unable to open file '" + c.home.File("DEVLIB/_DEVLIB.DES") + "'."));
}

TEST(DevLibCatalogue, FourToTwentyChannelLinesAndTheirFailures)
{
    const std::string head = std::string("[Version]=1\r\n") + kGroupA;
    {
        Catalogues c;
        C420maDevLibDB db;
        ASSERT_TRUE(c.Load420(head + "Dev = 2 \"Level\" \"l.bmp\"\r\nParm = 3 1 0.0 10.5 250\r\nParm = 38 2 -5 45 120.5\r\n"
                                      "Dev = 1 \"Plain\" \"\"\r\nParm = 38 2 1 2 100\r\n"
                                      "Dev = 3 \"Cut short\" \"c.bmp\"\r\nParm = 38 2 1 2 100\r\n%endlib\r\n",
                              db));
        ASSERT_EQ(db.Get420maGroupCount(), 1);
        const C420maDevLibGroup* group = db.Get420maGroup(0);
        ASSERT_EQ(group->m_Devices.GetSize(), 2);
        const C420maDevInfo* level = group->m_Devices.GetAt(0);
        EXPECT_EQ(level->m_strName, "Level");
        ASSERT_EQ(level->m_Channels.GetSize(), 2);
        const C420maDevChannel* ch = level->m_Channels.GetAt(1);
        EXPECT_EQ(ch->m_dwParmNID, 0x00260002u);
        EXPECT_DOUBLE_EQ(ch->m_f4mAValue, -5.0);
        EXPECT_DOUBLE_EQ(ch->m_f20mAValue, 45.0);
        EXPECT_DOUBLE_EQ(ch->m_fResistor, 120.5);
        EXPECT_EQ(ch->m_nChannel, 0);
        EXPECT_EQ(group->m_Devices.GetAt(1)->m_strImage, CString((c.home.Path() + "DEVLIB/generic.bmp").c_str()));
    }
    {
        Catalogues c;
        C420maDevLibDB db;
        ASSERT_TRUE(c.Load420(head + "Dev = 1 \"A\" \"a\"\r\nParm = 3 1 0 10\r\n%endlib\r\n", db));
        EXPECT_EQ(db.Get420maGroupCount(), 0) << "four numbers instead of five drop the group";
    }
    {
        Catalogues c;
        C420maDevLibDB db;
        ASSERT_TRUE(c.Load420(head + "Dev = 2 \"A\" \"a\"\r\nParm = 3 1 0 10 100\r\n", db));
        EXPECT_EQ(db.Get420maGroupCount(), 0) << "the end of the file inside a device";
    }
    Catalogues c;
    C420maDevLibDB db;
    EXPECT_FALSE(db.Load());
    EXPECT_TRUE(c.shell.LogHas("Unable to open file '" + c.home.File("DEVLIB/_420MADEVLIB.DES") + "'."));
}

TEST(BuiltinSensorTables, TablesHoldTheirRowsOnceAfterEveryLoad)
{
    Catalogues c;
    CDevLibDB db;
    ASSERT_TRUE(c.LoadDES("[Version]=1\r\n", db));
    ASSERT_TRUE(db.Load());
    EXPECT_EQ(db.GetRainGaugeCount(), 7);
    EXPECT_EQ(db.GetSDI12Count(), 17);
    EXPECT_EQ(db.GetRS232Count(), 10);
    EXPECT_EQ(db.GetModbusCount(), 6);

    EXPECT_EQ(db.GetRainGaugeAt(3)->m_strName, "Korvane Q830");
    EXPECT_DOUBLE_EQ(db.GetRainGaugeAt(3)->m_fResolution, 0.01);
    EXPECT_EQ(db.GetRainGaugeAt(7), nullptr);

    const CSDI12Dev* hail = db.GetSDI12At(8);
    EXPECT_EQ(hail->m_wID, 10);
    ASSERT_EQ(hail->m_ParmNIDs.GetSize(), 9);
    EXPECT_EQ(hail->m_ParmNIDs.GetAt(8), 0x01A10001u);

    const CRS232Dev* bivalve2 = db.GetRS232At(6);
    EXPECT_EQ(bivalve2->m_strName, "BIVALVE #2");
    ASSERT_EQ(bivalve2->m_ParmNIDs.GetSize(), 18);
    EXPECT_EQ(bivalve2->m_ParmNIDs.GetAt(11), 0x02130000u);
    EXPECT_EQ(bivalve2->m_ParmNIDs.GetAt(12), 0x02260000u);

    const CModbusDev* scan = db.GetModbusAt(4);
    EXPECT_EQ(scan->m_strName, "s::can spectro::lyser");
    EXPECT_EQ(scan->m_strDesc, "s::can spectro::lyser");
    EXPECT_EQ(scan->m_nSlaveAddr, 1);
    EXPECT_EQ(scan->m_nBaseReg, 130);
    EXPECT_EQ(scan->m_nFunction, 4);
    EXPECT_EQ(scan->m_nDataType, 2);
    EXPECT_EQ(scan->m_nBaudCode, 3);
    EXPECT_EQ(scan->m_nFrameCode, 3);
    EXPECT_EQ(scan->m_nTimeoutMs, 500);
    EXPECT_EQ(db.GetModbusAt(0)->m_strDesc, "");
}

TEST(BuiltinSensorTables, DorevorRowNamesEachResultGroupOnce)
{
    CModbusDevPtrArray table;
    BuildModbusTable(table);
    const CModbusDev* dorevor = table.GetAt(5);
    ASSERT_EQ(dorevor->m_strName, "Inficon Dorevor1");
    ASSERT_EQ(dorevor->m_ParmNIDs.GetSize(), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(dorevor->m_ParmNIDs.GetAt(i), 0x02960001u + static_cast<DWORD>(i) * 0x10000u);
}

TEST(BuiltinSensorTables, CombosListEveryRowWithItsIndex)
{
    Catalogues c;
    CDevLibDB db;
    ASSERT_TRUE(c.LoadDES("[Version]=1\r\n", db));
    Combo combo;
    ASSERT_TRUE(db.FillSDI12Combo(combo));
    ASSERT_EQ(combo.items.size(), 17u);
    EXPECT_EQ(combo.items[9], "Stevens Hydras (Soil moisture)");
    EXPECT_EQ(combo.items[16], "Stevens Hydras 8 (Soil moisture)");
    for (size_t i = 0; i < combo.data.size(); ++i)
        EXPECT_EQ(combo.data[i], i);
    ASSERT_TRUE(db.FillModbusCombo(combo));
    EXPECT_EQ(combo.items.size(), 6u);
    combo.nRefuseAt = 2;
    EXPECT_FALSE(db.FillRainGaugeCombo(combo));
    EXPECT_EQ(combo.items.size(), 2u);

    Combo mv;
    ASSERT_TRUE(FillmVSensorCombo(mv));
    ASSERT_EQ(mv.items.size(), 18u);
    EXPECT_EQ(mv.items[17], "Vaisala PTB101C (900-1100hPa)");
    EXPECT_EQ(mv.data[17], 17u);
    const CmVSensorProfile& ptb = GetmVSensorProfile(17);
    EXPECT_DOUBLE_EQ(ptb.fValue1, 900.0);
    EXPECT_DOUBLE_EQ(ptb.fPoint2mV, 2500.0);
    EXPECT_EQ(GetmVSensorProfile(1).nRangeFlag, 1);
    EXPECT_EQ(GetmVSensorProfile(18).pszName, nullptr);
}

TEST(BuiltinSensorTables, DeviceTypeTextsAndTheirRememberedLookup)
{
    EXPECT_EQ(GetDevTypeText(0x10282, DEVTYPE_TEXT_MESSAGE), "Quorix is detecting YSI6000  parameter settings.\nPlease wait.");
    EXPECT_EQ(GetDevTypeText(0x10484, DEVTYPE_TEXT_SHORTNAME), "Argonaut");
    EXPECT_EQ(GetDevTypeText(0x10400, DEVTYPE_TEXT_SHORTNAME), "");
    EXPECT_EQ(GetDevTypeText(0x10400, DEVTYPE_TEXT_CAPTION), "Detecting Handar 555 DAS...");
    for (int nKind = 0; nKind < 4; ++nKind) {
        EXPECT_EQ(GetDevTypeText(0x10281, nKind), "");
        EXPECT_EQ(GetDevTypeText(0x99999, nKind), "");
    }

    const int nRow = FindDevTypeIndex(0x10183);
    const int nSearches = GetDevTypeSearchCount();
    EXPECT_EQ(FindDevTypeIndex(0x10183), nRow);
    EXPECT_EQ(GetDevTypeSearchCount(), nSearches);
    EXPECT_EQ(FindDevTypeIndex(0x77777), -1);
    EXPECT_EQ(FindDevTypeIndex(0x10183), nRow);
    EXPECT_EQ(GetDevTypeSearchCount(), nSearches + 1) << "an unlisted type leaves the remembered answer";
}
