#pragma once
// "R7 RTU Setup ": the modal sheet through which a supervisor configures an
// R7 remote terminal unit on a PC serial port: the connection page and the
// configuration page (the command page is built with them but not shown).
// Like the logger sheet it shows "Close" and "Apply", and every 975 ms its
// timer calls the active page's OnSheetTimer unless the previous call is
// still running.

#include "programming/logger/CPelkToolSheet.h"
#include "programming/r7/CR7RTUCmdPg.h"
#include "programming/r7/CR7RTUConnPg.h"
#include "programming/r7/CR7RTUGenPg.h"

class CR7Modbus;

class CR7RTUSht : public CPelkToolSheet {
    DECLARE_DYNAMIC(CR7RTUSht)
public:
    static constexpr UINT IDS_CAPTION = 125;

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

private:
    CR7RTUConnPg m_connPg;
    CR7RTUGenPg m_genPg;
    CR7RTUCmdPg m_cmdPg;
    void* m_pContext;
};
