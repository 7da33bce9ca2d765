#include "setup/LoggerPortRows.h"

#include "model/CKiv_DevLibNode.h"
#include "platform/ui/CComboBox.h"
#include "setup/ConnectionKindCombo.h"

namespace {

const char* const kLoggerPortRowNames[kLoggerPortRowCount] = {"P0", "P1", "P2", "P3", "P4", "P5", "RS-485"};

} // namespace

int LoggerPortRowConnType(int nRow, bool bAdvanced)
{
    if (nRow >= 0 && nRow <= 3)
        return DEVCONN_RS232;
    if (nRow == 4 || nRow == 5)
        return bAdvanced ? DEVCONN_RS232 : 0;
    return nRow == kRS485PortRow ? DEVCONN_RS485 : 0;
}

BOOL FillLoggerPortList(CComboBox& ports, const CKiv_DevLibNode& entry, bool bAdvanced)
{
    ports.ResetContent();
    for (int nRow = 0; nRow < kLoggerPortRowCount; ++nRow) {
        const int nType = LoggerPortRowConnType(nRow, bAdvanced);
        if (nType == 0 || LoggerPortConnection(entry, nType) == nullptr)
            continue;
        const int nItem = ports.AddString(kLoggerPortRowNames[nRow]);
        if (nItem < 0 || ports.SetItemData(nItem, static_cast<DWORD_PTR>(nRow)) < 0)
            return FALSE;
    }
    return TRUE;
}

void SelectLoggerPortRow(CComboBox& ports, int nRow)
{
    SelectComboItemByData(&ports, static_cast<DWORD_PTR>(nRow));
}

int ChosenLoggerPortRow(const CComboBox& ports)
{
    const int nItem = ports.GetCurSel();
    return nItem >= 0 ? static_cast<int>(ports.GetItemData(nItem)) : -1;
}

const CKiv_DevConn* LoggerPortConnection(const CKiv_DevLibNode& entry, int nConnType)
{
    if (nConnType == 0)
        return nullptr;
    if (nConnType == entry.GetSecConn().m_nConnType)
        return &entry.GetSecConn();
    if (nConnType == entry.m_Conn[2].m_nConnType)
        return &entry.m_Conn[2];
    return nullptr;
}
