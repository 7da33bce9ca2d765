// The logger family's analog program and temperature strings: the sensor
// program written and listed (CSensorProgramWriter), and the strings of a
// sensor list prepared, a Z-Node string through its KS230 profile.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CZNodeInfo.h"
#include "drivers/korvane/loggers/LoggerProgramHooks.h"
#include "drivers/korvane/loggers/SensorProgramWriter.h"
#include "drivers/korvane/loggers/ZNodeProfileWriter.h"

#include "comm/CCommOrra.h"
#include "core/ShellServices.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Detection without updating the logger's EEPROM: the ids are only read.
constexpr BOOL kReadIdsOnly = FALSE;

std::vector<CZNodeProfileWriter::SensorId> SensorIds(const std::vector<CCommKorvane::KS230Sensor>& sensors)
{
    std::vector<CZNodeProfileWriter::SensorId> ids;
    for (const CCommKorvane::KS230Sensor& sensor : sensors) {
        CZNodeProfileWriter::SensorId id{};
        std::copy(std::begin(sensor.id), std::end(sensor.id), id.begin());
        ids.push_back(id);
    }
    return ids;
}

void TakeNodeRecords(CZNodeInfoPtrArray& nodes, const std::vector<std::vector<BYTE>>& records)
{
    nodes.DeleteAll();
    for (const std::vector<BYTE>& record : records) {
        if (record.size() < static_cast<size_t>(CZNodeInfoObj::RecordSize))
            continue;
        auto pNode = std::make_unique<CZNodeInfoObj>();
        pNode->SetFromRecord(record.data());
        nodes.Add(pNode.release());
    }
}

} // namespace

// ---------------------------------------------------------------- the analog program

BOOL CKorvaneParmSrc::wrSensorProgram(C420maConfigPtrArray& sensors, BOOL bForceSingleRecord)
{
    CKorvaneConfig* pConfig = RequireConfig("wrSensorProgram");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    CSensorProgramWriter writer(*m_pComm, DeviceAddress(), pConfig->m_wFirmware, GetStatusWnd());
    return writer.WriteProgram(sensors, bForceSingleRecord);
}

BOOL CKorvaneParmSrc::dumpSensorProgram()
{
    CKorvaneConfig* pConfig = RequireConfig("dumpSensorProgram");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    CSensorProgramWriter writer(*m_pComm, DeviceAddress(), pConfig->m_wFirmware, GetStatusWnd());
    return writer.DumpProgram();
}

// ---------------------------------------------------------------- strings

BOOL CKorvaneParmSrc::programStringSensors(C420maConfigPtrArray& sensors)
{
    CKorvaneConfig* pConfig = RequireConfig("programStringSensors");
    if (pConfig == nullptr)
        return FALSE;
    C420maConfigPtrArray& own = pConfig->m_Channels;
    for (int i = 0; i < sensors.GetSize(); ++i) {
        C420maConfig* pEntry = sensors.GetAt(i);
        if (pEntry == nullptr
            || (pEntry->m_nType != C420maConfig::TypeKS230 && pEntry->m_nType != C420maConfig::TypeZNode))
            continue;
        C420maConfig* pPartner = i < own.GetSize() ? own.GetAt(i) : nullptr;
        if (pPartner == nullptr) {
            CString text;
            text.Format("No device channel %d for the string.", i);
            ReportError("programStringSensors", text);
            return FALSE;
        }
        const BOOL bDone = pEntry->m_nType == C420maConfig::TypeKS230 ? programKS230String(*pEntry, *pPartner)
                                                                       : programZNodeString(*pEntry, *pPartner);
        if (!bDone)
            return FALSE;
    }
    return TRUE;
}

BOOL CKorvaneParmSrc::programZNodeString(C420maConfig& entry, C420maConfig& partner)
{
    if (!m_pComm)
        return FALSE;
    const int nPort = entry.m_nChannel;
    std::vector<std::vector<BYTE>> records;
    std::vector<CCommKorvane::KS230Sensor> sensors;
    if (!m_pComm->RdZNodeInfo(records, nPort, DeviceAddress())
        || !m_pComm->DetectKS230(sensors, kReadIdsOnly, nPort, DeviceAddress()))
        return FALSE;
    CZNodeInfoPtrArray nodes;
    TakeNodeRecords(nodes, records);
    if (nodes.GetSize() != static_cast<int>(sensors.size())) {
        ShowWarningBox("Mismatch number of ZNodeSN and ZNode Temp ID.");
        return FALSE;
    }

    const CString path = CZNodeProfileWriter::ProfilePath(GetDeviceID());
    switch (CZNodeProfileWriter::Write(path, nodes, SensorIds(sensors), entry.m_NodeList)) {
    case CZNodeProfileWriter::Result::Written:
        break;
    case CZNodeProfileWriter::Result::UnknownNode:
        ShowWarningBox("Quorix has found an unidentified Z-Node ID from the string.  It is possible that one or "
                       "more Z-Node has been swapped out.  Please redetect Z-Node string if this is the case.");
        return FALSE;
    case CZNodeProfileWriter::Result::FileError: {
        CString text;
        text.Format("Fail writing '%s'.", static_cast<LPCTSTR>(path));
        ReportError("programZNodeString", text);
        return FALSE;
    }
    default:
        return FALSE;
    }
    entry.m_StringSetup.m_strName = path;
    return programKS230String(entry, partner);
}

BOOL CKorvaneParmSrc::programKS230String(C420maConfig& entry, C420maConfig& partner)
{
    CKS230StringProgrammer* pProgrammer = GetKS230StringProgrammer();
    if (pProgrammer == nullptr) {
        ReportError("programKS230String", "No KS230 string programmer.");
        ShowWarningBox("This version cannot program KS230 temperature strings.");
        return FALSE;
    }
    return pProgrammer->ProgramKS230String(*this, entry, partner);
}
