#include "model/BuiltinSensorTables.h"

#include <initializer_list>
#include <memory>

namespace {

void AppendNIDs(CMyDWordArray& nids, std::initializer_list<DWORD> values)
{
    for (DWORD dwNID : values)
        nids.Add(dwNID);
}

// Parameter NIDs first to last, the parameter group rising by one.
void AppendNIDRun(CMyDWordArray& nids, DWORD dwFirst, DWORD dwLast)
{
    for (DWORD dwNID = dwFirst; dwNID <= dwLast; dwNID += 0x10000)
        nids.Add(dwNID);
}

struct RainGaugeRow {
    int nID;
    const char* pszName;
    const char* pszDesc;
    int nUnit;
    double fResolution;
};

constexpr RainGaugeRow kRainGauges[] = {
    {1, "RM Young 52202/52203", "Resolution: 0.1mm; Heated: 52203", 0, 0.1},
    {2, "Vaisala RG13/RG13H", "Resolution: 0.2mm; Heated: RG13H", 0, 0.2},
    {4, "ISCO 674", "Resolution: 0.01in", 1, 0.01},
    {5, "Korvane Q830", "Resolution: 0.01in", 1, 0.01},
    {6, "OTT Pluvio (0.1mm)", "Resolution: 0.1mm", 0, 0.1},
    {7, "Generic 0.1mm", "Resolution: 0.1mm", 0, 0.1},
    {8, "Generic 0.01in", "Resolution: 0.01in", 1, 0.01},
};

std::unique_ptr<CSDI12Dev> MakeSDI12(WORD wID, const char* pszName, const char* pszDesc,
                                     std::initializer_list<DWORD> nids)
{
    auto pDev = std::make_unique<CSDI12Dev>();
    pDev->m_wID = wID;
    pDev->m_strName = pszName;
    pDev->m_strDesc = pszDesc;
    AppendNIDs(pDev->m_ParmNIDs, nids);
    return pDev;
}

std::unique_ptr<CRS232Dev> MakeRS232(WORD wID, const char* pszName, const char* pszDesc, int nPwrChannel,
                                     int nPwrDuration)
{
    auto pDev = std::make_unique<CRS232Dev>();
    pDev->m_wID = wID;
    pDev->m_strName = pszName;
    pDev->m_strDesc = pszDesc;
    pDev->m_nPwrChannel = nPwrChannel;
    pDev->m_nPwrDuration = nPwrDuration;
    return pDev;
}

// The compiled Modbus rows keep their numbers in this order; the table
// build puts each into its record field by meaning.
struct ModbusRow {
    WORD wID;
    const char* pszName;
    int nSlaveAddr;
    int nBaseReg;
    int nFunction;
    int nDataType;
    int nBaudCode;
    int nFrameCode;
    int nTimeoutMs;
};

constexpr ModbusRow kModbusRows[] = {
    {0, "Generic", 1, 0, 3, 0, 3, 0, 3000},
    {1, "Hach event monitor measurement", 1, 1000, 3, 4, 4, 2, 3000},
    {2, "Hach event monitor status", 1, 2000, 3, 0, 4, 2, 3000},
    {4, "Hach event monitor trigger value", 1, 4000, 3, 4, 4, 2, 3000},
    {6, "s::can spectro::lyser", 1, 130, 4, 2, 3, 3, 500},
    {3, "Inficon Dorevor1", 1, 2000, 3, 2, 3, 0, 1000},
};

void AppendModbusNIDs(WORD wID, CMyDWordArray& nids)
{
    switch (wID) {
    case 1:
        AppendNIDs(nids, {0x001C0000, 0x00830000, 0x00120000, 0x00050001, 0x00850000, 0x00030000, 0x000E0000});
        break;
    case 2:
        AppendNIDs(nids, {0x02580000, 0x02590000, 0x025A0000, 0x025C0000, 0x025D0000, 0x025B0000, 0x025E0000});
        break;
    case 4:
        AppendNIDs(nids, {0x02250000});
        break;
    case 6:
        AppendNIDs(nids, {0x01FE0000});
        break;
    case 3:
        // The analyser's result registers carry its parameter groups
        // 0x0296 to 0x02AA in order, one each. (The row once named group
        // 0x02A0 twice and left out 0x0299 and 0x029F.)
        AppendNIDRun(nids, 0x02960001, 0x02AA0001);
        break;
    default:
        break;
    }
}

constexpr CmVSensorProfile kmVProfiles[] = {
    {1, "Generic", "", 0, 0x007E0000, 0, 0, 2500, 2500, 0, 0, 0, 0},
    {2, "LiCor 190S (Quantum)", "Photosynthetically active radiation sensor", 1, 0x01DF0000, 0, 0, 1, 280, 0, 0, 0, 0},
    {3, "LiCor 200S (Pyranometer)", "Global solar radiation sensor", 1, 0x00370000, 0, 0, 10, 1000, 0, 0, 0, 0},
    {4, "RM Young 05103VM WS (m/s)", "Wind speed m/s", 0, 0x002F0000, 0, 0, 1000, 50, 1, 10, 0, 0},
    {5, "RM Young 05103VP WS (mph)", "Wind speed mph", 0, 0x002F0002, 0, 0, 1000, 100, 1, 10, 0, 0},
    {6, "RM Young 05103VN WS (knot)", "Wind speed knot", 0, 0x002F0003, 0, 0, 1000, 100, 1, 10, 0, 0},
    {7, "RM Young 05103VK WS (km/h)", "Wind speed km/h", 0, 0x002F0001, 0, 0, 1000, 200, 1, 10, 0, 0},
    {8, "RM Young 05103VM/VP/VK/VN WD", "Wind direction", 0, 0x00300000, 0, 0, 1000, 360, 1, 10, 0, 0},
    {9, "RM Young 41342VC", "Air temperature (C)", 0, 0x00260000, 0, -50, 1000, 50, 1, 10, 0, 0},
    {10, "RM Young 41342VF", "Air temperature (F)", 0, 0x00260001, 0, -50, 1000, 150, 1, 10, 0, 0},
    {11, "RM Young 41372VC/41382VC Temp", "Air temperature (C)", 0, 0x00260000, 0, -50, 1000, 50, 1, 10, 0, 0},
    {12, "RM Young 41372VF/41382VF Temp", "Air temperature (F)", 0, 0x00260001, 0, -50, 1000, 150, 1, 10, 0, 0},
    {13, "RM Young 41372VC/VF/41382VC/VF RH", "Relative humidity", 0, 0x00280000, 0, 0, 1000, 100, 1, 10, 0, 0},
    {14, "RM Young 61202V", "Barometric pressure", 0, 0x00290001, 0, 600, 2500, 1100, 1, 10, 0, 0},
    {15, "Vaisala HMP45A Temp", "Air temperature (C)", 0, 0x00260000, 0, -40, 1000, 60, 1, 10, 0, 0},
    {16, "Vaisala HMP45A RH", "Relative humidity", 0, 0x00280000, 0, 0, 1000, 100, 1, 10, 0, 0},
    {17, "Vaisala PTB101B (600-1060hPa)", "Barometric pressure", 0, 0x00290001, 0, 600, 2500, 1060, 1, 10, 0, 0},
    {18, "Vaisala PTB101C (900-1100hPa)", "Barometric pressure", 0, 0x00290001, 0, 900, 2500, 1100, 1, 10, 0, 0},
    {0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct DevTypeTexts {
    int nDevType;
    const char* texts[4]; // short name, caption, message, not detected; null: no text
};

constexpr DevTypeTexts kDevTypeTexts[] = {
    {0x10080, {"Orra830", "Detecting Korvane Smart Rain Gauge...",
               "Quorix is detecting smart rain gauge parameter settings.\nPlease wait.",
               "No smart rain gauge parameter detected."}},
    {0x10081, {"Orra630", "Detecting Korvane Orra630...",
               "Quorix is detecting Korvane Orra630 parameter settings.\nPlease wait.", "No Orra630 parameter detected."}},
    {0x10082, {"Orra230", "Detecting Korvane Orra230...",
               "Quorix is detecting Korvane Orra230 parameter settings.\nPlease wait.", "No Orra230 parameter detected."}},
    {0x10083, {"KS230", "Detecting Korvane KS230...",
               "Quorix is detecting Korvane KS230 parameter settings.\nPlease wait.", "No KS230 parameter detected."}},
    {0x10084, {"Pelk", "Detecting Pelk...", "Quorix is detecting Pelk parameter settings.\nPlease wait.",
               "No Pelk parameter detected."}},
    {0x10085, {"nano-Q", "Detecting Korvane nano-Q...", "Quorix is detecting nano-Q parameter settings.\nPlease wait.",
               "No Korvane nano-Q parameter detected."}},
    {0x10100, {"ISCO 42xx/67xx", "Detecting 42xx/67xx...",
               "Quorix is detecting 42xx/67xx parameter settings.\nPlease wait.", "No ISCO 42xx/67xx parameter detected."}},
    {0x10101, {"ISCO 42xx/67xx", "Detecting 42xx/67xx...",
               "Quorix is detecting 42xx/67xx parameter settings.\nPlease wait.", "No ISCO 42xx/67xx parameter detected."}},
    {0x10180, {"Orphimedes", "Detecting OTT Orphimedes",
               "Quorix is detecting the Orphimedes parameter settings.\nPlease wait.",
               "No OTT Orphimedes parameter detected."}},
    {0x10181, {"Thalimedes", "Detecting OTT Thalimedes",
               "Quorix is detecting the Thalimedes parameter settings.\nPlease wait.",
               "No OTT Thalimedes parameter detected."}},
    {0x10182, {"Nimbus", "Detecting OTT Nimbus", "Quorix is detecting the Nimbus parameter settings.\nPlease wait.",
               "No OTT Nimbus parameter detected."}},
    {0x10183, {"Kalesto", "Detecting OTT Kalesto", "Quorix is detecting the Kalesto parameter settings.\nPlease wait.",
               "No OTT Kalesto parameter detected."}},
    {0x10184, {"Pluvio", "Detecting OTT Pluvio", "Quorix is detecting the Pluvio parameter settings.\nPlease wait.",
               "No OTT Pluvio parameter detected."}},
    {0x10185, {"LogoSens", "Detecting OTT LogoSens...",
               "Quorix is detecting OTT LogoSens parameter settings.\nPlease wait.",
               "No OTT LogoSens parameter detected."}},
    {0x10186, {"ASOS Pluvio", "Detecting ASOS Pluvio",
               "Quorix is detecting the ASOS Pluvio parameter settings.\nPlease wait.",
               "No ASOS Pluvio parameter detected."}},
    {0x10200, {"MAWS station", "Detecting MAWS Station Settings...",
               "Quorix is detecting MAWS station settings.\nPlease wait.", "No MAWS parameters detected."}},
    {0x10201, {"WXT510", "Detecting Vaisala WXT510...", "Quorix is detecting WXT510 parameter settings.\nPlease wait.",
               "No WXT510 parameter detected."}},
    {0x10280, {"YSI 6-series sonde", "Detecting Sondes...",
               "Quorix is detecting sonde parameter settings.\nPlease wait.", "No sonde parameters detected."}},
    {0x10281, {nullptr, nullptr, nullptr, nullptr}},
    {0x10282, {"YSI6000", "Detecting YSI6000...", "Quorix is detecting YSI6000  parameter settings.\nPlease wait.",
               "No YSI6000 parameter detected."}},
    {0x10300, {nullptr, nullptr, nullptr, nullptr}},
    {0x10380, {"ATI Model A10/77 particle counter", "Detecting ATI Model A10/77...",
               "Quorix is detecting ATI Model A10/77 settings.\nPlease wait.",
               "No ATI Model A10/77 parameter detected."}},
    {0x10400, {nullptr, "Detecting Handar 555 DAS...",
               "Quorix is detecting the Handar 555 parameter settings.\nPlease wait.",
               "No Handar 555 parameter detected."}},
    {0x10401, {nullptr, "Detecting Handar 555 DAS...",
               "Quorix is detecting the Handar 555 parameter settings.\nPlease wait.",
               "No Handar 555 parameter detected."}},
    {0x10480, {"Argonaut", "Detecting SonTek Argonaut...",
               "Quorix is detecting the SonTek Argonaut parameter settings.\nPlease wait.",
               "No SonTek Argonaut parameter detected."}},
    {0x10481, {nullptr, nullptr, nullptr, nullptr}},
    {0x10482, {nullptr, nullptr, nullptr, nullptr}},
    {0x10483, {nullptr, nullptr, nullptr, nullptr}},
    {0x10484, {"Argonaut", "Detecting SonTek Argonaut...",
               "Quorix is detecting the SonTek Argonaut parameter settings.\nPlease wait.",
               "No SonTek Argonaut parameter detected."}},
    {0x10500, {nullptr, nullptr, nullptr, nullptr}},
    {0x10501, {nullptr, nullptr, nullptr, nullptr}},
    {0x10703, {nullptr, nullptr, nullptr, nullptr}},
    {0x10780, {nullptr, nullptr, nullptr, nullptr}},
};

// The remembered answer of FindDevTypeIndex. The program reads these texts
// from the GUI thread only.
int g_nLastDevType = -1;
int g_nLastDevTypeIndex = -1;
int g_nDevTypeSearches = 0;

} // namespace

void BuildRainGaugeTable(CRainGaugeDevPtrArray& table)
{
    table.DeleteAll();
    for (const RainGaugeRow& row : kRainGauges) {
        auto pDev = std::make_unique<CRainGaugeDev>();
        pDev->m_nID = row.nID;
        pDev->m_strName = row.pszName;
        pDev->m_strDesc = row.pszDesc;
        pDev->m_nUnit = row.nUnit;
        pDev->m_fResolution = row.fResolution;
        table.Add(pDev.release());
    }
}

void BuildSDI12Table(CSDI12DevPtrArray& table)
{
    table.DeleteAll();
    constexpr const char* kWXTDesc = "Wind, Air Temp, RH, BP, Rain Fall, Rain intensity";
    constexpr const char* kHydraDesc = "SDI-12 soil moisture sensor (RED:+12V;BLU:DATA;BLK:GND)";
    const std::initializer_list<DWORD> wxtNIDs = {0x00300000, 0x002F0002, 0x00260001, 0x00280000,
                                                  0x00290002, 0x002D0002, 0x00610002};
    table.Add(MakeSDI12(0, "Generic", "", {}).release());
    table.Add(MakeSDI12(1, "Vaisala WS425 Submode A", "Ultrasonic wind sensors instantaneous output",
                        {0x002F0002, 0x00300000, 0x00C00002, 0x00C10002, 0x00C20002})
                  .release());
    table.Add(MakeSDI12(2, "Vaisala WS425 Submode B", "Ultrasonic wind sensors average output",
                        {0x00310002, 0x00320000, 0x00C30002, 0x00C40000, 0x00C20002})
                  .release());
    table.Add(MakeSDI12(4, "OTT Thalimedes", "Shaft encoder level (GND:GND;SDI:DATA)", {0x003C0001}).release());
    table.Add(MakeSDI12(6, "OTT PS1", "Pressure level transducer (RED:+12V;BLU:GND;GRE:DATA)",
                        {0x003C0000, 0x00030000})
                  .release());
    table.Add(MakeSDI12(7, "Rittmeyer MPSDIT.xxx", "Submersible level transducer (RED:+12V;BLU:GND;YEL:DATA)",
                        {0x003C0001, 0x00030000})
                  .release());
    table.Add(MakeSDI12(8, "Rittmeyer MPSDIG.xxx",
                        "Gauge level transducer with process connector (0V:GND;+V:+12V;RxD:DATA)",
                        {0x003C0001, 0x00030000})
                  .release());
    table.Add(MakeSDI12(9, "Vaisala WXT510 (Rain)", kWXTDesc, wxtNIDs).release());
    auto pHail = MakeSDI12(10, "Vaisala WXT510 (Rain&Hail)",
                           "Wind, Air Temp, RH, BP, Rain Fall, Rain intensity, Hail amount, Hail intensity", wxtNIDs);
    AppendNIDs(pHail->m_ParmNIDs, {0x01A00001, 0x01A10001});
    table.Add(pHail.release());
    table.Add(MakeSDI12(11, "Stevens Hydras (Soil moisture)", kHydraDesc,
                        {0x00270001, 0x01B60000, 0x01B20000, 0x01AA0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 2 (Soil moisture)", kHydraDesc,
                        {0x019D0001, 0x01B70000, 0x01B30000, 0x01AB0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 3 (Soil moisture)", kHydraDesc,
                        {0x019E0001, 0x01B80000, 0x01B40000, 0x01AC0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 4 (Soil moisture)", kHydraDesc,
                        {0x019F0001, 0x01B90000, 0x01B50000, 0x01AD0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 5 (Soil moisture)", kHydraDesc,
                        {0x01CE0001, 0x01D20000, 0x01D60000, 0x01DA0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 6 (Soil moisture)", kHydraDesc,
                        {0x01CF0001, 0x01D30000, 0x01D70000, 0x01DB0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 7 (Soil moisture)", kHydraDesc,
                        {0x01D00001, 0x01D40000, 0x01D80000, 0x01DC0002})
                  .release());
    table.Add(MakeSDI12(11, "Stevens Hydras 8 (Soil moisture)", kHydraDesc,
                        {0x01D10001, 0x01D50000, 0x01D90000, 0x01DD0002})
                  .release());
}

void BuildRS232Table(CRS232DevPtrArray& table)
{
    table.DeleteAll();
    constexpr const char* kTDGDesc = "Total dissolved gas pressure transducer";
    table.Add(MakeRS232(0, "Generic", "", 0, 0).release());
    const struct {
        const char* pszName;
        DWORD dwNID;
    } kTDG[] = {{"YSI Model 5566", 0x00250000},
                {"YSI Model 5566 #2", 0x021C0000},
                {"YSI Model 5566 #3", 0x02E00000},
                {"YSI Model 5566 #4", 0x02E10000}};
    for (const auto& row : kTDG) {
        auto pDev = MakeRS232(1, row.pszName, kTDGDesc, 1, 10);
        pDev->m_ParmNIDs.Add(row.dwNID);
        table.Add(pDev.release());
    }
    auto pBivalve = MakeRS232(2, "BIVALVE", "BIVALVE", 1, 1);
    AppendNIDRun(pBivalve->m_ParmNIDs, 0x01F40000, 0x02050000);
    table.Add(pBivalve.release());
    auto pBivalve2 = MakeRS232(2, "BIVALVE #2", "BIVALVE #2", 1, 1);
    AppendNIDRun(pBivalve2->m_ParmNIDs, 0x02080000, 0x02130000);
    AppendNIDRun(pBivalve2->m_ParmNIDs, 0x02260000, 0x022B0000);
    table.Add(pBivalve2.release());
    auto pBivalve3 = MakeRS232(2, "BIVALVE #3", "BIVALVE #3", 1, 1);
    AppendNIDRun(pBivalve3->m_ParmNIDs, 0x022E0000, 0x023F0000);
    table.Add(pBivalve3.release());
    auto pHydePark = MakeRS232(3, "HydePark 900", "Ultrasonic proximity sensor", 1, 10);
    pHydePark->m_ParmNIDs.Add(0x003C0004);
    table.Add(pHydePark.release());
    auto pHydePark2 = MakeRS232(3, "HydePark 900 #2", "Ultrasonic proximity sensor", 1, 10);
    pHydePark2->m_ParmNIDs.Add(0x007C0004);
    table.Add(pHydePark2.release());
}

void BuildModbusTable(CModbusDevPtrArray& table)
{
    table.DeleteAll();
    for (const ModbusRow& row : kModbusRows) {
        auto pDev = std::make_unique<CModbusDev>();
        pDev->m_wID = row.wID;
        pDev->m_strName = row.pszName;
        // Every row but the generic one describes itself by its name.
        pDev->m_strDesc = row.wID == 0 ? "" : row.pszName;
        pDev->m_nSlaveAddr = row.nSlaveAddr;
        pDev->m_nBaseReg = row.nBaseReg;
        pDev->m_nFunction = row.nFunction;
        pDev->m_nDataType = row.nDataType;
        pDev->m_nBaudCode = row.nBaudCode;
        pDev->m_nFrameCode = row.nFrameCode;
        pDev->m_nTimeoutMs = row.nTimeoutMs;
        AppendModbusNIDs(row.wID, pDev->m_ParmNIDs);
        table.Add(pDev.release());
    }
}

const CmVSensorProfile& GetmVSensorProfile(int nIndex)
{
    return kmVProfiles[nIndex];
}

int GetmVSensorProfileCount()
{
    int n = 0;
    while (kmVProfiles[n].pszName != nullptr)
        ++n;
    return n;
}

int FindDevTypeIndex(int nDevType)
{
    if (g_nLastDevTypeIndex >= 0 && nDevType == g_nLastDevType)
        return g_nLastDevTypeIndex;
    ++g_nDevTypeSearches;
    for (int i = 0; i < static_cast<int>(std::size(kDevTypeTexts)); ++i) {
        if (kDevTypeTexts[i].nDevType == nDevType) {
            g_nLastDevType = nDevType;
            g_nLastDevTypeIndex = i;
            return i;
        }
    }
    return -1;
}

int GetDevTypeSearchCount()
{
    return g_nDevTypeSearches;
}

CString GetDevTypeText(int nDevType, int nKind)
{
    if (nKind < 0 || nKind > DEVTYPE_TEXT_NOTDETECTED)
        return CString();
    const int nIndex = FindDevTypeIndex(nDevType);
    if (nIndex < 0)
        return CString();
    const char* pszText = kDevTypeTexts[nIndex].texts[nKind];
    return pszText != nullptr ? CString(pszText) : CString();
}
