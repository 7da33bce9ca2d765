#pragma once
// The 4-20 mA device catalogue DEVLIB/_420MADEVLIB.DES: makers with their
// 4-20 mA devices and the channel settings of each device. It shares the
// version line and the maker-group frame of the device catalogue; a device
// is a header line followed by one line per channel:
//   Dev = <channels> "<name>" "<image>"
//   Parm = <maker id> <parameter id> <value at 4 mA> <value at 20 mA> <ohms>
// "%endlib" where a header or a channel is expected ends the group (a
// device cut short by it is dropped, the group stays); a channel that does
// not parse, or the end of the file inside a device, drops the group and
// stops the reading.

#include "core/COwnedPtrArray.h"
#include "model/CDevLibDB.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CParser;

// The settings a catalogue channel line gives one logger channel; the
// channel number is always 0 here.
class C420maDevChannel {
public:
    DWORD m_dwParmNID = 0; // maker id * 65536 + parameter id
    double m_f4mAValue = 0.0;
    double m_f20mAValue = 100.0;
    double m_fResistor = 120.0; // ohms
    int m_nChannel = 0;
};

class C420maDevChannelPtrArray : public COwnedPtrArray<C420maDevChannel> {};

class C420maDevInfo {
public:
    CString m_strName;
    CString m_strImage;
    C420maDevChannelPtrArray m_Channels;
};

class C420maDevInfoPtrArray : public COwnedPtrArray<C420maDevInfo> {};

class C420maDevLibGroup {
public:
    CString m_strMfgName;
    CString m_strFolder; // absolute, ending with '/'
    C420maDevInfoPtrArray m_Devices;
};

class C420maDevLibPtrArray : public COwnedPtrArray<C420maDevLibGroup> {};

class C420maDevLibDB : public CDevLibDB {
public:
    static constexpr const char* FileName420ma = "DEVLIB/_420MADEVLIB.DES";

    C420maDevLibDB();
    ~C420maDevLibDB() override;

    // Reads the shipped 4-20 mA catalogue (MakeShippedFilePath); the built-in
    // tables are not touched. FALSE only when the file cannot be opened.
    BOOL Load() override;

    int Get420maGroupCount() const { return m_420maGroups.GetSize(); }
    const C420maDevLibGroup* Get420maGroup(int nIndex) const;

private:
    void Read420maGroups();
    // 1: a device read; 0: "%endlib" (the group stays); -1: the group fails.
    int Read420maDevice(C420maDevInfo& device, CParser& parser);
    BOOL ParseChannelLine(CParser& parser, C420maDevChannel& channel);

    C420maDevLibPtrArray m_420maGroups;
};
