#include "datasrc/DeviceKinds.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CHoistrelDataSrc.h"
#include "datasrc/CHydrolabDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CInsituDataSrc.h"
#include "datasrc/CKalestoDataSrc.h"
#include "datasrc/CKorvaneCDOMDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CNTWCGaugeDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPanaDF868DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "datasrc/CZAPSDataSrc.h"

#include <cstring>

namespace {

// The run view's buttons of the kinds that do not take the others'.
constexpr RunViewButtons kLoggerButtons{"&Interrogate", TRUE, RunButton::Enable, RunButton::Enable};
constexpr RunViewButtons kImportButtons{"&Import", FALSE, RunButton::Disable, RunButton::Enable};
constexpr RunViewButtons kReadOnceButtons{"&Read Once", FALSE, RunButton::Disable, RunButton::Disable};
// The OTT gauges, the MAWS and the sonde keep their buttons as they are.
constexpr RunViewButtons kKeptButtons{nullptr, FALSE, RunButton::Keep, RunButton::Keep};

// The OTT Nimbus's own serial interface runs at 19200, as the WXT510's
// does on every connection.
constexpr SerialDefaults kNimbusSerial{19200, 9600};
constexpr SerialDefaults kWXT510Serial{19200, 19200};

constexpr PropSheetPages Sheet(PropSheetSchedule schedule, PropSheetDevPage page)
{
    return {true, schedule, page};
}
constexpr PropSheetSchedule kAlways = PropSheetSchedule::Always;
constexpr PropSheetSchedule kStandAlone = PropSheetSchedule::StandAlone;
constexpr PropSheetSchedule kNoSchedule = PropSheetSchedule::None;
using Page = PropSheetDevPage;

// A row leaves out what its kind does not have: those fields take the
// defaults of DeviceKinds.h, which the compiler would otherwise warn of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const DeviceKind kDeviceKinds[] = {
    {.name = "Modbus", .nTypeCode = 1, .pClass = RUNTIME_CLASS(CModbusDataSrc), .nSimTypeCode = 3,
     .pSimClass = RUNTIME_CLASS(CSimModbusDataSrc), .dwWizardType = 0x10281, .dwCreationType = 0x10281,
     .bNewInSimulation = true, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .simulator = "modbus_ascii_sim.py", .fuzzHarness = "modbusascii"},
    {.name = "YSI 6-series sonde", .nTypeCode = 2, .pClass = RUNTIME_CLASS(CSondeDataSrc), .nSimTypeCode = 4,
     .pSimClass = RUNTIME_CLASS(CSimSondeDataSrc), .dwWizardType = 0x10280, .dwCreationType = 0x140000,
     .libTypes = {0x140000, 0x14007F}, .bNewInSimulation = true, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::Sonde, .propSheet = Sheet(kAlways, Page::Sonde), .buttons = kKeptButtons,
     .simulator = "sonde6000_sim.py", .fuzzHarness = "sonde"},
    {.name = "Vaisala MAWS", .nTypeCode = 5, .pClass = RUNTIME_CLASS(CMAWSDataSrc), .nSimTypeCode = 6,
     .pSimClass = RUNTIME_CLASS(CSimMAWSDataSrc), .dwWizardType = 0x10200, .dwCreationType = 0x130003,
     .libTypes = {0x130003, 0x130003}, .bNewInSimulation = true, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::MAWS, .propSheet = Sheet(kAlways, Page::MAWS), .buttons = kKeptButtons,
     .simulator = "maws_sim.py", .fuzzHarness = "maws"},
    {.name = "ISCO 67xx sampler", .nTypeCode = 7, .pClass = RUNTIME_CLASS(CISCO6700DataSrc), .nSimTypeCode = 8,
     .pSimClass = RUNTIME_CLASS(CSimISCO6700DataSrc), .dwWizardType = 0x10100, .dwCreationType = 0x10100,
     .dwOtherWizardType = 0x10101, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kStandAlone, Page::ISCO67xx), .simulator = "isco_sim.py", .fuzzHarness = "isco"},
    {.name = "ATI A10/77 particle counter", .nTypeCode = 9, .pClass = RUNTIME_CLASS(CATIPartCounterDataSrc),
     .nSimTypeCode = 10, .pSimClass = RUNTIME_CLASS(CSimATIPartCounterDataSrc), .dwWizardType = 0x10380,
     .dwCreationType = 0x10380, .simulator = "partcounter_sim.py", .fuzzHarness = "partcounter"},
    {.name = "OTT Orphimedes", .nTypeCode = 11, .pClass = RUNTIME_CLASS(COTTOrphiDataSrc), .dwWizardType = 0x10180,
     .dwCreationType = 0x120000, .libTypes = {0x120000, 0x120000}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::Orphi, .propSheet = Sheet(kAlways, Page::Orphi), .buttons = kKeptButtons,
     .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "OTT Thalimedes", .nTypeCode = 13, .pClass = RUNTIME_CLASS(COTTThaliDataSrc), .dwWizardType = 0x10181,
     .dwCreationType = 0x120001, .libTypes = {0x120001, 0x120001}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::Thali, .propSheet = Sheet(kAlways, Page::Thali), .buttons = kKeptButtons,
     .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "OTT Nimbus", .nTypeCode = 15, .pClass = RUNTIME_CLASS(COTTNimbusDataSrc), .dwWizardType = 0x10182,
     .dwCreationType = 0x120002, .libTypes = {0x120002, 0x120002}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::Nimbus, .propSheet = Sheet(kAlways, Page::Nimbus), .buttons = kKeptButtons,
     .serial = kNimbusSerial, .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "Korvane Orra630", .nTypeCode = 17, .pClass = RUNTIME_CLASS(COrra630DataSrc), .dwWizardType = 0x10081,
     .dwCreationType = 0x10081, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Orra630), .simulator = "orra_sim.py", .fuzzHarness = "pelk"},
    {.name = "Korvane Orra830", .nTypeCode = 18, .pClass = RUNTIME_CLASS(COrra830DataSrc), .dwWizardType = 0x10080,
     .dwCreationType = 0x10080, .wizardPages = WizardPages::Both, .propSheet = Sheet(kAlways, Page::Orra830), .simulator = "orra_sim.py",
     .fuzzHarness = "pelk"},
    {.name = "OTT Kalesto", .nTypeCode = 19, .pClass = RUNTIME_CLASS(CKalestoDataSrc), .dwWizardType = 0x10183,
     .dwCreationType = 0x10183, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Logger), .simulator = "kalesto_sim.py", .fuzzHarness = "kalesto"},
    {.name = "YSI 6000", .nTypeCode = 20, .pClass = RUNTIME_CLASS(C6000DataSrc), .dwWizardType = 0x10282,
     .dwCreationType = 0x10282, .setupPage = DeviceSetupPage::Sonde, .propSheet = Sheet(kAlways, Page::Sonde), .simulator = "sonde6000_sim.py",
     .fuzzHarness = "sonde"},
    {.name = "OTT Pluvio", .nTypeCode = 21, .pClass = RUNTIME_CLASS(CPluvioDataSrc), .dwWizardType = 0x10184,
     .dwCreationType = 0x10184, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Pluvio), .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "Handar 555", .nTypeCode = 22, .pClass = RUNTIME_CLASS(CHandar555DataSrc), .dwWizardType = 0x10400,
     .dwCreationType = 0x10400, .propSheet = Sheet(kAlways, Page::None), .simulator = "handar_sim.py", .fuzzHarness = "handar"},
    {.name = "SonTek Argonaut", .nTypeCode = 23, .pClass = RUNTIME_CLASS(CSontekDataSrc), .dwWizardType = 0x10480,
     .dwCreationType = 0x10480, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::None), .simulator = "sontek_sim.py", .fuzzHarness = "sontek"},
    {.name = "Hydrolab H2O", .nTypeCode = 24, .pClass = RUNTIME_CLASS(CH2ODataSrc), .dwWizardType = 0x10501,
     .dwCreationType = 0x10501, .bCatalogued = true, .simulator = "polled_sim.py", .fuzzHarness = "polledlines"},
    {.name = "Korvane Orra230", .nTypeCode = 25, .pClass = RUNTIME_CLASS(COrra230DataSrc), .dwWizardType = 0x10082,
     .dwCreationType = 0x10082, .wizardPages = WizardPages::Both, .propSheet = Sheet(kStandAlone, Page::Orra230), .simulator = "orra_sim.py",
     .fuzzHarness = "pelk"},
    {.name = "OTT LogoSens", .nTypeCode = 26, .pClass = RUNTIME_CLASS(CLogoSensDataSrc), .dwWizardType = 0x10185,
     .dwCreationType = 0x10185, .bCatalogued = true, .propSheet = Sheet(kAlways, Page::None), .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "OTT ASOS Pluvio", .nTypeCode = 27, .pClass = RUNTIME_CLASS(CASOSPluvioDataSrc),
     .dwWizardType = 0x10186, .dwCreationType = 0x10186, .simulator = "ott_sim.py", .fuzzHarness = "ott"},
    {.name = "Handar 3P", .nTypeCode = 28, .pClass = RUNTIME_CLASS(CHandar3PDataSrc), .dwWizardType = 0x10401,
     .dwCreationType = 0x10401, .propSheet = Sheet(kAlways, Page::Handar3P), .simulator = "handar_sim.py", .fuzzHarness = "handar"},
    {.name = "Raymarine L760", .nTypeCode = 29, .pClass = RUNTIME_CLASS(CRayL760DataSrc), .dwWizardType = 0x10580,
     .dwCreationType = 0x10580, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kNoSchedule, Page::RayL760), .simulator = "nmea_sim.py", .fuzzHarness = "nmea"},
    {.name = "Sentex Scentograph", .nTypeCode = 30, .pClass = RUNTIME_CLASS(CSentexDataSrc),
     .dwWizardType = 0x10600, .dwCreationType = 0x10600, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Sentex), .simulator = "keyword_peer.py", .fuzzHarness = "keywordlink"},
    {.name = "Generic 4-20mA sensor", .nTypeCode = 31, .pClass = RUNTIME_CLASS(CGen420maDataSrc),
     .dwWizardType = 0x10700, .dwCreationType = 0x10700, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Logger), .simulator = "analog_sim.py", .fuzzHarness = "pelk"},
    {.name = "Hydrolab DataSonde", .nTypeCode = 32, .pClass = RUNTIME_CLASS(CDataSondeDataSrc),
     .dwWizardType = 0x10500, .dwCreationType = 0x10500, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .simulator = "polled_sim.py", .fuzzHarness = "polledlines"},
    {.name = "ZAPS", .nTypeCode = 33, .pClass = RUNTIME_CLASS(CZAPSDataSrc), .dwWizardType = 0x10780,
     .dwCreationType = 0x10780, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .simulator = "polled_zaps.py", .fuzzHarness = "polledlines"},
    {.name = "Generic multi 4-20mA sensor", .nTypeCode = 34, .pClass = RUNTIME_CLASS(CMulti420maDataSrc),
     .dwWizardType = 0x10701, .dwCreationType = 0x10701, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Logger), .simulator = "analog_sim.py", .fuzzHarness = "pelk"},
    {.name = "SonTek Argonaut ADV", .nTypeCode = 35, .pClass = RUNTIME_CLASS(CSontekADVDataSrc),
     .dwWizardType = 0x10483, .dwCreationType = 0x10483, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::None), .simulator = "sontek_sim.py", .fuzzHarness = "sontek"},
    {.name = "In-Situ Troll 9000", .nTypeCode = 36, .pClass = RUNTIME_CLASS(CTroll9000DataSrc),
     .dwWizardType = 0x10800, .dwCreationType = 0x10800, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .simulator = "polled_sim.py", .fuzzHarness = "polledlines"},
    {.name = "Panametrics DF868", .nTypeCode = 37, .pClass = RUNTIME_CLASS(CPanaDF868DataSrc),
     .dwWizardType = 0x10680, .dwCreationType = 0x1c0000, .libTypes = {0x1c0000, 0x1c0000}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .propSheet = Sheet(kAlways, Page::None), .dwPCSensorNID = 0x001C0000, .simulator = "df868_sim.py",
     .fuzzHarness = "df868"},
    {.name = "Generic mV sensor", .nTypeCode = 38, .pClass = RUNTIME_CLASS(CGenmVDataSrc), .dwWizardType = 0x10702,
     .dwCreationType = 0x10702, .wizardPages = WizardPages::Both, .propSheet = Sheet(kAlways, Page::Logger), .simulator = "analog_sim.py",
     .fuzzHarness = "pelk"},
    {.name = "Korvane KS230", .nTypeCode = 39, .pClass = RUNTIME_CLASS(CKS230DataSrc), .dwWizardType = 0x10083,
     .dwCreationType = 0x10083, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Logger), .simulator = "prog_sim.py", .fuzzHarness = "pelk"},
    {.name = "Generic import", .nTypeCode = 40, .pClass = RUNTIME_CLASS(CGenImportDataSrc), .dwWizardType = 0x10703,
     .dwCreationType = 0x10703, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::Import), .buttons = kImportButtons, .fuzzHarness = "import"},
    {.name = "SonTek Argonaut SW", .nTypeCode = 41, .pClass = RUNTIME_CLASS(CSontekSWDataSrc),
     .dwWizardType = 0x10484, .dwCreationType = 0x10484, .bCatalogued = true, .wizardPages = WizardPages::Both,
     .propSheet = Sheet(kAlways, Page::None), .simulator = "sontek_sim.py", .fuzzHarness = "sontek"},
    {.name = "Pelk data logger", .nTypeCode = 42, .pClass = RUNTIME_CLASS(CPelkDataSrc), .dwWizardType = 0x10084,
     .dwCreationType = 0x100001, .libTypes = {0x100001, 0x10000E}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .setupPage = DeviceSetupPage::Logger, .propSheet = Sheet(kAlways, Page::Logger), .buttons = kLoggerButtons,
     .simulator = "pelk_sim.py", .fuzzHarness = "pelk"},
    {.name = "Korvane nano-Q", .nTypeCode = 43, .pClass = RUNTIME_CLASS(CNanoQDataSrc), .dwWizardType = 0x10085,
     .dwCreationType = 0x10085, .propSheet = Sheet(kAlways, Page::None), .simulator = "onewire_sim.py", .fuzzHarness = "onewire"},
    {.name = "Vaisala WXT510", .nTypeCode = 44, .pClass = RUNTIME_CLASS(CWXT510DataSrc), .dwWizardType = 0x10201,
     .dwCreationType = 0x10201, .libTypes = {0x130001, 0x130001}, .bCatalogued = true,
     .wizardPages = WizardPages::Both, .propSheet = Sheet(kNoSchedule, Page::WXT510), .buttons = kReadOnceButtons, .serial = kWXT510Serial,
     .dwPCSensorNID = 0x00130001, .simulator = "wxt_sim.py", .fuzzHarness = "wxtcomposite"},
    {.name = "Korvane QualSense", .nTypeCode = 46, .pClass = RUNTIME_CLASS(CQualSenseDataSrc),
     .dwWizardType = 0x10086, .dwCreationType = 0x10086, .propSheet = Sheet(kAlways, Page::None), .simulator = "pelk_sim.py", .fuzzHarness = "pelk"},
    {.name = "Inficon DOREVOR", .nTypeCode = 47, .pClass = RUNTIME_CLASS(CInficonDataSrc), .dwWizardType = 0x10880,
     .dwCreationType = 0x10880, .bCatalogued = true, .wizardPages = WizardPages::AdvancedOnly,
     .propSheet = Sheet(kAlways, Page::None), .simulator = "keyword_peer.py", .fuzzHarness = "keywordlink"},
    {.name = "Korvane CDOM", .nTypeCode = 48, .pClass = RUNTIME_CLASS(CKorvaneCDOMDataSrc),
     .dwWizardType = 0x10010E, .dwCreationType = 0x10010E, .libTypes = {0x10010E, 0x10010E},
     .dwPCSensorNID = 0x0010010E, .simulator = "polled_cdom.py", .fuzzHarness = "polledlines"},
    {.name = "NTWC gauge", .nTypeCode = 49, .pClass = RUNTIME_CLASS(CNTWCGaugeDataSrc), .dwWizardType = 0x1D001D,
     .dwCreationType = 0x1D001D, .libTypes = {0x1D001D, 0x1D001D}, .dwPCSensorNID = 0x001D001D,
     .simulator = "polled_sim.py", .fuzzHarness = "polledlines"},
    // The winch has no device type of the library; its code lets a project
    // hold one, and no new device is made as one.
    {.name = "Hoistrel winch", .nTypeCode = 50, .pClass = RUNTIME_CLASS(CHoistrelDataSrc),
     .dwWizardType = CHoistrelDataSrc::kDevType, .simulator = "prog_sim.py", .fuzzHarness = "pelk"},
};
#pragma GCC diagnostic pop

} // namespace

std::span<const DeviceKind> DeviceKinds()
{
    return kDeviceKinds;
}

const DeviceKind* FindDeviceKindOfClass(const CRuntimeClass* pClass)
{
    if (pClass == nullptr)
        return nullptr;
    for (const DeviceKind& kind : kDeviceKinds) {
        if (kind.pClass == pClass || std::strcmp(kind.pClass->m_lpszClassName, pClass->m_lpszClassName) == 0)
            return &kind;
    }
    return nullptr;
}

const DeviceKind* FindDeviceKindOfWizardType(DWORD dwWizardType)
{
    for (const DeviceKind& kind : kDeviceKinds)
        if (kind.dwWizardType == dwWizardType)
            return &kind;
    return nullptr;
}

const DeviceKind* FindDeviceKindOfDevType(DWORD dwDevType)
{
    for (const DeviceKind& kind : kDeviceKinds) {
        const bool bOther = kind.dwOtherWizardType != 0 && kind.dwOtherWizardType == dwDevType;
        const bool bCreation = kind.dwCreationType != 0 && kind.dwCreationType == dwDevType;
        if (kind.dwWizardType == dwDevType || bOther || bCreation)
            return &kind;
    }
    return nullptr;
}
