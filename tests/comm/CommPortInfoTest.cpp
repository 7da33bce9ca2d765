#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CProgressDisplay.h"
#include "platform/afx/CException.h"
#include "tests/comm/CommArchiveBytes.h"
#include "tests/comm/CommTestShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using commbytes::Bytes;

namespace {

// Records what the port settings ask of their progress window.
class CCommPortInfoRecordingDisplay : public CProgressDisplay {
public:
    BOOL CheckCancel() override
    {
        calls.push_back("CheckCancel");
        return cancel;
    }
    BOOL CheckStop() override
    {
        calls.push_back("CheckStop");
        return stop;
    }
    void ResetCancel() override
    {
        calls.push_back("ResetCancel");
        cancel = FALSE;
    }
    void SetCancel() override
    {
        calls.push_back("SetCancel");
        cancel = TRUE;
    }
    void ResetStop() override
    {
        calls.push_back("ResetStop");
        stop = FALSE;
    }
    void HideStop(BOOL bHide) override { calls.push_back(bHide ? "HideStop" : "ShowStop"); }
    void SetMsg(int nLine, LPCTSTR text) override { calls.push_back("SetMsg " + std::to_string(nLine) + " " + text); }
    void SetMsgID(int nLine, UINT nID) override
    {
        calls.push_back("SetMsgID " + std::to_string(nLine) + " " + std::to_string(nID));
    }
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL bShow) override { calls.push_back(bShow ? "Show" : "Hide"); }
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd* pParent) override { calls.push_back(pParent != nullptr ? "Parent" : "NoParent"); }

    BOOL cancel = FALSE;
    BOOL stop = FALSE;
    std::vector<std::string> calls;
};

Bytes RecordBytes(int version, int port, int baud, char parity, int data, int stop, int handshake, int xfer)
{
    Bytes bytes;
    commbytes::PutInt(bytes, version);
    commbytes::PutInt(bytes, port);
    commbytes::PutInt(bytes, baud);
    bytes.push_back(static_cast<BYTE>(parity));
    commbytes::PutInt(bytes, data);
    commbytes::PutInt(bytes, stop);
    commbytes::PutInt(bytes, handshake);
    commbytes::PutInt(bytes, xfer);
    return bytes;
}

} // namespace

TEST(CommPortInfo, NewSettingsDescribeThemselvesAsTheDefaultSerialLink)
{
    CCommTestShell shell;
    CCommPortInfo info;
    EXPECT_EQ(info.GetPortIndex(), 0);
    EXPECT_EQ(info.GetHandshake(), HANDSHAKE_NONE);
    EXPECT_EQ(info.GetXferProtocol(), XFER_KERMIT);
    EXPECT_EQ(info.GetIPPort(), 12345);
    EXPECT_FALSE(info.IsTcp());
    EXPECT_EQ(info.GetCommOption(), nullptr);
    EXPECT_EQ(info.GetMsgDlg(), nullptr);
    EXPECT_STREQ(info.GetDescription(), "COM1, 9600 baud, N81, None");

    info.SetPortIndex(79);
    info.SetBaudRate(115200);
    info.SetParity('E');
    info.SetDataBits(7);
    info.SetStopBits(2);
    info.SetHandshake(HANDSHAKE_BOTH);
    EXPECT_STREQ(info.GetDescription(), "COM80, 115.2K baud, E72, BOTH");
}

TEST(CommPortInfo, ValuesOutsideTheirListsHavePositionMinusOneAndStillDescribe)
{
    CCommTestShell shell;
    CCommPortInfo info;
    info.SetPortIndex(80);
    info.SetBaudRate(300);
    info.SetParity('M');
    info.SetHandshake(7);
    EXPECT_EQ(info.GetPortSel(), -1);
    EXPECT_EQ(info.GetBaudSel(), -1);
    EXPECT_EQ(info.GetParitySel(), -1);
    EXPECT_EQ(info.GetHandshakeSel(), -1);
    EXPECT_STREQ(info.GetDescription(), "COM81, 300 baud, ?, ?");
}

