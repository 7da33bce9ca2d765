#include "model/CPanaConfig.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CFlowChannelDescArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CPanaRealTimeCodeArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CPanaConfig, CBaseDevConfig, 1)

void CFlowChannelDesc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strShortName << m_strLongName;
    else
        ar >> m_strShortName >> m_strLongName;
}

void CPanaRealTimeCode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strShortName << m_strLongName << m_strThirdName << m_byScale << m_byCodeID;
    else
        ar >> m_strShortName >> m_strLongName >> m_strThirdName >> m_byScale >> m_byCodeID;
}

void CPanaConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_bValid << m_bLoggerAttached << m_dwID << m_strModel << m_nNumLogChanel << m_byFlag
           << m_byNumLogEntityCodeList << m_byNumRealtimeEntityCodeList << m_byNumFlowChanel << m_nNumStoragePage
           << m_byMaxStoredSiteParmList << m_byMaxStoredSiteLog;
        m_FlowChannels.Serialize(ar);
        ar << kCodeLists;
        for (CPanaRealTimeCodeArray& codes : m_CodeLists)
            codes.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bValid >> m_bLoggerAttached >> m_dwID >> m_strModel >> m_nNumLogChanel >> m_byFlag >>
        m_byNumLogEntityCodeList >> m_byNumRealtimeEntityCodeList >> m_byNumFlowChanel >> m_nNumStoragePage >>
        m_byMaxStoredSiteParmList >> m_byMaxStoredSiteLog;
    m_FlowChannels.Serialize(ar);
    int nLists = 0;
    ar >> nLists;
    if (nLists < 0 || nLists > kCodeLists)
        AfxThrowArchiveException(CArchiveException::badIndex, "CPanaConfig: more code lists than flow channels");
    for (int i = 0; i < nLists; ++i)
        m_CodeLists[static_cast<size_t>(i)].Serialize(ar);
}
