#pragma once
// " Z-Node FR/Ax-RS485 Adapter Setup ": the modal sheet through which the
// user reads and programs one Ax485 adapter (or looks at a Z-Node FR node)
// straight on a PC port or behind a logger. Built like the logger sheet:
// "Close" and "Apply", and every 975 ms its timer calls the active page's
// OnSheetTimer unless the previous call is still running.

#include "programming/logger/CPelkToolSheet.h"
#include "programming/adapter/CAX485ProgCmdPg.h"
#include "programming/adapter/CAX485ProgConnPg.h"
#include "programming/adapter/CAX485ProgGenPg.h"

class CAX485ProgSht : public CPelkToolSheet {
    DECLARE_DYNAMIC(CAX485ProgSht)
public:
    static constexpr UINT IDS_CAPTION = 115;
    // The caption of the progress boxes of the sheet's device operations.
    static constexpr const char* BoxCaption = "Z-Node FR/Ax-RS485 Adapter Setup";

    explicit CAX485ProgSht(CWnd* pParentWnd = nullptr);
    ~CAX485ProgSht() override;

    // The sheet a page sits in, or null when it is in no CAX485ProgSht.
    static CAX485ProgSht* FromPage(const CPropertyPage* pPage);

    CAX485ProgConnPg& GetConnPage() { return m_connPg; }
    CAX485ProgGenPg& GetGenPage() { return m_genPg; }
    CAX485ProgCmdPg& GetCmdPage() { return m_cmdPg; }
    // The device id the configuration page read last (0 before a read or
    // after a failed one).
    DWORD GetDevID() const { return m_genPg.m_nDevID; }

private:
    // Constructed in tab order, destroyed in the reverse.
    CAX485ProgConnPg m_connPg;
    CAX485ProgGenPg m_genPg;
    CAX485ProgCmdPg m_cmdPg;
};
