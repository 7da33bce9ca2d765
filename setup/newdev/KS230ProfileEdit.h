#pragma once
// The browse edit through which the wizard's KS230 page and its add-sensor
// dialog pick a temperature-string profile file (*.ks1).

#include "platform/afx/AfxTypes.h"

class CWnd;
class SECBrowseFileEdit;

// Attaches edit to the control nID of pParent and sets its browse dialog's
// title (the string nTitleID), file filter and default extension.
void InitKS230ProfileEdit(SECBrowseFileEdit& edit, UINT nID, CWnd* pParent, UINT nTitleID);
