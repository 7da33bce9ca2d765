#pragma once
// Which COM ports the machine has: a probe that opens each port of the
// list, COM1 to COM80, and keeps those that opened, and the combo boxes
// that list them. The list is process-wide and lives for the run; the
// DetectCOMPort setting decides whether it is built every time a list is
// filled, once per run, or never.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Probes every port (at 9600 baud, no parity, 8 data bits, 1 stop bit) and
// keeps the indexes (0 is COM1) of those that opened, in order. Ports this
// program has open are not listed. TRUE when any was found.
BOOL DetectComPorts();

// Detects as the DetectCOMPort setting says: below 0 never, 0 every time,
// above 0 only the first time in a run. TRUE when the list holds a port.
BOOL UpdateComPortList();

// TRUE at once when the list holds a port, else UpdateComPortList().
BOOL HaveComPorts();

// The detected port indexes, in detection order.
const std::vector<WORD>& GetDetectedComPorts();

// Forgets the list and that detection has run (a new run, for tests).
void ResetDetectedComPorts();

// Fills a combo box (any class with ResetContent, AddString, SetItemData)
// with "COM1" ... "COM80" of the detected ports, each with its port index
// as item data. With no port: diagnostic output "No available COM port."
// and FALSE. Stops at the first failure to add; TRUE when all were added.
template <class TCombo>
BOOL FillComPortCombo(TCombo* pCombo);

// Selects the entry whose item data is nPortIndex. When there is none, the
// combo is filled again and the port is added even though it was not
// detected, and selected. When adding fails, selects the entry of
// nFallbackIndex and returns FALSE.
template <class TCombo>
BOOL SelectComPortCombo(TCombo* pCombo, int nPortIndex, int nFallbackIndex);

// ---------------------------------------------------------------------------

CString ComPortDisplayText(int nPortIndex);
void DiagNoComPort();

template <class TCombo>
BOOL FillComPortCombo(TCombo* pCombo)
{
    pCombo->ResetContent();
    if (!UpdateComPortList()) {
        DiagNoComPort();
        return FALSE;
    }
    for (WORD nIndex : GetDetectedComPorts()) {
        int nItem = pCombo->AddString(ComPortDisplayText(nIndex));
        if (nItem < 0)
            return FALSE;
        if (pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(nIndex)) < 0)
            return FALSE;
    }
    return TRUE;
}

template <class TCombo>
int FindComPortItem(TCombo* pCombo, int nPortIndex)
{
    const int nCount = pCombo->GetCount();
    for (int i = 0; i < nCount; ++i) {
        if (static_cast<int>(pCombo->GetItemData(i)) == nPortIndex)
            return i;
    }
    return -1;
}

template <class TCombo>
BOOL SelectComPortCombo(TCombo* pCombo, int nPortIndex, int nFallbackIndex)
{
    int nItem = FindComPortItem(pCombo, nPortIndex);
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
        return TRUE;
    }
    FillComPortCombo(pCombo);
    nItem = pCombo->AddString(ComPortDisplayText(nPortIndex));
    if (nItem >= 0 && pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(nPortIndex)) >= 0) {
        pCombo->SetCurSel(nItem);
        return TRUE;
    }
    if (nItem >= 0)
        pCombo->DeleteString(static_cast<UINT>(nItem));
    int nFallback = FindComPortItem(pCombo, nFallbackIndex);
    if (nFallback >= 0)
        pCombo->SetCurSel(nFallback);
    return FALSE;
}
