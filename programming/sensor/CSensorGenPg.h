#pragma once
// The base of the sensor sheets' general pages. A general page reaches the
// link through its own sheet's connection page; outside that sheet it is
// not connected, has no parameter source and addresses -1. It shares the
// read frame (a progress box and the sheet disabled while the sensor is
// read), the failure texts and the hidden Ctrl+Alt+B shortcut that sets
// the logger's custom Modbus scale.

#include "programming/logger/CPelkBasePg.h"

#include <functional>

class CProgressDisplay;
class CSensorProgConnPg;
class CSensorProgSht;

class CSensorGenPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CSensorGenPg)
public:
    CSensorGenPg(UINT nIDTemplate, UINT nIDCaption);

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;
    void SetLoggerAddr(int nAddr) override;

    int GetSensorAddr();
    void SetSensorAddr(int nAddr);
    void SyncSensorAddr(int nAddr);

protected:
    // The sheet of this page's own class, or null.
    virtual CSensorProgSht* OwnSheet() = 0;
    // The camera page shows the scale dialog but has nothing to send it to.
    virtual BOOL SendsModbusScale() const { return TRUE; }

    CSensorProgConnPg* ConnPage();

    // Runs the read with a progress box (caption, text, "Please wait.") and
    // the sheet disabled; the box is null when it cannot be made.
    void RunReadFrame(LPCTSTR caption, LPCTSTR text, const std::function<void(CProgressDisplay*)>& read);
    // The checks every read sequence starts with: the box's Cancel reset, a
    // link ("Not connected." otherwise) and a logger configuration.
    BOOL ReadChecks(CProgressDisplay* pBox);
    // Disables the sheet for a device step, then enables it again.
    void RunDisabled(const std::function<void()>& step);

    BOOL OnQtEvent(QEvent* event) override;

private:
    void SetModbusScale();
};