TEST(CommPortInfo, ListPositionsSetAndReportEachValue)
{
    CCommTestShell shell;
    CCommPortInfo info;
    info.SetBaudSel(8);
    info.SetDataBitsSel(0);
    info.SetStopBitsSel(1);
    info.SetParitySel(1);
    info.SetHandshakeSel(2);
    info.SetPortSel(4);
    EXPECT_EQ(info.GetBaudRate(), 115200);
    EXPECT_EQ(info.GetDataBits(), 7);
    EXPECT_EQ(info.GetStopBits(), 2);
    EXPECT_EQ(info.GetParity(), 'O');
    EXPECT_EQ(info.GetHandshake(), HANDSHAKE_RTSCTS);
    EXPECT_EQ(info.GetPortIndex(), 4);
    EXPECT_EQ(info.GetBaudSel(), 8);
    EXPECT_EQ(info.GetHandshakeSel(), 2);

    // A position outside the list changes nothing.
    info.SetBaudSel(9);
    info.SetParitySel(-1);
    info.SetPortSel(80);
    EXPECT_EQ(info.GetBaudRate(), 115200);
    EXPECT_EQ(info.GetParity(), 'O');
    EXPECT_EQ(info.GetPortIndex(), 4);

    EXPECT_STREQ(CCommPortInfo::GetBaudText(5), "28800");
    EXPECT_STREQ(CCommPortInfo::GetXferProtocolText(6), "COMPUSERVEB");
    EXPECT_EQ(CCommPortInfo::GetXferProtocolText(7), nullptr);
    EXPECT_STREQ(CCommPortInfo::GetPortText(79), "COM80");
    EXPECT_TRUE(CCommPortInfo::GetPortText(80).IsEmpty());
}

TEST(CommPortInfo, PresetsSetFramingProtocolAndTurnTcpSettingsIntoSerialOnes)
{
    struct Preset {
        const char* name;
        std::function<void(CCommPortInfo&, int)> apply;
        int baud;
        char parity;
        int dataBits;
        int xfer;
    };
    const std::vector<Preset> presets = {
        {"Logger", &CCommPortInfo::SetDefaultsLogger, 9600, 'N', 8, 0},
        {"Diag", &CCommPortInfo::SetDefaultsDiag, 9600, 'N', 8, 0},
        {"QualSense", &CCommPortInfo::SetDefaultsQualSense, 9600, 'N', 8, 0},
        {"19200", &CCommPortInfo::SetDefaults19200, 19200, 'N', 8, 0},
        {"4800", &CCommPortInfo::SetDefaults4800, 4800, 'N', 8, 0},
        {"Config", &CCommPortInfo::SetDefaultsConfig, 9600, 'N', 8, 3},
        {"DataSrc", &CCommPortInfo::SetDefaultsDataSrc, 9600, 'N', 8, 3},
        {"MAWS", &CCommPortInfo::SetDefaultsMAWS, 9600, 'N', 8, 3},
        {"Kalesto", &CCommPortInfo::SetDefaultsKalesto, 9600, 'N', 8, 3},
        {"OTT", &CCommPortInfo::SetDefaultsOTT, 19200, 'N', 8, 3},
        {"WXT510", &CCommPortInfo::SetDefaultsWXT510, 19200, 'N', 8, 3},
        {"SDI12", &CCommPortInfo::SetDefaultsSDI12, 1200, 'E', 7, 3},
        {"2400", &CCommPortInfo::SetDefaults2400, 2400, 'N', 8, 3},
        {"38400", &CCommPortInfo::SetDefaults38400, 38400, 'N', 8, 3},
        {"1200", &CCommPortInfo::SetDefaults1200, 1200, 'N', 8, 3},
    };
    CCommTestShell shell;
    shell.defaultIPPort = 4001;
    CCommPortInfoRecordingDisplay display;
    CCommOption chain;
    for (const Preset& preset : presets) {
        SCOPED_TRACE(preset.name);
        CCommPortInfo info;
        info.SetIPAddr("10.0.0.7");
        info.SetIPPort(9);
        info.SetHandshake(HANDSHAKE_BOTH);
        info.SetStopBits(2);
        info.SetMsgDlg(&display);
        info.SetCommOption(&chain);
        preset.apply(info, 6);
        EXPECT_EQ(info.GetPortIndex(), 6);
        EXPECT_EQ(info.GetBaudRate(), preset.baud);
        EXPECT_EQ(info.GetParity(), preset.parity);
        EXPECT_EQ(info.GetDataBits(), preset.dataBits);
        EXPECT_EQ(info.GetStopBits(), 1);
        EXPECT_EQ(info.GetHandshake(), HANDSHAKE_NONE);
        EXPECT_EQ(info.GetXferProtocol(), preset.xfer);
        EXPECT_FALSE(info.IsTcp());
        EXPECT_EQ(info.GetIPPort(), 4001);
        EXPECT_EQ(info.GetMsgDlg(), &display);
        EXPECT_EQ(info.GetCommOption(), &chain);
    }
}

