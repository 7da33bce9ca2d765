#include "services/CFloxwebLIVEXMLFile.h"

#include "comm/TimeZoneOffset.h"
#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "core/TextEscape.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/afx/CException.h"
#include "project/CQuorixDoc.h"
#include "services/CFloxwebLIVE.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/win/WinFiles.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The month after the one that holds time, at its first second.
CTime NextMonth(const CTime& time)
{
    const int month = time.GetMonth() == 12 ? 1 : time.GetMonth() + 1;
    const int year = time.GetMonth() == 12 ? time.GetYear() + 1 : time.GetYear();
    return CTime(year, month, 1, 0, 0, 0);
}

// The parameter's monthly data files that hold at least one record, from
// the month of start on up to next month (a logger clock a little ahead),
// oldest first.
std::vector<CString> ListParmDataFiles(CTime start, const CParmObj& parm, LPCTSTR projectPath)
{
    std::vector<CString> files;
    const CBaseDataSrc* pSrc = parm.GetOwner();
    if (!pSrc)
        return files;
    const CTime last = NextMonth(CTime::GetCurrentTime());
    const CTime first = start.GetTime() < 0 ? CTime(1970, 1, 1, 0, 0, 0) : start;
    for (CTime month(first.GetYear(), first.GetMonth(), 1, 0, 0, 0); month <= last; month = NextMonth(month)) {
        const CString folder = GetMonthlyDataFolder(projectPath, month);
        const CString path = CDataStorage::MakeStorageFileName(folder, *pSrc, parm);
        if (CDataFile::GetNumRec(path) > 0)
            files.push_back(path);
    }
    if (files.empty())
        GetDebugObj().DiagPrintf("Report: no data found.\n");
    return files;
}

CBaseDataSrc* NodeDataSrc(CQuorixDoc& doc, const CKiv_DevNode& node)
{
    return doc.GetDataSrc(node.GetDataSrcIdx());
}

// A device is posted while its data source is there, enabled and not
// deleted.
bool IsLiveDataSrc(const CBaseDataSrc* pDataSrc)
{
    return pDataSrc && pDataSrc->IsEnabled() && !pDataSrc->IsDeleted();
}

// Opens a data file for reading and checks both headers; a damaged file
// reads as one that cannot be opened.
BOOL OpenDataFile(CDataFile& file)
{
    try {
        if (!file.OpenFile(CCryptoBaseFile::OpenRead))
            return FALSE;
        if (file.CheckFileHeader(nullptr) && file.CheckParmHeader(nullptr))
            return TRUE;
    } catch (CFileException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    }
    file.Close();
    return FALSE;
}

} // namespace

// The program's temporary folder is made when it is missing, so that the
// first post after an installation finds it.
static void EnsureTempFolder()
{
    if (!::FileExists(GetTempFolder()))
        ::CreateDirectoryTree(GetTempFolder());
}

CString CFloxwebLIVEXMLFile::MakeSetupFilePath(LPCTSTR projectPath)
{
    EnsureTempFolder();
    CString name;
    name.Format("~%s_FloxwebLIVE_Setup.xml", ExtractFileTitle(projectPath).GetString());
    return MakeTempFilePath(name);
}

CString CFloxwebLIVEXMLFile::MakeDataFilePath(LPCTSTR projectPath, int nDeviceID)
{
    EnsureTempFolder();
    CString name;
    name.Format("~%s_%d_FloxwebLIVE_Data.xml", ExtractFileTitle(projectPath).GetString(), nDeviceID);
    return MakeTempFilePath(name);
}

void CFloxwebLIVEXMLFile::Write(LPCTSTR text)
{
    if (!WriteString(text))
        AfxThrowFileException(CFileException::generic, -1, GetPathName());
}

void CFloxwebLIVEXMLFile::XMLWriteVersion(int nVersion)
{
    CString text;
    text.Format("<Version>%d.%02d</Version>", nVersion / 100, nVersion % 100);
    Write(text);
}

void CFloxwebLIVEXMLFile::XMLWriteDevUID(LPCTSTR projectUUID, int nDeviceID)
{
    // The project UUID is the program's own text, but a project file can
    // hold anything there.
    Write("<DevUID>" + EscapeXmlText(MakeFloxwebDevUID(projectUUID, nDeviceID)) + "</DevUID>");
}

