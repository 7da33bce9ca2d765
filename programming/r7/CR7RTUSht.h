#pragma once
// "R7 RTU Setup ": the modal sheet through which a supervisor configures an
// R7 remote terminal unit on a PC serial port: the connection page and the
// configuration page (the command page is built with them but not shown).
// Like the logger sheet it shows "Close" and "Apply", and every 975 ms its
// timer calls the active page's OnSheetTimer unless the previous call is
// still running.

#include "platform/ui/CPropertySheet.h"
#include "programming/r7/CR7RTUCmdPg.h"
#include "programming/r7/CR7RTUConnPg.h"
#include "programming/r7/CR7RTUGenPg.h"

class CR7Modbus;

class CR7RTUSht : public CPropertySheet {
    DECLARE_DYNAMIC(CR7RTUSht)
public:
    static constexpr UINT IDS_CAPTION = 125;
    static constexpr UINT_PTR SheetTimerID = 13;
    static constexpr UINT SheetTimerMs = 975;

    explicit CR7RTUSht(void* pContext = nullptr, CWnd* pParentWnd = nullptr);
    ~CR7RTUSht() override;

    // The sheet a page sits in, or null when it is in no CR7RTUSht.
    static CR7RTUSht* FromPage(const CPropertyPage* pPage);

    CR7RTUConnPg& GetConnPage() { return m_connPg; }
    CR7RTUGenPg& GetGenPage() { return m_genPg; }
    CR7RTUCmdPg& GetCmdPage() { return m_cmdPg; }

    // The pages' requests, answered by the connection page (the device id
    // by the configuration page).
    BOOL IsConnected() { return m_connPg.IsConnected(); }
    CPelkParmSrc* GetParmSrc() { return m_connPg.GetParmSrc(); }
    int GetLoggerAddr() { return m_connPg.GetLoggerAddr(); }
    int GetModbusAddr() { return m_connPg.m_nModbusAddr; }
    void SetModbusAddr(int nAddr) { m_connPg.SetModbusAddr(nAddr); }
    CR7Modbus* GetModbus() { return &m_connPg.GetModbus(); }
    DWORD GetDevId() const { return m_genPg.GetDevId(); }

    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CR7RTUConnPg m_connPg;
    CR7RTUGenPg m_genPg;
    CR7RTUCmdPg m_cmdPg;
    void* m_pContext;
    BOOL m_bInTimer = FALSE;
    // Idle guards the timer checks; nothing sets them.
    void* m_pIdleGuard = nullptr;
    int m_nIdleGuard = 0;
    UINT_PTR m_nTimerID = SheetTimerID;
};