TEST(CommPortInfo, CopyTakesTheProgressLinkButKeepsItsOwnChain)
{
    CCommTestShell shell;
    CCommPortInfoRecordingDisplay display;
    CCommOption sourceChain;
    CCommOption targetChain;
    CCommPortInfo source;
    source.SetDefaultsOTT(3);
    source.SetIPAddr("logger.example");
    source.SetIPPort(2101);
    source.SetMsgDlg(&display);
    source.SetCommOption(&sourceChain);
    CCommPortInfo target;
    target.SetCommOption(&targetChain);

    target.Copy(source);
    EXPECT_TRUE(target.IsSame(source));
    EXPECT_EQ(target.GetMsgDlg(), &display);
    EXPECT_EQ(target.GetCommOption(), &targetChain);
}

TEST(CommPortInfo, IsSameComparesEverySettingButNeitherLink)
{
    struct Change {
        const char* field;
        std::function<void(CCommPortInfo&)> apply;
    };
    const std::vector<Change> changes = {
        {"port", [](CCommPortInfo& i) { i.SetPortIndex(1); }},
        {"baud", [](CCommPortInfo& i) { i.SetBaudRate(19200); }},
        {"parity", [](CCommPortInfo& i) { i.SetParity('E'); }},
        {"data bits", [](CCommPortInfo& i) { i.SetDataBits(7); }},
        {"stop bits", [](CCommPortInfo& i) { i.SetStopBits(2); }},
        {"handshake", [](CCommPortInfo& i) { i.SetHandshake(1); }},
        {"protocol", [](CCommPortInfo& i) { i.SetXferProtocol(3); }},
        {"address case", [](CCommPortInfo& i) { i.SetIPAddr("HOST"); }},
        {"tcp port", [](CCommPortInfo& i) { i.SetIPPort(1); }},
    };
    CCommTestShell shell;
    CCommPortInfo base;
    base.SetIPAddr("host");
    for (const Change& change : changes) {
        SCOPED_TRACE(change.field);
        CCommPortInfo other;
        other.Copy(base);
        change.apply(other);
        EXPECT_FALSE(base.IsSame(other));
    }
    CCommPortInfoRecordingDisplay display;
    CCommOption chain;
    CCommPortInfo linked;
    linked.Copy(base);
    linked.SetMsgDlg(&display);
    linked.SetCommOption(&chain);
    EXPECT_TRUE(base.IsSame(linked));
}

