#include "setup/newdev/NewDevWizardRun.h"

#include "project/CQuorixDoc.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "widgets/SetupSheetHooks.h"

INT_PTR RunNewDevWizard(CQuorixDoc& doc)
{
    CNewDevWizSheet sheet(&doc, "Wizard");
    sheet.m_devDescPg.m_nDevID = static_cast<UINT>(doc.NewDevUniqueID());
    if (sheet.DoModal() != ID_WIZFINISH)
        return IDCANCEL;
    // The document owns the data source from here, also when it refuses it.
    const BOOL bAdded = doc.AddWizardDevice(sheet.GetDevType(), sheet.TakeDataSrc(), sheet.GetContext());
    return bAdded ? ID_WIZFINISH : IDCANCEL;
}

void RegisterNewDevWizard()
{
    CSetupSheetHooks hooks = GetSetupSheetHooks();
    hooks.runNewDeviceWizard = RunNewDevWizard;
    SetSetupSheetHooks(hooks);
}