void CFloxwebLIVEXMLFile::XMLWriteDevList(CQuorixDoc& doc, LPCTSTR projectUUID, int nOffset)
{
    for (int s = 0; s < doc.m_SiteArray.GetSize(); ++s) {
        CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(s);
        for (int d = 0; pSite && d < pSite->GetDevCount(); ++d) {
            CKiv_DevNode* pNode = pSite->GetDev(d);
            if (!pNode || pNode->GetDataSrcIdx() == -1)
                continue;
            CBaseDataSrc* pDataSrc = NodeDataSrc(doc, *pNode);
            if (!IsLiveDataSrc(pDataSrc))
                continue;
            if (pDataSrc->GetParmObjCount() > 0 && pDataSrc->IsReprogramRequired())
                continue;
            XMLWriteDev(doc, *pNode, projectUUID, nOffset, *pDataSrc);
            XMLWriteDev_SensorList(doc, *pNode, projectUUID, *pDataSrc);
            for (int c = 0; c < pNode->GetChildCount(); ++c) {
                CKiv_DevNode* pChild = pNode->GetChild(c);
                if (!pChild || pChild->GetDataSrcIdx() == pNode->GetDataSrcIdx())
                    continue;
                CBaseDataSrc* pChildSrc = NodeDataSrc(doc, *pChild);
                if (!IsLiveDataSrc(pChildSrc))
                    continue;
                XMLWriteDev(doc, *pChild, projectUUID, nOffset, *pChildSrc);
                XMLWriteDev_SensorList(doc, *pChild, projectUUID, *pChildSrc);
            }
        }
    }
}

void CFloxwebLIVEXMLFile::XMLWriteDev(CQuorixDoc&, CKiv_DevNode& node, LPCTSTR projectUUID, int nOffset,
                                      CBaseDataSrc& dataSrc)
{
    Write("<Dev>");
    XMLWriteDevUID(projectUUID, dataSrc.GetDeviceID());
    CString text;
    text.Format("<DevID>0x%08x</DevID>", static_cast<unsigned>(node.GetDevNID()));
    Write(text);
    Write("<Name>" + EscapeXmlText(node.GetDisplayName()) + "</Name>");
    text.Format("<Offset>%d</Offset>", nOffset);
    Write(text);
    Write("</Dev>");
}

void CFloxwebLIVEXMLFile::XMLWriteDev_SensorList(CQuorixDoc& doc, CKiv_DevNode& node, LPCTSTR projectUUID,
                                                 CBaseDataSrc& dataSrc)
{
    Write("<SensorList>");
    XMLWriteDevUID(projectUUID, dataSrc.GetDeviceID());
    if (node.GetChildCount() == 0) {
        XMLWriteSelfSensor(dataSrc, node.GetDevNID());
    } else {
        int nWritten = 0;
        for (int c = 0; c < node.GetChildCount(); ++c) {
            CKiv_DevNode* pChild = node.GetChild(c);
            // Children on a data source of their own are devices, listed
            // as such.
            if (!pChild || pChild->GetDataSrcIdx() != node.GetDataSrcIdx())
                continue;
            XMLWriteSensor(doc, *pChild, pChild->m_nSensorUID >= 0 ? pChild->m_nSensorUID : c);
            ++nWritten;
        }
        if (nWritten == 0)
            GetDebugObj().DiagPrintf("***XMLWriteDev_SensorList: Empty secondary parmlist.");
    }
    Write("</SensorList>");
}

void CFloxwebLIVEXMLFile::XMLWriteSensor(CQuorixDoc& doc, CKiv_DevNode& node, int nSensorNo)
{
    CString text;
    text.Format("<Sensor><SenID>0x%08x</SenID><SenNo>%d</SenNo>", static_cast<unsigned>(node.GetDevNID()),
                nSensorNo);
    Write(text);
    XMLWriteSensorParmList(doc, node);
    Write("</Sensor>");
}

void CFloxwebLIVEXMLFile::XMLWriteSelfSensor(CBaseDataSrc& dataSrc, DWORD dwDevNID)
{
    CString text;
    text.Format("<Sensor><SenID>0x%08x</SenID><SenNo>%d</SenNo>", static_cast<unsigned>(dwDevNID), 0);
    Write(text);
    Write("<ParmList>");
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        if (CParmObj* pParm = dataSrc.GetParmObj(i))
            XMLWriteParm(*pParm, 0);
    }
    Write("</ParmList>");
    Write("</Sensor>");
}

