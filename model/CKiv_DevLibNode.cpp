#include "model/CKiv_DevLibNode.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CKiv_DevLibNode, CObject, 1)

CKiv_DevLibNode::~CKiv_DevLibNode()
{
    m_DefParmList.DeleteAll();
    m_AltParmList.DeleteAll();
}

CKiv_DevLibNode* CKiv_DevLibNode::CopyFrom(const CKiv_DevLibNode& other)
{
    if (&other == this)
        return this;
    m_dwNID = other.m_dwNID;
    m_nCategory = other.m_nCategory;
    m_dwDevCap = other.m_dwDevCap;
    m_nType = other.m_nType;
    m_nSubType = other.m_nSubType;
    m_bVisible = other.m_bVisible;
    m_strModel = other.m_strModel;
    m_strSubModel = other.m_strSubModel;
    m_strName = other.m_strName;
    m_strDesc = other.m_strDesc;
    m_strThumbImg = other.m_strThumbImg;
    m_strFullImg = other.m_strFullImg;
    m_strLocalSpecSheet = other.m_strLocalSpecSheet;
    m_strLocalAppNote = other.m_strLocalAppNote;
    m_strLocalManual = other.m_strLocalManual;
    // The web links stay: a node's copy keeps the links it was given.
    m_nParmListType = other.m_nParmListType;
    m_bAutoDetect = other.m_bAutoDetect;
    m_nMaxNumParmAllow = other.m_nMaxNumParmAllow;
    m_bParmListEditable = other.m_bParmListEditable;
    m_DefParmList.CopyFrom(other.m_DefParmList);
    m_AltParmList.CopyFrom(other.m_AltParmList);
    m_dwConnFlag = other.m_dwConnFlag;
    m_CurConn.CopyFrom(other.m_CurConn);
    for (int i = 0; i < ConnCount; ++i)
        m_Conn[i].CopyFrom(other.m_Conn[i]);
    m_nPwrChannel = other.m_nPwrChannel;
    m_nPwrDuration = other.m_nPwrDuration;
    m_bPwrEditable = other.m_bPwrEditable;
    m_ArgList.CopyFrom(other.m_ArgList);
    m_nClass = other.m_nClass;
    m_strNote = other.m_strNote;
    m_nLogValueType = other.m_nLogValueType;
    m_bLogValueEditable = other.m_bLogValueEditable;
    m_fResistor = other.m_fResistor;
    m_bResistorEditable = other.m_bResistorEditable;
    m_nSampleIntv = other.m_nSampleIntv;
    m_nLogIntv = other.m_nLogIntv;
    m_nLogTo = other.m_nLogTo;
    m_bMaintSwitch = other.m_bMaintSwitch;
    m_nMaintSwitchDIO = other.m_nMaintSwitchDIO;
    m_nLogMemMode = other.m_nLogMemMode;
    m_nLogMode = other.m_nLogMode;
    m_strTrigger = other.m_strTrigger;
    m_KS230Profile.m_Sensors.Copy(other.m_KS230Profile.m_Sensors);
    m_WXT510Config.Copy(other.m_WXT510Config);
    m_nCalcSrc1 = other.m_nCalcSrc1;
    m_nCalcSrc2 = other.m_nCalcSrc2;
    m_LookupTable.CopyFrom(other.m_LookupTable);
    m_dwValueList.Copy(other.m_dwValueList);
    m_bGOESOutput = other.m_bGOESOutput;
    m_bGOESNoFormatID = other.m_bGOESNoFormatID;
    m_nGOESPort = other.m_nGOESPort;
    m_nGOESFormat = other.m_nGOESFormat;
    m_nGOESDecimals = other.m_nGOESDecimals;
    m_nGOESIntv = other.m_nGOESIntv;
    m_nGOESOffs = other.m_nGOESOffs;
    return this;
}

BOOL CKiv_DevLibNode::IsSameAnalogSettings(const CKiv_DevLibNode& other) const
{
    return m_DefParmList.IsSame(other.m_DefParmList) && m_fResistor == other.m_fResistor &&
           m_nPwrChannel == other.m_nPwrChannel && m_nPwrDuration == other.m_nPwrDuration;
}

void CKiv_DevLibNode::CopyAnalogSettings(const CKiv_DevLibNode& other)
{
    m_DefParmList.CopyFrom(other.m_DefParmList);
    m_fResistor = other.m_fResistor;
    m_nPwrChannel = other.m_nPwrChannel;
    m_nPwrDuration = other.m_nPwrDuration;
}

