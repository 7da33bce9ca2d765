#pragma once
// The PC port combo of the pages and dialogs that set up a logger link:
// the combo lists the ports by index (item data) and the page keeps the
// chosen port's settings.

#include "platform/ui/CWnd.h"

class CComboBox;
class CCommPortInfo;

// Selects info's port in the filled combo; when the port is gone the first
// one is selected and info takes it.
void SelectLinkPort(CComboBox* pCombo, CCommPortInfo& info);
// The port chosen in the combo goes to info; FALSE when none is chosen.
BOOL TakeChosenPort(CComboBox* pCombo, CCommPortInfo& info);
// Edits info's settings on a copy; on OK the combo follows its port.
void EditLinkPortSettings(CWnd* pParent, CComboBox* pCombo, CCommPortInfo& info);
