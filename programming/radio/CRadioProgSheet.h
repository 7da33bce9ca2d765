#pragma once
// " Radio Setup ": the modal sheet through which the user programs the
// spread-spectrum radio of a Pelk logger. The PC talks to the logger; the
// logger types the settings into its radio. Like the logger sheet it shows
// "Close" and "Apply", and every 975 ms its timer calls the active page's
// OnSheetTimer unless the previous call is still running.

#include "programming/logger/CPelkToolSheet.h"
#include "programming/radio/CRadioProgConnPg.h"
#include "programming/radio/CRadioProgGenPg.h"
#include "programming/radio/CRadioProgTransPg.h"

class CRadioProgSheet : public CPelkToolSheet {
    DECLARE_DYNAMIC(CRadioProgSheet)
public:
    static constexpr UINT IDS_CAPTION = 114;

    explicit CRadioProgSheet(CWnd* pParentWnd = nullptr);
    ~CRadioProgSheet() override;

    // The sheet a page sits in, or null when it is in no CRadioProgSheet.
    static CRadioProgSheet* FromPage(const CPropertyPage* pPage);

    CRadioProgConnPg& GetConnPage() { return m_connPg; }
    CRadioProgGenPg& GetGenPage() { return m_genPg; }
    CRadioProgTransPg& GetTransPage() { return m_transPg; }

private:
    // Constructed in this order, destroyed in the reverse.
    CRadioProgConnPg m_connPg;
    CRadioProgGenPg m_genPg;
    CRadioProgTransPg m_transPg;
};