BOOL CKiv_DevLibNode::IsSameSensorSettings(const CKiv_DevLibNode& other) const
{
    return m_DefParmList.IsSame(other.m_DefParmList) && m_dwConnFlag == other.m_dwConnFlag &&
           m_CurConn.IsSame(other.m_CurConn) && m_ArgList.IsSame(other.m_ArgList) &&
           m_nLogValueType == other.m_nLogValueType && m_nPwrChannel == other.m_nPwrChannel &&
           m_nPwrDuration == other.m_nPwrDuration;
}

void CKiv_DevLibNode::CopySensorSettings(const CKiv_DevLibNode& other)
{
    m_DefParmList.CopyFrom(other.m_DefParmList);
    m_dwConnFlag = other.m_dwConnFlag;
    m_CurConn.CopyFrom(other.m_CurConn);
    m_ArgList.CopyFrom(other.m_ArgList);
    m_nLogValueType = other.m_nLogValueType;
    m_nPwrChannel = other.m_nPwrChannel;
    m_nPwrDuration = other.m_nPwrDuration;
}

BOOL CKiv_DevLibNode::IsSameCalcSettings(const CKiv_DevLibNode& other) const
{
    return m_CurConn.IsSame(other.m_CurConn) && m_DefParmList.IsSame(other.m_DefParmList) &&
           m_LookupTable.IsSame(other.m_LookupTable) && m_nCalcSrc2 == other.m_nCalcSrc2 &&
           m_nCalcSrc1 == other.m_nCalcSrc1 && m_ArgList.IsSame(other.m_ArgList);
}

void CKiv_DevLibNode::CopyCalcSettings(const CKiv_DevLibNode& other)
{
    m_CurConn.CopyFrom(other.m_CurConn);
    m_DefParmList.CopyFrom(other.m_DefParmList);
    m_LookupTable.CopyFrom(other.m_LookupTable);
    m_nCalcSrc2 = other.m_nCalcSrc2;
    m_nCalcSrc1 = other.m_nCalcSrc1;
    m_ArgList.CopyFrom(other.m_ArgList);
}

BOOL CKiv_DevLibNode::HasSameParmNIDs(const CKiv_DevLibNode& other) const
{
    if (m_DefParmList.GetSize() != other.m_DefParmList.GetSize())
        return FALSE;
    for (int i = 0; i < m_DefParmList.GetSize(); ++i) {
        if (m_DefParmList.GetAt(i)->m_dwNID != other.m_DefParmList.GetAt(i)->m_dwNID)
            return FALSE;
    }
    return TRUE;
}

int CKiv_DevLibNode::GetParmNIDList(CDWordArray& nids) const
{
    nids.RemoveAll();
    nids.SetSize(m_DefParmList.GetSize());
    for (int i = 0; i < m_DefParmList.GetSize(); ++i)
        nids.SetAt(i, m_DefParmList.GetAt(i)->m_dwNID);
    return nids.GetSize();
}

void CKiv_DevLibNode::SetParmNIDList(const CDWordArray& nids)
{
    // Take the old parameters out of the list, so each can be claimed once.
    std::vector<std::unique_ptr<CKiv_DevParm>> oldParms = m_DefParmList.DetachAll();

    for (int i = 0; i < nids.GetSize(); ++i) {
        const DWORD dwNID = nids.GetAt(i);
        std::unique_ptr<CKiv_DevParm> pParm;
        for (auto& pOld : oldParms) {
            if (pOld && pOld->m_dwNID == dwNID) {
                pParm = std::move(pOld);
                break;
            }
        }
        if (!pParm)
            pParm = std::make_unique<CKiv_DevParm>(dwNID);
        m_DefParmList.Add(pParm.release());
    }
    // Parameters nobody claimed go with oldParms.
}

int CKiv_DevLibNode::GetParmGroupIDs(CWordArray& groupIDs) const
{
    groupIDs.SetSize(m_AltParmList.GetSize() + m_DefParmList.GetSize());
    int n = 0;
    for (int i = 0; i < m_AltParmList.GetSize(); ++i)
        groupIDs.SetAt(n++, static_cast<WORD>(m_AltParmList.GetAt(i)->m_dwNID >> 16));
    for (int i = 0; i < m_DefParmList.GetSize(); ++i)
        groupIDs.SetAt(n++, static_cast<WORD>(m_DefParmList.GetAt(i)->m_dwNID >> 16));
    return m_DefParmList.GetSize();
}

CString CKiv_DevLibNode::GetParmLabel(DWORD dwNID)
{
    return GetParmDB().GetNIDLabel(dwNID);
}

void CKiv_DevLibNode::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
        StoreFields(ar);
    else
        LoadFields(ar);
}

