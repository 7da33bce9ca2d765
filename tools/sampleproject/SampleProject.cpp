#include "tools/sampleproject/SampleProject.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "model/DevLibServices.h"
#include "project/CQuorixDoc.h"
#include "project/channels/LoggerSensorNode.h"
#include "project/channels/SensorChannelAdder.h"

#include <memory>
#include <string>

namespace sampleproject {
namespace {

// The firmware whose records log every value as a 32-bit float.
constexpr WORD kLoggerFirmware = 800;
constexpr WORD kLoggerHardwareRev = 8;
// Where a logger node's entry says the logged values go.
constexpr int kLogToLoggerMemory = 1;
constexpr int kLogToPC = 2;

// The logger as an identification would have read it: its model and the
// intervals it logs and samples at. The channels come with its sensors.
void ConfigureLogger(CPelkParmSrc& source)
{
    CKorvaneConfig& config = *source.GetKorvaneConfig();
    config.m_wModel = kLoggerFirmware;
    config.m_wFirmware = kLoggerFirmware;
    config.m_wHardwareRev = kLoggerHardwareRev;
    config.m_dwLogInterval = kLogSeconds;
    config.m_dwSampleInterval = kSampleSeconds;
    // The logger logs; the computer uploads what it logged.
    config.SetLoggerAttached(FALSE);
}

// The logger node's settings, which the setup wizard's Log and Output
// pages show and Program Pelk writes back, are those the logger runs with.
void MatchNodeToLogger(CKiv_DevLibNode& entry, const CKorvaneConfig& config)
{
    entry.SetLogInterval(static_cast<int>(config.m_dwLogInterval));
    entry.SetSampleInterval(static_cast<int>(config.m_dwSampleInterval));
    entry.SetLogValueType(kLogValueAverage);
    entry.SetLogChoice(config.IsNotLoggerAttached() ? kLogToLoggerMemory : kLogToPC);
    entry.SetLogMemoryMode(static_cast<int>(config.m_dwLogMemoryMode));
    entry.SetLogMode(static_cast<int>(config.m_dwLogMode));
    entry.SetTriggerText(config.m_strLogModeText);
    const C420maConfigPtrArray& outputs = config.Get420maConfigs();
    entry.SetMaintSwitchEnabled(static_cast<int>(outputs.m_dwMaintSwitch));
    entry.SetMaintSwitchChannel(static_cast<int>(outputs.m_dwMaintSwitchInput));
    entry.SetGOESEnabled(static_cast<int>(outputs.m_dwGOESEnable));
    entry.SetGOESNoFormatID(static_cast<int>(outputs.m_dwGOESOmitFormatID));
    entry.SetGOESPort(static_cast<int>(outputs.m_dwGOESPort));
    entry.SetGOESFormat(static_cast<int>(outputs.m_dwGOESFormat));
    entry.SetGOESDecimals(static_cast<int>(outputs.m_dwGOESDecimals));
    entry.SetGOESInterval(static_cast<int>(outputs.m_dwGOESInterval));
    entry.SetGOESOffset(static_cast<int>(outputs.m_dwGOESOffset));
}

// One sensor added to the logger as the setup wizard's Sensor page adds
// it: a node over its library entry with the parameters chosen on its
// sheet, its channel record and parameters in the logger, the node under
// the logger.
BOOL AddSensor(CKiv_DevNode& logger, int nLoggerIdx, CBaseDataSrc& loggerDataSrc, const SampleSensor& sensor,
               std::string& error)
{
    const CKiv_DevLib* pLib = GetAppDevLib();
    const CKiv_DevLibNode* pEntry = pLib != nullptr ? pLib->FindDevLibNode(sensor.dwDevNID) : nullptr;
    if (pEntry == nullptr) {
        error = std::string("the device library holds no entry for the sensor ") + sensor.name;
        return FALSE;
    }
    std::unique_ptr<CKiv_DevNode> pNode = loggersensornode::MakeSensorNode(logger, *pEntry);
    CKiv_DevLibNode& copy = pNode->GetLibNode();
    CDWordArray nids;
    for (int k = sensor.nFirstParm; k < sensor.nFirstParm + sensor.nParmCount; ++k)
        nids.Add(MakeParmNID(kParms[k].group, kParms[k].unit));
    copy.SetParmNIDList(nids);
    copy.SetLogValueType(logger.GetLibNode().GetLogValueType());
    CSensorChannelAdder adder(nLoggerIdx, loggerDataSrc, *pNode);
    if (!adder.AddSensorChannels()) {
        error = std::string("the logger refused the sensor ") + sensor.name;
        return FALSE;
    }
    CKiv_DevNode& node = *pNode.release();
    loggersensornode::AttachSensorNode(logger, node, nLoggerIdx, sensor.name, "");
    loggersensornode::GiveSensorUID(loggerDataSrc, node);
    return TRUE;
}

// The serial port, then for a relayed logger the hop through the relaying
// logger's switched port.
void ConfigureLink(CBaseDataSrc& dataSrc, const SampleLogger& logger)
{
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(kBaudRate);
    dataSrc.SetPortInfo(info);
    CCommOption& chain = *dataSrc.GetCommOption();
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    if (logger.relayAddress != 0) {
        auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
        const std::string route = std::to_string(logger.relayAddress) + " " + std::to_string(kRelayPort);
        pHop->SetNumber(route.c_str());
        chain.AddConnection(pHop);
    }
    chain.SetTimeout(kReplyTimeout);
    dataSrc.SetDeviceAddress(logger.address);
}

BOOL AddLogger(CQuorixDoc& doc, CKiv2_SiteObj& site, const SampleLogger& logger, int interrogateSeconds,
               const SampleMode& mode, std::string& error)
{
    DWORD dwDevType = 0;
    CBaseDataSrc* pDataSrc = CQuorixDoc::NewDataSrcOfTypeCode(kPelkTypeCode, &dwDevType);
    if (pDataSrc == nullptr) {
        error = "no data source of the Pelk logger's type";
        return FALSE;
    }
    const int nIndex = static_cast<int>(doc.m_DataSrcArray.Add(pDataSrc));
    pDataSrc->createParmSrc();
    pDataSrc->SetDevType(dwDevType);
    pDataSrc->SetName(logger.name);
    // The data files are named by this id, so each logger has its own.
    pDataSrc->SetDevUniqueID(nIndex + 1);
    auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
    if (pParmSrc == nullptr) {
        error = "the Pelk data source has no Pelk parameter source";
        return FALSE;
    }
    ConfigureLogger(*pParmSrc);
    pDataSrc->SetDeviceID(logger.deviceID);
    pDataSrc->setSampleInterval(0);
    ConfigureLink(*pDataSrc, logger);
    auto& schedule = dynamic_cast<CInterrogateSch&>(*pDataSrc->GetInterrogateSch());
    schedule.SetInterval(interrogateSeconds, kInterrogateOffset);
    // A client copy polls the server on the log schedule instead of
    // interrogating the logger; an interrogating client is set up as the
    // server is.
    const bool bClient = mode.kind == SampleMode::Client;
    pDataSrc->setLogInterval(bClient ? interrogateSeconds : 0);
    schedule.SetEnabled(bClient ? FALSE : TRUE);

    // The logger's node as the setup wizard's Logger page adds it: made
    // while the data source has no parameter yet, so that the parameters
    // belong to the sensors below it. The data source takes the device type
    // of the node's library entry.
    std::unique_ptr<CKiv_DevNode> pNode = doc.MakeLoggerDevNode(nIndex, pDataSrc, FALSE);
    if (!pNode) {
        error = std::string("the device library holds no Pelk logger for ") + logger.name;
        return FALSE;
    }
    MatchNodeToLogger(pNode->GetLibNode(), *pParmSrc->GetKorvaneConfig());
    CKiv_DevNode& loggerNode = *pNode;
    site.AddDevNode(pNode.release());
    for (const SampleSensor& sensor : kSensors) {
        if (!AddSensor(loggerNode, nIndex, *pDataSrc, sensor, error))
            return FALSE;
    }
    if (pDataSrc->GetParmObjCount() != kParmCount) {
        error = std::string("the sensors of ") + logger.name + " do not log the sample's parameters";
        return FALSE;
    }
    pDataSrc->SetRingSize(kRingSize);

    CDataStorage* pStorage = doc.CreateDataStorage(pDataSrc);
    doc.m_StorageArray.Add(pStorage);
    if (!pStorage->IsOpen()) {
        error = std::string("cannot open the data files of ") + logger.name;
        return FALSE;
    }
    return TRUE;
}

// Posting to the database is on, to the project's own SQLite data source:
// the file names the source the project's own database has ("DSN=Sample1;"),
// and opening the project registers it on the user's machine.
void EnableEmbeddedDatabase(CQuorixDoc& doc)
{
    CODBCConfig& config = doc.m_ODBC.GetConfig();
    config.SetEnabled(TRUE);
    config.SetDBType(CODBCConfig::DBOther);
    config.SetDSN("DSN=" + EmbeddedDataSourceName(doc.GetPathName()) + ";");
    config.SetConnected(TRUE);
}

// The project keeps its operating mode and its server's address; opening
// it starts that mode.
void SetOperatingMode(CQuorixDoc& doc, const SampleMode& mode)
{
    switch (mode.kind) {
    case SampleMode::Server:
        doc.m_nOperatingMode = CQuorixDoc::kModeServer;
        break;
    case SampleMode::Client:
    case SampleMode::InterrogatingClient:
        doc.m_nOperatingMode = CQuorixDoc::kModeClient;
        doc.m_strServerAddress = mode.serverAddress.c_str();
        break;
    case SampleMode::Standalone:
        doc.m_nOperatingMode = CQuorixDoc::kModeStandalone;
        break;
    }
}

} // namespace

BOOL BuildSampleProject(CQuorixDoc& doc, const std::string& path, std::string& error, int interrogateSeconds,
                        const SampleMode& mode)
{
    doc.SetPathName(path.c_str(), FALSE);
    doc.m_strProjectName = kProjectName;

    auto* pSite = new CKiv2_SiteObj;
    pSite->SetName(kSiteName);
    pSite->SetSiteID(1);
    doc.m_SiteArray.Add(pSite);
    doc.m_SiteArray.m_nNextSiteID = 2;
    for (const SampleLogger& logger : kLoggers) {
        if (!AddLogger(doc, *pSite, logger, interrogateSeconds, mode, error))
            return FALSE;
    }
    doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
    EnableEmbeddedDatabase(doc);
    SetOperatingMode(doc, mode);

    if (!doc.InitNewProject()) {
        error = "cannot save the project as " + path;
        return FALSE;
    }
    return TRUE;
}

} // namespace sampleproject
