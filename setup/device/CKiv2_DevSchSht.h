#pragma once
// The schedule sheet of an existing device: the interrogation schedule
// page and, for the Pelk logger, the clock synchronisation page.

#include "platform/ui/CPropertySheet.h"

#include <memory>

class CBaseDataSrc;
class CQuorixDoc;

class CKiv2_DevSchSht : public CPropertySheet {
    DECLARE_DYNAMIC(CKiv2_DevSchSht)
public:
    // " Setup Device ", as the setup sheet.
    static constexpr UINT IDS_CAPTION = 63027;

    // A null data source makes a sheet without pages.
    CKiv2_DevSchSht(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CKiv2_DevSchSht() override;

    CKiv2_DevSchSht(const CKiv2_DevSchSht&) = delete;
    CKiv2_DevSchSht& operator=(const CKiv2_DevSchSht&) = delete;

    // The sheet holding the page when it is a schedule sheet, else null.
    static CKiv2_DevSchSht* GetSchSheet(const CPropertyPage* pPage);

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    CQuorixDoc* GetDocument() const { return m_pDoc; }
    CPropertyPage* GetInterrogationPage() const { return m_pInterrogationPage.get(); }
    CPropertyPage* GetSyncRTCPage() const { return m_pSyncRTCPage.get(); }
    // No General page: no connection kind.
    int GetConnKind() const { return 0; }

    BOOL OnInitDialog() override;

private:
    CQuorixDoc* m_pDoc = nullptr;
    CBaseDataSrc* m_pDataSrc = nullptr;
    std::unique_ptr<CPropertyPage> m_pInterrogationPage;
    std::unique_ptr<CPropertyPage> m_pSyncRTCPage;
};
