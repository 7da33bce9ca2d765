#pragma once
// The base of the radio programming sheet's pages. The radio is reached
// through its logger, so a radio page is a logger page whose connection
// lookups ask the radio sheet's connection page. Outside a CRadioProgSheet
// a page is not connected, has no parameter source and address -1.

#include "programming/logger/CPelkBasePg.h"

class CRadioBasePg : public CPelkBasePg {
    DECLARE_DYNAMIC(CRadioBasePg)
public:
    CRadioBasePg();
    CRadioBasePg(UINT nIDTemplate, UINT nIDCaption);

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;
    void SetLoggerAddr(int nAddr) override;

protected:
    // The page's read on activation: the sheet disabled and a progress box
    // up while it runs; the refresh flag is cleared whatever it gives.
    template <class F>
    void ReadOnActivation(F&& read)
    {
        {
            CPelkReadFrame frame(*this, "Pelk Setup", "Reading Pelk general configuration.", FALSE);
            read(frame.GetBox());
        }
        m_bRefresh = 0;
    }
    // The logger's address as the parameter source holds it.
    int DevAddr();
    // The found address becomes the sheet's logger address.
    void TakeFoundAddr(int nFound) { UseLoggerAddr(nFound); }
};
