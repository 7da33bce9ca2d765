// The project's Modbus Output command, and the lookup of the sensor node
// that carries a parameter.

#include "project/CQuorixDoc.h"
#include "project/ModbusOutputEditor.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

ModbusOutputEditor& EditorSlot()
{
    static ModbusOutputEditor editor;
    return editor;
}

// A device node passes when its data source is the parameter's and is
// enabled, not deleted, and not waiting for reprogramming with parameters.
bool IsOwnerNode(const CBaseDataSrc* pDataSrc, const CBaseDataSrc* pOwner)
{
    if (pDataSrc == nullptr || pDataSrc != pOwner)
        return false;
    if (!pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
        return false;
    return !(pDataSrc->GetParmObjCount() > 0 && pDataSrc->IsReprogramRequired());
}

} // namespace

const ModbusOutputEditor& GetModbusOutputEditor()
{
    return EditorSlot();
}

void SetModbusOutputEditor(ModbusOutputEditor editor)
{
    EditorSlot() = std::move(editor);
}

// The settings change only after OK, and the project is neither saved nor
// marked modified: the parameter source uses them from its next sample set.
void CQuorixDoc::OnModbusOutput()
{
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr) {
        AfxMessageBox("Please select a data logger first.", MB_OK);
        return;
    }
    CModbusOutputRecord* pOutput = pDataSrc->GetModbusOutput();
    if (pOutput == nullptr) {
        AfxMessageBox("NULL Modbus output object.", MB_OK);
        return;
    }
    if (const ModbusOutputEditor& edit = GetModbusOutputEditor())
        edit(*pOutput);
    else
        AfxMessageBox("The Modbus output dialog is not available yet in this version.", MB_OK);
}

CString CQuorixDoc::GetParmSensorName(const CParmObj* pParm) const
{
    if (pParm == nullptr)
        return CString();
    const CBaseDataSrc* pOwner = pParm->GetOwner();
    for (int nSite = 0; nSite < m_SiteArray.GetSize(); ++nSite) {
        const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(nSite);
        for (int nDev = 0; pSite != nullptr && nDev < pSite->GetDevCount(); ++nDev) {
            const CKiv_DevNode* pNode = pSite->GetDev(nDev);
            if (pNode == nullptr || pNode->GetDataSrcIdx() == -1)
                continue;
            const CBaseDataSrc* pDataSrc = GetDataSrc(pNode->GetDataSrcIdx());
            if (!IsOwnerNode(pDataSrc, pOwner))
                continue;
            for (int nChild = 0; nChild < pNode->GetChildCount(); ++nChild) {
                const CKiv_DevNode* pSensor = pNode->GetChild(nChild);
                // A sensor with a data source of its own is not this one's.
                if (pSensor == nullptr || pSensor->GetDataSrcIdx() != pNode->GetDataSrcIdx())
                    continue;
                for (int nAddr = 0; nAddr < pSensor->GetParmAddrCount(); ++nAddr) {
                    const CKiv_ParmAddr* pAddr = pSensor->GetParmAddr(nAddr);
                    if (pAddr == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
                        continue;
                    if (pDataSrc->GetParmObj(pAddr->m_nParmIdx) == pParm)
                        return pSensor->GetDisplayName();
                }
            }
        }
    }
    return CString();
}
