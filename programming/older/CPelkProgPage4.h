#pragma once
// "  Serial Mutiplexer ": the instrument on a port of the logger's serial
// multiplexer. The logger keeps a setup record for a YSI sonde (command 57)
// and for an ISCO sampler (command 58); the page writes and reads them and
// makes the sampler grab a sample or start again at bottle 1.

#include "platform/ui/CPropertySheet.h"

class CPelkProgPage4 : public CPropertyPage {
    DECLARE_DYNCREATE(CPelkProgPage4)
public:
    static constexpr UINT IDD = 23087;
    static constexpr int IDC_PORT = 1029;
    static constexpr int IDC_REFRESH = 1471;
    static constexpr int IDC_NUM_BOTTLES = 1723;
    static constexpr int IDC_BOTTLE_VOLUME = 1729;
    static constexpr int IDC_SAMPLE_VOLUME = 1733;
    static constexpr int IDC_NUM_PARMS = 1736;
    static constexpr int IDC_SAMPLE_DURATION = 1738;
    static constexpr int IDC_FORMAT = 1740;
    static constexpr int IDC_DEVICE = 1778;
    static constexpr int IDC_GRAB_SAMPLE = 1818;
    static constexpr int IDC_RESET_BOTTLE = 1820;
    static constexpr int kSonde = 1;
    static constexpr int kSampler = 2;
    static constexpr int kRecordSize = 6;

    CPelkProgPage4();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // The multiplexer's name of a port: high nibble 1, low nibble index + 1.
    static BYTE PortByte(int nPort) { return static_cast<BYTE>(0x10 | ((nPort + 1) & 0x0F)); }

    int m_nPort = 0;
    int m_nBottleVolume = 500;
    int m_nNumBottles = 12;
    int m_nSampleVolume = 400;
    int m_nNumParms = 4;
    int m_nSampleDuration = 42;
    CString m_strFormat = "%f %f %d";
    int m_nDevice = 0;

    afx_msg void OnRefresh();
    afx_msg void OnGrabSample();
    afx_msg void OnResetBottle();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDeviceChange();
    DECLARE_MESSAGE_MAP()

private:
    // The chosen kind, -1 when none is chosen.
    int SelectedDevice() const;
    BOOL WriteRecord(int nDevice);
};