void CFloxwebLIVEXMLFile::XMLWriteSensorParmList(CQuorixDoc& doc, CKiv_DevNode& node)
{
    const int nMeta = node.GetDevNID() == kMetaSensorNID ? 1 : 0;
    Write("<ParmList>");
    for (int a = 0; a < node.GetParmAddrCount(); ++a) {
        const CKiv_ParmAddr* pAddr = node.GetParmAddr(a);
        CBaseDataSrc* pDataSrc = pAddr ? doc.GetDataSrc(pAddr->m_nDataSrcIdx) : nullptr;
        if (!pDataSrc || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
            continue;
        if (CParmObj* pParm = pDataSrc->GetParmObj(pAddr->m_nParmIdx))
            XMLWriteParm(*pParm, nMeta);
    }
    Write("</ParmList>");
}

void CFloxwebLIVEXMLFile::XMLWriteParm(CParmObj& parm, int nMeta)
{
    // The parameter number: unique within its data source.
    CString text;
    text.Format("<Parm><ParmNo>%d</ParmNo><ID>0x%08x</ID><Meta>%d</Meta></Parm>", parm.GetUniqueID(),
                static_cast<unsigned>(parm.GetDevParmNID()), nMeta);
    Write(text);
}

int CFloxwebLIVEXMLFile::XMLWriteDataParmList(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nLimit, int nParmIndex,
                                              CTime endTime)
{
    Write("<ParmList>");
    const int nCount = dataSrc.GetParmObjCount();
    const bool bOne = nParmIndex >= 0 && nParmIndex < nCount;
    int nWritten = 0;
    for (int i = 0; i < nCount && nWritten < nLimit; ++i) {
        if (bOne && i != nParmIndex)
            continue;
        CParmObj* pParm = dataSrc.GetParmObj(i);
        if (!pParm)
            AfxThrowFileException(CFileException::generic);
        if (pParm->IsEnabled())
            nWritten += XMLWriteParmData(doc, *pParm, nLimit - nWritten, endTime);
        if (i == nParmIndex)
            break;
    }
    Write("</ParmList>");
    return nWritten;
}

int CFloxwebLIVEXMLFile::XMLWriteParmData(CQuorixDoc& doc, CParmObj& parm, int nLimit, CTime endTime)
{
    const CTime start(parm.GetPostTime().GetTime() + 1);
    const std::vector<CString> files = ListParmDataFiles(start, parm, doc.GetDocPathName());
    if (files.empty())
        return 0;
    m_pLastParm = &parm;
    CString text;
    text.Format("<Parm><ParmNo>%d</ParmNo><DataList>", parm.GetUniqueID());
    Write(text);
    int nWritten = 0;
    for (const CString& path : files) {
        if (nWritten >= nLimit)
            break;
        CTime lastTime;
        const int n = XMLWriteDataFile(path, start, endTime, nLimit - nWritten, lastTime);
        if (n < 0)
            AfxThrowFileException(CFileException::generic, -1, path);
        if (n > 0) {
            nWritten += n;
            parm.SetPostTime(lastTime);
        }
    }
    Write("</DataList></Parm>");
    return nWritten;
}

int CFloxwebLIVEXMLFile::XMLWriteDataFile(LPCTSTR dataFilePath, CTime startTime, CTime endTime, int nLimit,
                                          CTime& lastTime)
{
    CDataFile file(dataFilePath);
    if (!OpenDataFile(file))
        return -1;
    const CAppProfile& profile = GetAppProfile();
    const bool bFilterOrder = profile.m_bFilterTimeOrder != 0;
    const bool bGoodOnly = profile.m_bIgnoreInvalidData != 0;
    // The window's end is inclusive; 0 leaves it open.
    const bool bBounded = endTime.GetTime() != 0;
    LONG lastPassed = 1;
    bool bDuplicate = false;
    int nWritten = 0;
    CTimeStampData sample;
    while (file.ReadRec(sample)) {
        if (nWritten >= nLimit)
            break;
        const LONG time = static_cast<LONG>(sample.GetTime().GetTime());
        if (bFilterOrder) {
            if (time <= lastPassed) {
                bDuplicate = true;
                continue;
            }
            lastPassed = time;
        }
        if (time < startTime.GetTime() || (bBounded && time > endTime.GetTime()))
            continue;
        if (!bGoodOnly || sample.IsGood()) {
            XMLWriteData(sample);
            ++nWritten;
        }
        lastTime = sample.GetTime();
    }
    file.Close();
    if (bDuplicate)
        GetDebugObj().DiagPrintf("Duplicate data found in '%s'", dataFilePath);
    return nWritten;
}

void CFloxwebLIVEXMLFile::XMLWriteData(const CTimeStampData& sample)
{
    Write("<Data><TStamp>" + FormatSampleTime(sample.GetTime()) + "</TStamp><Value>" +
          FormatSampleValue(sample.GetValue()) + "</Value></Data>");
}

CString CFloxwebLIVEXMLFile::FormatSampleTime(CTime time)
{
    // The sample time moved by the configured zone against the computer's
    // standard zone, written as UTC: daylight saving of the computer's zone
    // must not shift it.
    const time_t shifted =
        static_cast<time_t>(time.GetTime()) + GetAppProfile().m_lTZOffsetSec - StandardTimeOffsetSec();
    std::tm broken{};
    char text[32] = {};
    if (!gmtime_r(&shifted, &broken) || std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &broken) == 0)
        return CString("00000000000000");
    return CString(text);
}

CString CFloxwebLIVEXMLFile::FormatSampleValue(double value)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%1.8e", value);
    std::string out = text;
    // Three exponent digits, as the service has always been sent.
    const std::size_t e = out.find('e');
    if (e != std::string::npos && out.size() - e == 4)
        out.insert(e + 2, "0");
    // The first "+" becomes "0": the data document goes unescaped, where a
    // "+" would read as a space.
    const std::size_t plus = out.find('+');
    if (plus != std::string::npos)
        out[plus] = '0';
    return CString(out.c_str());
}