TEST(CommPortInfo, RecordIsWrittenAsVersionTwoByteForByte)
{
    CCommTestShell shell;
    CCommPortInfo info;
    info.SetPortIndex(2);
    info.SetBaudRate(19200);
    info.SetParity('E');
    info.SetDataBits(7);
    info.SetStopBits(2);
    info.SetHandshake(HANDSHAKE_RTSCTS);
    info.SetXferProtocol(XFER_ZMODEM);
    info.SetIPAddr("10.1.2.3");
    info.SetIPPort(0x1234);

    Bytes expected = RecordBytes(2, 2, 19200, 'E', 7, 2, 2, 3);
    commbytes::PutShortString(expected, "10.1.2.3");
    commbytes::PutInt(expected, 0x1234);
    Bytes stored = commbytes::Store([&](CArchive& ar) { info.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    CCommPortInfo loaded;
    commbytes::Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsSame(info));
}

TEST(CommPortInfo, VersionOneRecordLeavesAddressAndTcpPortAsTheyWere)
{
    CCommTestShell shell;
    CCommPortInfo info;
    info.SetIPAddr("192.168.0.9");
    info.SetIPPort(7001);
    commbytes::Load(RecordBytes(1, 5, 4800, 'O', 7, 1, 1, 2), [&](CArchive& ar) { info.Serialize(ar); });
    EXPECT_EQ(info.GetPortIndex(), 5);
    EXPECT_EQ(info.GetBaudRate(), 4800);
    EXPECT_EQ(info.GetParity(), 'O');
    EXPECT_EQ(info.GetDataBits(), 7);
    EXPECT_EQ(info.GetHandshake(), 1);
    EXPECT_EQ(info.GetXferProtocol(), 2);
    EXPECT_STREQ(info.GetIPAddr(), "192.168.0.9");
    EXPECT_EQ(info.GetIPPort(), 7001);
}

TEST(CommPortInfo, RecordOfAnUnknownVersionOrCutShortIsAnArchiveError)
{
    CCommTestShell shell;
    const std::vector<Bytes> damaged = {
        RecordBytes(3, 0, 9600, 'N', 8, 1, 0, 0),
        RecordBytes(0, 0, 9600, 'N', 8, 1, 0, 0),
        Bytes{2, 0, 0, 0, 1, 0},
    };
    for (const Bytes& bytes : damaged) {
        CCommPortInfo info;
        bool thrown = false;
        try {
            commbytes::Load(bytes, [&](CArchive& ar) { info.Serialize(ar); });
        } catch (CArchiveException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }
}

TEST(CommPortInfo, ProgressOperationsReachTheLinkedWindowInOrder)
{
    CCommTestShell shell;
    CCommPortInfo info;
    EXPECT_FALSE(info.IsCancelled());
    EXPECT_FALSE(info.IsStopped());
    info.ShowProgressDlg(TRUE, nullptr, 1, 2, 3); // nothing linked: nothing happens

    CCommPortInfoRecordingDisplay display;
    display.cancel = TRUE;
    info.SetMsgDlg(&display);
    EXPECT_TRUE(info.IsCancelled());
    info.ResetCancel();
    EXPECT_FALSE(info.IsCancelled());
    info.ShowProgressMsg("Reading 50%");
    info.HideStop(TRUE);
    display.calls.clear();

    info.ShowProgressDlg(TRUE, nullptr, 100, 0, 300);
    info.ShowProgressDlg(FALSE, nullptr, 100, 200, 300);
    const std::vector<std::string> expected = {"SetMsgID 0 100", "SetMsgID 1 300", "NoParent", "Show",
                                               "Hide", "NoParent"};
    EXPECT_EQ(display.calls, expected);
}

TEST(CommPortInfo, ShowProgressMsgWritesLineOne)
{
    CCommTestShell shell;
    CCommPortInfoRecordingDisplay display;
    CCommPortInfo info;
    info.SetMsgDlg(&display);
    info.ShowProgressMsg("50% done");
    ASSERT_EQ(display.calls.size(), 1u);
    EXPECT_EQ(display.calls[0], "SetMsg 1 50% done");
}

namespace {

int g_destroyed = 0;

class CCountedPortInfo : public CCommPortInfo {
public:
    explicit CCountedPortInfo(int nTag) { SetPortIndex(nTag); }
    ~CCountedPortInfo() override { ++g_destroyed; }
};

} // namespace

TEST(CommPortInfo, OwningArrayDeletesEveryElement)
{
    CCommTestShell shell;
    g_destroyed = 0;
    {
        CCommPortInfoPtrArray array;
        for (int i = 0; i < 3; ++i)
            array.Add(new CCountedPortInfo(i));
        array.DeleteAll();
        EXPECT_EQ(array.GetSize(), 0);
        EXPECT_EQ(g_destroyed, 3);
        array.Add(new CCountedPortInfo(9));
    }
    EXPECT_EQ(g_destroyed, 4);
}
