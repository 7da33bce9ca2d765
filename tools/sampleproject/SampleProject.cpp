#include "tools/sampleproject/SampleProject.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "project/CQuorixDoc.h"

#include <memory>
#include <string>

namespace sampleproject {
namespace {

// The firmware whose records log every value as a 32-bit float.
constexpr WORD kLoggerFirmware = 800;
constexpr WORD kLoggerHardwareRev = 8;

void FillParmNIDs(CDWordArray& nids)
{
    nids.RemoveAll();
    for (const SampleParm& parm : kParms)
        nids.Add(MakeParmNID(parm.group, parm.unit));
}

// The logger's channels as the sample's loggers log them; what an
// identification of the logger would have filled in.
void ConfigureChannels(CPelkParmSrc& source)
{
    CKorvaneConfig& config = *source.GetKorvaneConfig();
    config.m_wModel = kLoggerFirmware;
    config.m_wFirmware = kLoggerFirmware;
    config.m_wHardwareRev = kLoggerHardwareRev;
    config.m_dwLogInterval = kLogSeconds;
    config.m_dwSampleInterval = kSampleSeconds;
    C420maConfig* pChannel = nullptr;
    for (const SampleParm& parm : kParms) {
        if (pChannel == nullptr || pChannel->m_nType != parm.channelType) {
            pChannel = new C420maConfig;
            pChannel->m_nType = parm.channelType;
            pChannel->m_ParmNIDs.RemoveAll();
            config.m_Channels.Add(pChannel);
        }
        pChannel->m_ParmNIDs.Add(MakeParmNID(parm.group, parm.unit));
    }
    CDWordArray nids;
    FillParmNIDs(nids);
    source.GetDevNIDList().Copy(nids);
    // The logger logs; the computer uploads what it logged.
    config.SetLoggerAttached(FALSE);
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
    ConfigureChannels(*pParmSrc);
    CDWordArray nids;
    FillParmNIDs(nids);
    if (!pDataSrc->SetDeviceParmNIDList(nids, kRingSize)) {
        error = std::string("the parameter library does not hold the channels of ") + logger.name;
        return FALSE;
    }
    pDataSrc->SetDeviceID(logger.deviceID);
    pDataSrc->setSampleInterval(0);
    ConfigureLink(*pDataSrc, logger);
    auto& schedule = dynamic_cast<CInterrogateSch&>(*pDataSrc->GetInterrogateSch());
    schedule.SetInterval(interrogateSeconds, kInterrogateOffset);
    // A client copy polls the server on the log schedule instead of
    // interrogating the logger.
    const bool bClient = mode.kind == SampleMode::Client;
    pDataSrc->setLogInterval(bClient ? interrogateSeconds : 0);
    schedule.SetEnabled(bClient ? FALSE : TRUE);

    // The site tree names the logger and lists its parameters from its
    // node, as for a logger the setup wizard adds; the data
    // source takes the device type of the node's library entry.
    std::unique_ptr<CKiv_DevNode> pNode = doc.MakeLoggerDevNode(nIndex, pDataSrc, FALSE);
    if (!pNode) {
        error = std::string("the device library holds no Pelk logger for ") + logger.name;
        return FALSE;
    }
    site.AddDevNode(pNode.release());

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
