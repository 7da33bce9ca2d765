#include "setup/SensorDataSrcMaker.h"

#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "setup/CScopedProgressBox.h"

#include <memory>

namespace {

// The WXT510 weather transmitter logged by the PC is created as the
// new-device wizard's WXT510 device, with the configuration its sheet
// filled in.
constexpr DWORD kWXT510NID = 0x00130001;
constexpr DWORD kWXT510DevType = 0x00010201;

// The device kinds a sensor data source is made for.
bool IsSensorDataSrcNID(DWORD dwNID)
{
    // Every sonde model counts as the first one.
    if (dwNID >= 0x00140000 && dwNID <= 0x0014007F)
        return true;
    static constexpr DWORD kAccepted[] = {0x001C0000, 0x001D001D, 0x00130003, 0x0010010E,
                                          0x00120000, 0x00120001, 0x00120002, kWXT510NID};
    for (DWORD dwAccepted : kAccepted) {
        if (dwNID == dwAccepted)
            return true;
    }
    return false;
}

} // namespace

CSensorDataSrcMaker::CSensorDataSrcMaker(CQuorixDoc& doc, CWnd* pParent) : m_doc(doc), m_pParent(pParent) {}

BOOL CSensorDataSrcMaker::FillContext(CCreateDevContext& context, int nParentIndex, CKiv_DevNode& node,
                                      BOOL bLogToPC, const CString& name) const
{
    CKiv_DevLibNode& entry = node.GetLibNode();
    context.Reset();
    context.m_dwDevNID = entry.GetDevNID();
    context.m_pPortInfo = &entry.GetCurPortInfo();
    context.m_pCommOption = &node.GetCommOption();
    context.m_nUniqueID = m_doc.NewDevUniqueID();
    context.m_nDevAddr = entry.GetDevAddr();
    context.m_bCtxParmList = bLogToPC ? 1 : 0;
    context.m_pLibNode = &entry;
    context.m_nAux1 = nParentIndex;
    context.m_strName = name;
    entry.GetParmNIDList(context.m_ParmNIDs);
    context.m_nAux7 = 0;
    context.m_nAux8 = 1;
    if (!CreationDevType(entry.GetDevNID(), context.m_dwDevNID))
        return FALSE;
    if (entry.GetDevNID() == kWXT510NID)
        context.m_pDevConfig = &entry.m_WXT510Config;
    return TRUE;
}

BOOL CSensorDataSrcMaker::CreationDevType(DWORD dwNID, DWORD& dwDevType)
{
    if (!IsSensorDataSrcNID(dwNID))
        return FALSE;
    dwDevType = dwNID == kWXT510NID ? kWXT510DevType : dwNID;
    return TRUE;
}

CBaseDataSrc* CSensorDataSrcMaker::CreateSensorDataSrc(int nParentIndex, CKiv_DevNode& node, BOOL bLogToPC,
                                                       const CString& name)
{
    CScopedProgressBox progress(m_pParent, node.GetLibNode().GetCurPortInfo());
    CCreateDevContext context;
    if (!FillContext(context, nParentIndex, node, bLogToPC, name)) {
        AfxMessageBox("Unrecognized device.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    std::unique_ptr<CBaseDataSrc> pDataSrc(m_doc.CreateDataSrc(&context));
    if (!pDataSrc)
        return nullptr;
    pDataSrc->setSampleInterval(0);
    pDataSrc->setLogInterval(0);
    if (!pDataSrc->SetDeviceParmList(context.m_ParmProps, kRingSize) || !pDataSrc->WrDeviceParmList())
        return nullptr;
    return pDataSrc.release();
}
