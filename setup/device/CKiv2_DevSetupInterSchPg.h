#pragma once
// The schedule sheet's interrogation schedule page: the days, times and
// interval at which the data source is interrogated automatically, and
// whether its filter keeps only the samples inside the schedule's window.
// The page edits a working copy; OK (through OnApply) writes it back, and a
// changed schedule gets its next due time recomputed.
//
// CKiv2_DevSetupSyncRTCSchPg is the same page over the data source's clock
// synchronisation schedule, without the filter.

#include "setup/device/CDailySchEditor.h"

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CPropertySheet.h"

class CBaseDataSrc;

class CKiv2_DevSetupInterSchPg : public CPropertyPage {
    DECLARE_DYNCREATE(CKiv2_DevSetupInterSchPg)
public:
    enum { IDD = 23213 };

    // A page without a data source loads nothing and refuses to apply.
    CKiv2_DevSetupInterSchPg();
    explicit CKiv2_DevSetupInterSchPg(CBaseDataSrc* pDataSrc);

    const CInterrogateSch& GetWorkingCopy() const { return m_Work; }
    CDailySchEditor& GetEditor() { return m_Editor; }

    int m_bFilter = 0;

protected:
    CKiv2_DevSetupInterSchPg(UINT nIDTemplate, CBaseDataSrc* pDataSrc);

    // The schedule the page edits; null when the data source has none.
    virtual CInterrogateSch* GetSchedule() const;
    virtual BOOL HasFilter() const { return TRUE; }
    // Apply's steps between the pickers' reading and the schedule's
    // storing; FALSE stops the apply before anything is stored.
    virtual BOOL BeforeStore() { return TRUE; }
    // After a successful apply.
    virtual void AfterStore() {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    afx_msg void OnModeEvery();
    afx_msg void OnModeAt();
    afx_msg void OnEnableSchedule();
    DECLARE_MESSAGE_MAP()

    CBaseDataSrc* m_pDataSrc = nullptr;
    CInterrogateSch m_Work;
    CDailySchEditor m_Editor{m_Work};

private:
    void OnModeClicked();
    void StoreFilter();
};

class CKiv2_DevSetupSyncRTCSchPg : public CKiv2_DevSetupInterSchPg {
    DECLARE_DYNCREATE(CKiv2_DevSetupSyncRTCSchPg)
public:
    enum { IDD = 23215 };

    CKiv2_DevSetupSyncRTCSchPg();
    explicit CKiv2_DevSetupSyncRTCSchPg(CBaseDataSrc* pDataSrc);

protected:
    CInterrogateSch* GetSchedule() const override;
    BOOL HasFilter() const override { return FALSE; }
};
