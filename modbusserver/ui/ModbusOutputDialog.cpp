#include "modbusserver/ui/ModbusOutputDialog.h"

#include "modbusserver/ui/CModbusOutputDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/ModbusOutputEditor.h"

namespace {

INT_PTR EditModbusOutput(CModbusOutputRecord& record)
{
    auto* pOutput = dynamic_cast<CModbusOutput*>(&record);
    if (pOutput == nullptr) {
        AfxMessageBox("NULL Modbus output object.", MB_OK);
        return IDCANCEL;
    }
    CModbusOutputDlg dlg;
    dlg.m_Output.Copy(*pOutput);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        pOutput->Copy(dlg.m_Output);
    return nResult;
}

} // namespace

void RegisterModbusOutputDialog()
{
    SetModbusOutputEditor(EditModbusOutput);
}
