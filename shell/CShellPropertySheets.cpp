#include "shell/CShellPropertySheets.h"

#include "model/ProjTreeLinks.h"
#include "model/ui/CKiv2_SitePropDlg.h"
#include "project/CQuorixDoc.h"
#include "widgets/DevicePageHooks.h"
#include "widgets/SetupSheetHooks.h"

#include "platform/ui/CWinApp.h"

namespace {

// What the site dialog reads of the project: its sites, to refuse a name
// another site has.
class CProjectSites : public CProjTreeDoc {
public:
    explicit CProjectSites(CQuorixDoc& doc) : m_doc(doc) {}
    CProjTreeDataSrc* GetDataSource(int) override { return nullptr; }
    CKiv2_SiteArray* GetSiteArray() override { return &m_doc.m_SiteArray; }

private:
    CQuorixDoc& m_doc;
};

} // namespace

INT_PTR CShellPropertySheets::RunSiteDialog(CQuorixDoc& doc, CString& name, CString& desc)
{
    CProjectSites sites(doc);
    CKiv2_SitePropDlg dialog(&sites, AfxGetMainWnd());
    dialog.m_strName = name;
    dialog.m_strDesc = desc;
    if (dialog.DoModal() != IDOK)
        return kCancel;
    name = dialog.m_strName;
    desc = dialog.m_strDesc;
    return kOK;
}

INT_PTR CShellPropertySheets::RunLoggerSheet(CQuorixDoc& doc, CLoggerSheetRequest& request)
{
    if (const auto run = GetSetupSheetHooks().runLoggerSheet)
        return run(doc, request);
    return CPropertySheets::RunLoggerSheet(doc, request);
}

INT_PTR CShellPropertySheets::RunSensorSheet(CQuorixDoc& doc, CSensorSheetRequest& request)
{
    if (const auto run = GetSetupSheetHooks().runSensorSheet)
        return run(doc, request);
    return CPropertySheets::RunSensorSheet(doc, request);
}

INT_PTR CShellPropertySheets::RunDirectPCSensorSheet(CQuorixDoc& doc, const CKiv_DevNode& sensor,
                                                     CKiv_DevLibNode& working, const CKiv_DevLibNode& reference,
                                                     CCommOption& chain)
{
    if (const auto run = GetSetupSheetHooks().runDirectPCSensorSheet)
        return run(doc, sensor, working, reference, chain);
    return CPropertySheets::RunDirectPCSensorSheet(doc, sensor, working, reference, chain);
}

INT_PTR CShellPropertySheets::RunImportSheet(CQuorixDoc& doc, CImportSheetRequest& request)
{
    if (const auto run = GetSetupSheetHooks().runImportSheet)
        return run(doc, request);
    return CPropertySheets::RunImportSheet(doc, request);
}

INT_PTR CShellPropertySheets::RunParmDialog(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr)
{
    if (const auto run = GetDevicePageHooks().runParmDialog)
        return run(doc, addr);
    return CPropertySheets::RunParmDialog(doc, addr);
}

INT_PTR CShellPropertySheets::RunAutoSyncRTCDialog(CQuorixDoc& doc, CInterrogateSch& working)
{
    if (const auto run = GetDevicePageHooks().runAutoSyncRTCDialog)
        return run(AfxGetMainWnd(), working) == IDOK ? kOK : kCancel;
    return CPropertySheets::RunAutoSyncRTCDialog(doc, working);
}

CShellPropertySheets& GetShellPropertySheets()
{
    static CShellPropertySheets sheets;
    return sheets;
}

INT_PTR CShellPropertySheets::RunDeviceSetupSheetAt(CQuorixDoc& doc, int nIndex, int nStartPage)
{
    if (const auto run = GetSetupSheetHooks().runDeviceSetupSheet)
        return run(doc, nIndex, nStartPage);
    return CPropertySheets::RunDeviceSetupSheetAt(doc, nIndex, nStartPage);
}

INT_PTR CShellPropertySheets::RunDeviceScheduleSheetAt(CQuorixDoc& doc, int nIndex, int nStartPage)
{
    if (const auto run = GetSetupSheetHooks().runDeviceScheduleSheet)
        return run(doc, nIndex, nStartPage);
    return CPropertySheets::RunDeviceScheduleSheetAt(doc, nIndex, nStartPage);
}

INT_PTR CShellPropertySheets::RunCopyLoggerSettingsDialog(CQuorixDoc& doc, CBaseDataSrc& source)
{
    if (const auto run = GetSetupSheetHooks().runCopyLoggerSettings)
        return run(doc, source);
    return CPropertySheets::RunCopyLoggerSettingsDialog(doc, source);
}

INT_PTR CShellPropertySheets::RunMAWSSetupDialog(CQuorixDoc& doc, CBaseDataSrc& station)
{
    if (const auto run = GetDevicePageHooks().runMAWSSetup)
        return run(AfxGetMainWnd(), station) == IDOK ? kOK : kCancel;
    return CPropertySheets::RunMAWSSetupDialog(doc, station);
}