void CKiv_DevLibNode::StoreFields(CArchive& ar)
{
    ar << RecordVersion << m_dwNID << m_nCategory << m_nType << m_nSubType;
    ar << m_strModel << m_strSubModel << m_strName << m_strDesc << m_strThumbImg << m_strFullImg
       << m_strLocalSpecSheet << m_strLocalAppNote << m_strLocalManual << m_strWebSpecSheet << m_strWebAppNote
       << m_strWebManual;
    ar << m_nParmListType << m_bAutoDetect;
    ar << m_nPwrChannel << m_nPwrDuration << m_bPwrEditable;
    ar << m_nClass << m_strNote;
    ar << m_nLogValueType << m_bLogValueEditable;
    ar << m_nSampleIntv << m_nLogIntv;
    ar << m_fResistor << m_bResistorEditable << m_nMaxNumParmAllow;
    ar << m_bMaintSwitch << m_nMaintSwitchDIO;
    m_DefParmList.Serialize(ar);
    m_AltParmList.Serialize(ar);
    m_ArgList.Serialize(ar);
    ar << m_dwConnFlag;
    m_CurConn.Serialize(ar);
    ar << ConnCount;
    for (auto& conn : m_Conn)
        conn.Serialize(ar);
    ar << m_nLogMemMode;
    m_KS230Profile.Serialize(ar);
    m_WXT510Config.Serialize(ar);
    ar << m_nLogTo << m_dwDevCap;
    ar << m_nCalcSrc1 << m_nCalcSrc2;
    m_LookupTable.Serialize(ar);
    ar << m_nLogMode << m_bVisible << m_strTrigger;
    m_dwValueList.Serialize(ar);
    ar << m_bParmListEditable;
    ar << m_bGOESOutput << m_bGOESNoFormatID << m_nGOESPort << m_nGOESFormat;
    ar << m_nGOESDecimals;
    ar << m_nGOESIntv << m_nGOESOffs;
}

void CKiv_DevLibNode::LoadFields(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion >> m_dwNID >> m_nCategory >> m_nType >> m_nSubType;
    ar >> m_strModel >> m_strSubModel >> m_strName >> m_strDesc >> m_strThumbImg >> m_strFullImg >>
        m_strLocalSpecSheet >> m_strLocalAppNote >> m_strLocalManual >> m_strWebSpecSheet >> m_strWebAppNote >>
        m_strWebManual;
    ar >> m_nParmListType >> m_bAutoDetect;
    ar >> m_nPwrChannel >> m_nPwrDuration >> m_bPwrEditable;
    ar >> m_nClass >> m_strNote;
    ar >> m_nLogValueType >> m_bLogValueEditable;
    ar >> m_nSampleIntv >> m_nLogIntv;
    if (nVersion < 5) {
        // Before the log target existed a flag said "log to the PC".
        int bLogToPC = 0;
        ar >> bLogToPC;
        if (bLogToPC != 0)
            m_nLogTo = 2;
    }
    ar >> m_fResistor >> m_bResistorEditable >> m_nMaxNumParmAllow;
    ar >> m_bMaintSwitch >> m_nMaintSwitchDIO;
    m_DefParmList.Serialize(ar);
    m_AltParmList.Serialize(ar);
    m_ArgList.Serialize(ar);
    ar >> m_dwConnFlag;
    m_CurConn.Serialize(ar);
    LoadConnections(ar);
    if (nVersion >= 2)
        ar >> m_nLogMemMode;
    if (nVersion >= 3)
        m_KS230Profile.Serialize(ar);
    if (nVersion >= 4)
        m_WXT510Config.Serialize(ar);
    if (nVersion >= 5)
        ar >> m_nLogTo >> m_dwDevCap;
    if (nVersion >= 6)
        ar >> m_nCalcSrc1;
    if (nVersion >= 12)
        ar >> m_nCalcSrc2;
    if (nVersion >= 6)
        m_LookupTable.Serialize(ar);
    if (nVersion >= 7)
        ar >> m_nLogMode;
    if (nVersion >= 8)
        ar >> m_bVisible;
    if (nVersion >= 9)
        ar >> m_strTrigger;
    if (nVersion >= 10)
        m_dwValueList.Serialize(ar);
    if (nVersion >= 11)
        ar >> m_bParmListEditable;
    if (nVersion >= 13)
        ar >> m_bGOESOutput >> m_bGOESNoFormatID >> m_nGOESPort >> m_nGOESFormat;
    if (nVersion >= 14)
        ar >> m_nGOESDecimals;
    if (nVersion >= 15)
        ar >> m_nGOESIntv >> m_nGOESOffs;
}

void CKiv_DevLibNode::LoadConnections(CArchive& ar)
{
    int nCount = 0;
    ar >> nCount;
    for (int i = 0; i < nCount; ++i) {
        if (i < ConnCount) {
            m_Conn[i].Serialize(ar);
            continue;
        }
        // Connections beyond the three slots are read past and dropped.
        CKiv_DevConn extra;
        extra.Serialize(ar);
    }
}
