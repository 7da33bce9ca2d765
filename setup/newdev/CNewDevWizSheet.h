#pragma once
// The new-device wizard: adds one device (a logger, an instrument, a
// sensor or a file import source) to the open project. The chosen device
// type decides which pages are visited and in which order; leaving the
// Summary page creates the device's data source, which the sheet owns until
// the caller takes it on Finish.

#include "model/CCreateDevContext.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "setup/newdev/CNewDevWizGen420maPg.h"
#include "setup/newdev/CNewDevWizISCOPropPg.h"
#include "setup/newdev/CNewDevWizImportPg.h"
#include "setup/newdev/CNewDevWizKS230Pg.h"
#include "setup/newdev/CNewDevWizKalestoPg.h"
#include "setup/newdev/CNewDevWizManParmPg.h"
#include "setup/newdev/CNewDevWizMulti420maPg.h"
#include "setup/newdev/CNewDevWizOrraPg.h"
#include "setup/newdev/CNewDevWizPCLogPg.h"
#include "setup/newdev/CNewDevWizPelkPg.h"
#include "setup/newdev/CNewDevWizRaymarinePg.h"
#include "setup/newdev/CNewDevWizSelDevPg.h"
#include "setup/newdev/CNewDevWizSentexPg.h"
#include "setup/newdev/CNewDevWizSontekPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizTroll9kPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"

class CBaseDataSrc;
class CDocument;
class CQuorixDoc;

class CNewDevWizSheet : public CPropertySheetEx {
    DECLARE_DYNAMIC(CNewDevWizSheet)
public:
    // Device type ids the sheet treats apart.
    static constexpr DWORD kTypePelk = 0x10084;
    static constexpr DWORD kTypeImport = 0x10703;
    static constexpr DWORD kTypeWXT510 = 0x10201;
    static constexpr UINT IDS_INVALID_DOC = 62993;

    CNewDevWizSheet(CDocument* pDoc, UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                    HBITMAP hbmWatermark = nullptr, HPALETTE hpalWatermark = nullptr, HBITMAP hbmHeader = nullptr);
    CNewDevWizSheet(CDocument* pDoc, LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                    HBITMAP hbmWatermark = nullptr, HPALETTE hpalWatermark = nullptr, HBITMAP hbmHeader = nullptr);
    ~CNewDevWizSheet() override;

    CNewDevWizSheet(const CNewDevWizSheet&) = delete;
    CNewDevWizSheet& operator=(const CNewDevWizSheet&) = delete;

    // The page's sheet when it is a new-device wizard, else null.
    static CNewDevWizSheet* FromPage(const CPropertyPage* pPage);

    // Adds the pages in their fixed order, switches to wizard mode and
    // keeps the document.
    virtual void AddPages(CDocument* pDoc);

    // The neighbour of a page in the current type's sequence (the one of
    // the advanced interface when that setting is on); -1 when there is
    // none.
    int GetNextPageID(int nCurrent, BOOL bBack) const;
    // The same for a given type and table.
    static int GetNextPageID(DWORD dwType, BOOL bAdvanced, int nCurrent, BOOL bBack);
    // Whether the type has a sequence in the table asked for.
    static BOOL HasPageSequence(DWORD dwType, BOOL bAdvanced);
    LRESULT GetNextPage(int nCurrent) const { return GetNextPageID(nCurrent, FALSE); }
    LRESULT GetPrevPage(int nCurrent) const { return GetNextPageID(nCurrent, TRUE); }

    // Fills the context from the pages and has the document create and
    // detect the device; TRUE when a data source was made.
    BOOL CreateDevice();
    // The created data source, which the caller owns from now on.
    CBaseDataSrc* TakeDataSrc();
    // The type a catalogue device's data source is created as.
    static DWORD CreationTypeOf(DWORD dwType);

    // What the pages chose.
    DWORD GetDevType() const { return m_selDevPg.GetDevType(); }
    const NewDevWizDevice* GetDevRecord() const { return m_selDevPg.GetDevRecord(); }
    CCommOption& GetCommOption() { return m_commConnPg.GetCommOption(); }
    CCommPortInfo& GetPortInfo() { return m_commPortPg.GetPortInfo(); }
    CString GetDescription() const { return m_devDescPg.m_strDesc; }
    UINT GetDevID() const { return m_devDescPg.m_nDevID; }
    int GetDevAddr() const { return m_devDescPg.m_nDevAddr; }
    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    CParmPropPtrArray& GetParmProps() { return m_Context.m_ParmProps; }
    CCreateDevContext& GetContext() { return m_Context; }
    // The project document, or null when the sheet has none of that class.
    CQuorixDoc* GetQuorixDoc() const;

    // The pages, in the order the sheet keeps them.
    CNewDevWizSelDevPg m_selDevPg;
    CNewDevWizDevDescPg m_devDescPg;
    CNewDevWizCommConnPg m_commConnPg;
    CNewDevWizCommPortPg m_commPortPg;
    CNewDevWizGen420maPg m_gen420maPg;
    CNewDevWizManParmPg m_manParmPg;
    CNewDevWizImportPg m_importPg;
    CNewDevWizRaymarinePg m_raymarinePg;
    CNewDevWizPCLogPg m_pcLogPg;
    CNewDevWizMulti420maPg m_multi420maPg;
    CNewDevWizPelkPg m_pelkPg;
    CNewDevWizKalestoPg m_kalestoPg;
    CNewDevWizSontekPg m_sontekPg;
    CNewDevWizSumaryPg m_sumaryPg;
    CNewDevWizDetSumaryPg m_detSumaryPg;
    CNewDevWizSontekUnitPg m_sontekUnitPg;
    CNewDevWizTroll9kPg m_troll9kPg;
    CNewDevWizOrraPg m_orraPg;
    CNewDevWizKS230Pg m_ks230Pg;
    CNewDevWizISCOPropPg m_iscoPropPg;
    CNewDevWizSentexPg m_sentexPg;
    CNewDevWizWXT510Pg m_wxt510Pg;

private:
    // The device page whose configuration goes into the context for the
    // type; null for types created without one.
    CNewDevWizBasePg* ConfigPageOf(DWORD dwType);
    // Types that have no device page and need none.
    static BOOL IsCreatedWithoutConfig(DWORD dwType);
    void FillContext();
    void SetContextIntervals();
    // Closes the port of the data source made before and deletes it.
    void DeleteDataSrc();

    CDocument* m_pDoc = nullptr;
    CBaseDataSrc* m_pDataSrc = nullptr;
    CCreateDevContext m_Context;
};
