// The new-device wizard's connection and COM port pages played as a user
// would, inside the wizard: the kinds offered for a device, the controls of
// each kind, the hop chain that Next leaves behind, refused input, the port
// defaults by kind and device, and the choices remembered in persist.ini.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "comm/ui/CSetModemDlg.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ConnPg = CNewDevWizCommConnPg;
using PortPg = CNewDevWizCommPortPg;
using sheet_test::Text;

constexpr DWORD kPelk = 0x10084;
constexpr DWORD kTroll = 0x10800;
constexpr DWORD kPluvio = 0x10184;
constexpr DWORD kNimbus = 0x10182;
constexpr DWORD kYsi6500 = 0x10281;
constexpr DWORD kHandar = 0x10401;
constexpr int kTrollPage = 23099;
// The connection page is the third page the sheet keeps.
constexpr UINT kConnPageIndex = 2;

// The device selection page keeps the chosen catalogue record to itself;
// the tests choose one without going through that page.
struct SelDevAccess : CNewDevWizSelDevPg {
    static void Choose(CNewDevWizSelDevPg& page, const NewDevWizDevice* pDevice)
    {
        page.*(&SelDevAccess::m_pDevice) = pDevice;
    }
};

const NewDevWizDevice* DeviceRecord(DWORD dwType)
{
    static std::vector<NewDevWizDevice> records;
    records.reserve(64);
    for (const NewDevWizDevice& record : records) {
        if (record.dwType == dwType)
            return &record;
    }
    records.push_back(NewDevWizDevice{dwType, 0, 0, 0, 0});
    return &records.back();
}

CNewDevWizSheet& Wizard(CWnd& window)
{
    return static_cast<CNewDevWizSheet&>(window);
}

UINT ActiveTemplate(CWnd& window)
{
    return static_cast<CNewDevWizBasePg*>(Wizard(window).GetActivePage())->GetTemplateID();
}

bool Shown(CWnd& page, int nID)
{
    return page.GetDlgItem(nID)->IsWindowVisible() != FALSE;
}

std::vector<int> KindsOffered(CWnd& page)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(ConnPg::IDC_KIND));
    std::vector<int> kinds;
    for (int i = 0; i < pCombo->GetCount(); ++i)
        kinds.push_back(static_cast<int>(pCombo->GetItemData(i)));
    return kinds;
}

void ChooseKind(CWnd& page, int nKind)
{
    const std::vector<int> kinds = KindsOffered(page);
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == nKind) {
            CUserInput::Choose(page, ConnPg::IDC_KIND, static_cast<int>(i));
            return;
        }
    }
    ADD_FAILURE() << "kind " << nKind << " is not offered";
}

std::string KindName(int nKind)
{
    char name[16];
    std::snprintf(name, sizeof name, "kind%d", nKind);
    return name;
}

class NewDevWizCommPagesTest : public sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell> {
protected:
    void SetUp() override
    {
        OffscreenSheetFixture::SetUp();
        settings.StartUp();
    }

    // Runs the wizard for the device type from the connection page on; the
    // action plays the user and the windows it opens take the nested ones.
    INT_PTR Run(DWORD dwType, CScriptedResponder::WindowAction action,
                std::vector<CScriptedResponder::WindowAction> nested = {})
    {
        responder.ExpectWindow(std::move(action));
        for (CScriptedResponder::WindowAction& then : nested)
            responder.ExpectWindow(std::move(then));
        CNewDevWizSheet sheet(nullptr, "Wizard", nullptr, kConnPageIndex);
        SelDevAccess::Choose(sheet.m_selDevPg, DeviceRecord(dwType));
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        lastChain.Copy(sheet.GetCommOption());
        lastPort.Copy(sheet.GetPortInfo());
        return nResult;
    }

    CPersistProfile& Persist() { return settings.GetPersistProfile(); }

    devlibtest::CTempProgramFolder home;
    CCommOption lastChain;
    CCommPortInfo lastPort;
};

// The kinds offered depend on the device type and, for most, on the
// advanced interface; the first offered is chosen when the remembered kind
// is not among them.
TEST_F(NewDevWizCommPagesTest, KindListFollowsTheDeviceType)
{
    struct Case {
        DWORD dwType;
        BOOL bAdvanced;
        std::vector<int> kinds;
        bool bEnabled;
    };
    const Case cases[] = {
        {kPelk, FALSE, {0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38}, true},
        {kPluvio, FALSE, {5, 6, 0, 9, 13, 21, 27, 17, 25, 29, 31, 35, 37, 39}, true},
        {kPluvio, TRUE, {5, 6, 0, 9, 12, 13, 20, 21, 26, 27, 16, 17, 24, 25, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39}, true},
        {kYsi6500, TRUE, {0}, true},
        {kTroll, FALSE, {0, 9, 13, 21, 27, 17, 25, 29, 31, 35, 37, 39}, true},
        {kTroll, TRUE, {0, 9, 12, 13, 20, 21, 26, 27, 16, 17, 24, 25, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39}, true},
        {kHandar, FALSE, {0, 9, 13, 21, 27, 17, 25, 29, 31, 35, 37, 39}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwType << (c.bAdvanced ? " advanced" : ""));
        settings.GetAppProfile().m_bAdvanceInterface = c.bAdvanced;
        Persist().m_nConnType = 99;
        std::vector<int> kinds;
        bool bEnabled = false;
        CString chosen;
        Run(c.dwType, [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            kinds = KindsOffered(page);
            bEnabled = page.GetDlgItem(ConnPg::IDC_KIND)->IsWindowEnabled() != FALSE;
            chosen = Text(page, ConnPg::IDC_KIND);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(bEnabled, c.bEnabled);
        EXPECT_EQ(chosen, GetConnTypeName(c.kinds.front(), CONN_NAME_LONG));
        EXPECT_EQ(Persist().m_nConnType, c.kinds.front());
    }
}

// Each kind shows the fields it needs and hides the others.
TEST_F(NewDevWizCommPagesTest, EachKindShowsItsOwnFields)
{
    struct Case {
        int nKind;
        const char* numberLabel; // null: the number is hidden
        bool bAdvanced;
        bool bLogger;
        bool bTcpPort;
    };
    const Case cases[] = {
        {0, nullptr, false, false, false},
        {9, nullptr, false, true, false},
        {12, "Phone number", true, false, false},
        {13, "Phone number", true, true, false},
        {16, nullptr, false, false, false},
        {20, "IP Address", false, false, true},
        {21, "IP Address", false, true, true},
        {27, "IP Address", false, true, true},
        {37, "IP Address", false, true, true},
        {39, nullptr, false, true, false},
    };
    settings.GetAppProfile().m_bAdvanceInterface = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.nKind));
        Persist().m_nConnType = c.nKind;
        CString label;
        bool bNumber = false, bAdvanced = false, bLoggerAddr = false, bLoggerPort = false, bCascade = false;
        bool bTcpPort = false;
        Run(kTroll, [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            bNumber = Shown(page, ConnPg::IDC_NUMBER) && Shown(page, ConnPg::IDC_NUMBER_LABEL);
            label = Text(page, ConnPg::IDC_NUMBER_LABEL);
            bAdvanced = Shown(page, ConnPg::IDC_ADVANCED);
            bLoggerAddr = Shown(page, ConnPg::IDC_LOGGER_ADDR) && Shown(page, ConnPg::IDC_LOGGER_ADDR_LABEL);
            bLoggerPort = Shown(page, ConnPg::IDC_LOGGER_PORT) && Shown(page, ConnPg::IDC_LOGGER_PORT_LABEL);
            bCascade = Shown(page, ConnPg::IDC_CASCADE);
            bTcpPort = Shown(page, ConnPg::IDC_IP_PORT);
            quorix_test::SaveScreenshot(window.m_hWnd, QString::fromStdString("NewDevWizCommConn-" + KindName(c.nKind) + ".png"));
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(bNumber, c.numberLabel != nullptr);
        if (c.numberLabel != nullptr) {
            EXPECT_EQ(label, c.numberLabel);
        }
        EXPECT_EQ(bAdvanced, c.bAdvanced);
        EXPECT_EQ(bLoggerAddr, c.bLogger);
        EXPECT_EQ(bLoggerPort, c.bLogger);
        EXPECT_EQ(bCascade, c.bLogger);
        EXPECT_EQ(bTcpPort, c.bTcpPort);
    }
}

// A kind through a logger leaves a second hop, the logger hop, whose
// number holds address, port and cascade; the first hop keeps address and
// port. A TCP kind goes straight past the COM port page.
TEST_F(NewDevWizCommPagesTest, NextLeavesTheLoggerHopOfAKindThroughALogger)
{
    struct Case {
        int nKind;
        const char* address; // typed into the number field when set
        UINT nPageAfter;
    };
    const Case cases[] = {
        {9, nullptr, PortPg::IDD},
        {13, "5550100", PortPg::IDD},
        {17, nullptr, PortPg::IDD},
        {21, "10.0.0.9", kTrollPage},
        {39, nullptr, PortPg::IDD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.nKind));
        UINT nPageAfter = 0;
        Run(kTroll, [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            ChooseKind(page, c.nKind);
            if (c.address != nullptr)
                CUserInput::Type(page, ConnPg::IDC_NUMBER, c.address);
            CUserInput::Type(page, ConnPg::IDC_LOGGER_ADDR, "3");
            CUserInput::Choose(page, ConnPg::IDC_LOGGER_PORT, 1);
            CUserInput::Press(window, ID_WIZNEXT);
            nPageAfter = ActiveTemplate(window);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nPageAfter, c.nPageAfter);
        ASSERT_EQ(lastChain.GetConnectionCount(), 2);
        const CCommConnection& first = *lastChain.GetConnection(0);
        const CCommConnection& route = *lastChain.GetConnection(1);
        EXPECT_EQ(first.GetType(), c.nKind);
        EXPECT_EQ(first.GetPortNo(), 3);
        EXPECT_EQ(first.GetLoggerPort(), 1);
        EXPECT_EQ(first.GetNumber(), c.address != nullptr ? c.address : "");
        EXPECT_EQ(route.GetType(), CONN_PELK_ROUTE);
        EXPECT_EQ(route.GetNumber(), "3 1 0 0 0");
    }
}

// The cascade values from the Cascade... dialog go into the logger hop.
TEST_F(NewDevWizCommPagesTest, CascadeDialogValuesGoIntoTheLoggerHop)
{
    settings.GetAppProfile().m_bAdvanceInterface = TRUE;
    Run(
        kTroll,
        [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            ChooseKind(page, 9);
            CUserInput::Type(page, ConnPg::IDC_LOGGER_ADDR, "12");
            CUserInput::Choose(page, ConnPg::IDC_LOGGER_PORT, 7);
            CUserInput::Press(page, ConnPg::IDC_CASCADE);
            CUserInput::Press(window, ID_WIZNEXT);
            CUserInput::Press(window, IDCANCEL);
        },
        {[](CWnd& dlg) {
            CUserInput::SetCheck(dlg, 1480, BST_CHECKED);
            CUserInput::Type(dlg, 1484, "201");
            CUserInput::Choose(dlg, 1273, 2);
            quorix_test::SaveScreenshot(dlg.m_hWnd, "NewDevWizCommConn-cascade.png");
            CUserInput::Press(dlg, 977);
        }});
    ASSERT_EQ(lastChain.GetConnectionCount(), 2);
    EXPECT_EQ(lastChain.GetConnection(1)->GetNumber(), "12 7 1 201 2");
}

// Going from a kind through a logger to one that is not drops the logger
// hop: the device is then reached on the first hop alone.
TEST_F(NewDevWizCommPagesTest, ADirectKindDropsTheLoggerHop)
{
    struct Case {
        int nFrom;
        int nTo;
        const char* address;
    };
    const Case cases[] = {
        {9, 0, nullptr},
        {13, 0, nullptr},
        {21, 20, "10.0.0.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.nFrom) + " to " + KindName(c.nTo));
        settings.GetAppProfile().m_bAdvanceInterface = TRUE;
        Run(kTroll, [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            ChooseKind(page, c.nFrom);
            CUserInput::Type(page, ConnPg::IDC_LOGGER_ADDR, "5");
            ChooseKind(page, c.nTo);
            if (c.address != nullptr)
                CUserInput::Type(page, ConnPg::IDC_NUMBER, c.address);
            CUserInput::Press(window, ID_WIZNEXT);
            CUserInput::Press(window, IDCANCEL);
        });
        ASSERT_EQ(lastChain.GetConnectionCount(), 1);
        EXPECT_EQ(lastChain.GetConnection(0)->GetType(), c.nTo);
    }
}

// Switching kinds back and forth brings back what each kind was given.
TEST_F(NewDevWizCommPagesTest, SwitchingKindsRestoresEachKindsValues)
{
    settings.GetAppProfile().m_bAdvanceInterface = TRUE;
    struct Seen {
        CString number;
        CString port;
        CString address;
    };
    std::vector<Seen> seen;
    Run(kTroll, [&](CWnd& window) {
        CWnd& page = *Wizard(window).GetActivePage();
        ChooseKind(page, 12);
        CUserInput::Type(page, ConnPg::IDC_NUMBER, "5551234");
        ChooseKind(page, 20);
        CUserInput::Type(page, ConnPg::IDC_NUMBER, "10.1.1.1");
        CUserInput::Type(page, ConnPg::IDC_IP_PORT, "4001");
        ChooseKind(page, 9);
        CUserInput::Type(page, ConnPg::IDC_LOGGER_ADDR, "44");
        for (int nKind : {12, 20, 9}) {
            ChooseKind(page, nKind);
            seen.push_back({Text(page, ConnPg::IDC_NUMBER), Text(page, ConnPg::IDC_IP_PORT),
                            Text(page, ConnPg::IDC_LOGGER_ADDR)});
        }
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].number, "5551234");
    EXPECT_EQ(seen[1].number, "10.1.1.1");
    EXPECT_EQ(seen[1].port, "4001");
    EXPECT_EQ(seen[2].address, "44");
}

// Refused input shows its message once and keeps the connection page.
TEST_F(NewDevWizCommPagesTest, RefusedInputKeepsThePage)
{
    struct Case {
        int nKind;
        int nID;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {20, ConnPg::IDC_NUMBER, "", "Invalid IP address/domain."},
        {21, ConnPg::IDC_NUMBER, "   ", "Invalid IP address/domain."},
        {9, ConnPg::IDC_LOGGER_ADDR, "255", "Please enter an integer between 0 and 254."},
        {9, ConnPg::IDC_LOGGER_ADDR, "-1", "Please enter an integer between 0 and 254."},
        {13, ConnPg::IDC_LOGGER_ADDR, "x", "Please enter an integer."},
        {20, ConnPg::IDC_IP_PORT, "0", "Please enter an integer between 1 and 65535."},
        {20, ConnPg::IDC_IP_PORT, "65536", "Please enter an integer between 1 and 65535."},
    };
    settings.GetAppProfile().m_bAdvanceInterface = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.nKind) + " '" + c.text + "'");
        responder.ClearMessageBoxes();
        UINT nPage = 0;
        Run(kTroll, [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            ChooseKind(page, c.nKind);
            CUserInput::Type(page, ConnPg::IDC_NUMBER, "10.2.2.2");
            CUserInput::Type(page, c.nID, c.text);
            CUserInput::Press(window, ID_WIZNEXT);
            nPage = ActiveTemplate(window);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nPage, ConnPg::IDD);
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.message);
    }
}

// The COM port page puts the baud rate and handshake of the kind and the
// device in place every time it is shown; the port chosen stays.
TEST_F(NewDevWizCommPagesTest, PortPageTakesTheDefaultsOfKindAndDevice)
{
    struct Case {
        DWORD dwType;
        int nKind;
        const char* description;
    };
    const Case cases[] = {
        {kTroll, 0, "COM3, 9600 baud, N81, None"},
        {kTroll, 12, "COM3, 9600 baud, N81, RTS/CTS"},
        {kPluvio, 5, "COM3, 19200 baud, N81, None"},
        {kPluvio, 6, "COM3, 19200 baud, N81, None"},
        {CNewDevWizSheet::kTypeWXT510, 0, "COM3, 19200 baud, N81, None"},
        {CNewDevWizSheet::kTypeWXT510, 13, "COM3, 19200 baud, N81, RTS/CTS"},
        {kNimbus, 0, "COM3, 19200 baud, N81, None"},
        {kNimbus, 9, "COM3, 9600 baud, N81, None"},
    };
    settings.GetAppProfile().m_bAdvanceInterface = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwType << std::dec << " " << KindName(c.nKind));
        Persist().m_PortInfo.SetDefaultsLogger(2);
        Persist().m_PortInfo.SetBaudRate(38400);
        Persist().m_PortInfo.SetHandshake(HANDSHAKE_BOTH);
        CString shown;
        Run(c.dwType, [&](CWnd& window) {
            ChooseKind(*Wizard(window).GetActivePage(), c.nKind);
            CUserInput::Press(window, ID_WIZNEXT);
            EXPECT_EQ(ActiveTemplate(window), PortPg::IDD);
            shown = Text(*Wizard(window).GetActivePage(), PortPg::IDC_DESCRIPTION);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(shown, c.description);
        EXPECT_EQ(lastPort.GetDescription(), c.description);
    }
}

// Settings chosen with Advanced.. show at once; a baud rate chosen there
// gives way to the connection's default when the page is shown again, the
// port chosen in the list does not.
TEST_F(NewDevWizCommPagesTest, AdvancedBaudGivesWayToTheDefaultOnReturn)
{
    CString afterDialog, afterReturn;
    Run(
        kTroll,
        [&](CWnd& window) {
            ChooseKind(*Wizard(window).GetActivePage(), 0);
            CUserInput::Press(window, ID_WIZNEXT);
            CWnd& page = *Wizard(window).GetActivePage();
            CUserInput::Choose(page, PortPg::IDC_PORT, 3);
            CUserInput::Press(page, PortPg::IDC_ADVANCED);
            afterDialog = Text(page, PortPg::IDC_DESCRIPTION);
            quorix_test::SaveScreenshot(window.m_hWnd, "NewDevWizCommPort.png");
            CUserInput::Press(window, ID_WIZBACK);
            CUserInput::Press(window, ID_WIZNEXT);
            afterReturn = Text(*Wizard(window).GetActivePage(), PortPg::IDC_DESCRIPTION);
            CUserInput::Press(window, IDCANCEL);
        },
        {[](CWnd& dlg) {
            const std::vector<CString> bauds = sheet_test::ComboItems(dlg, 1030);
            for (size_t i = 0; i < bauds.size(); ++i) {
                if (bauds[i] == "38400")
                    CUserInput::Choose(dlg, 1030, static_cast<int>(i));
            }
            CUserInput::Press(dlg, 977);
        }});
    EXPECT_EQ(afterDialog, "COM4, 38400 baud, N81, None");
    EXPECT_EQ(afterReturn, "COM4, 9600 baud, N81, None");
}

// When the COM port page is skipped, the port settings stay those of a new
// record, whatever was remembered.
TEST_F(NewDevWizCommPagesTest, SkippedPortPageLeavesNewPortSettings)
{
    Persist().m_PortInfo.SetDefaultsLogger(5);
    Persist().m_PortInfo.SetBaudRate(19200);
    Run(kTroll, [&](CWnd& window) {
        CWnd& page = *Wizard(window).GetActivePage();
        ChooseKind(page, 21);
        CUserInput::Type(page, ConnPg::IDC_NUMBER, "quorix.example.net");
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(ActiveTemplate(window), static_cast<UINT>(kTrollPage));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_TRUE(lastPort.IsSame(CCommPortInfo()));
    EXPECT_EQ(lastPort.GetIPPort(), CCommPortInfo::DefaultTcpPort);
}

// The kind, the port settings and each kind's hop reach persist.ini, where
// another program reads them, and the next run starts from them.
TEST_F(NewDevWizCommPagesTest, ChoicesAreRememberedInPersistIni)
{
    Run(kTroll, [&](CWnd& window) {
        CWnd& page = *Wizard(window).GetActivePage();
        ChooseKind(page, 13);
        CUserInput::Type(page, ConnPg::IDC_NUMBER, "5550100");
        CUserInput::Type(page, ConnPg::IDC_LOGGER_ADDR, "7");
        CUserInput::Choose(page, ConnPg::IDC_LOGGER_PORT, 2);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Choose(*Wizard(window).GetActivePage(), PortPg::IDC_PORT, 3);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_TRUE(Persist().Save()) << Persist().GetLastSaveError().GetString();

    const std::string script =
        "import configparser, re, shlex, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "w = c['DeviceWiz']\n"
        "port = re.findall(r'-?\\d+', w['PortInfo'])\n"
        "hop = shlex.split(c['Persistent']['CommConnection13'])\n"
        "route = shlex.split(c['Persistent']['CommConnection7'])\n"
        "print(w['ConnType'], port[0], port[1], port[5], hop[1], hop[2], hop[3], hop[5], route[1], route[5])\n";
    const CommandResult read = RunCommand({testpython::Command(), "-c", script, home.File("persist.ini")}, 20000);
    ASSERT_TRUE(read.Succeeded()) << read.Describe();
    EXPECT_EQ(read.m_output, "13 3 9600 2 13 7 2 5550100 7 7 2 0 0 0\n") << read.Describe();

    Persist().Load();
    CString number, address;
    int nKind = -1;
    Run(kTroll, [&](CWnd& window) {
        CWnd& page = *Wizard(window).GetActivePage();
        auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(ConnPg::IDC_KIND));
        nKind = static_cast<int>(pCombo->GetItemData(pCombo->GetCurSel()));
        number = Text(page, ConnPg::IDC_NUMBER);
        address = Text(page, ConnPg::IDC_LOGGER_ADDR);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nKind, 13);
    EXPECT_EQ(number, "5550100");
    EXPECT_EQ(address, "7");
}

// The modem dialog starts from the number typed and the chain's modem
// settings; OK puts all four back, the number into the page as well.
TEST_F(NewDevWizCommPagesTest, ModemSettingsGoIntoTheChain)
{
    CString shownNumber, dialogNumber;
    Run(
        kTroll,
        [&](CWnd& window) {
            CWnd& page = *Wizard(window).GetActivePage();
            ChooseKind(page, 13);
            CUserInput::Type(page, ConnPg::IDC_NUMBER, "5550001");
            CUserInput::Press(page, ConnPg::IDC_ADVANCED);
            shownNumber = Text(page, ConnPg::IDC_NUMBER);
            CUserInput::Press(window, ID_WIZNEXT);
            CUserInput::Press(window, IDCANCEL);
        },
        {[&](CWnd& dlg) {
            dialogNumber = Text(dlg, CSetModemDlg::IDC_PHONE);
            CUserInput::Type(dlg, CSetModemDlg::IDC_PHONE, "9,5550002");
            CUserInput::Type(dlg, CSetModemDlg::IDC_TIMEOUT, "90");
            CUserInput::Press(dlg, IDOK);
        }});
    EXPECT_EQ(dialogNumber, "5550001");
    EXPECT_EQ(shownNumber, "9,5550002");
    EXPECT_EQ(lastChain.GetTimeout(), 90);
    EXPECT_EQ(lastChain.GetConnection(0)->GetNumber(), "9,5550002");
}

// The pages inside the whole wizard: the device chosen on the selection
// page decides the kinds offered, choosing another device refills them,
// and the Summary names the connection and the port the pages hold.
TEST_F(NewDevWizCommPagesTest, SummaryShowsTheConnectionAndPortChosen)
{
    const auto place = [](DWORD dwType) {
        const auto makers = NewDevWizCatalog();
        for (size_t m = 0; m < makers.size(); ++m)
            for (size_t d = 0; d < makers[m].devices.size(); ++d)
                if (makers[m].devices[d].dwType == dwType)
                    return std::pair<int, int>(static_cast<int>(m), static_cast<int>(d));
        return std::pair<int, int>(-1, -1);
    };
    const auto choose = [&](CWnd& window, DWORD dwType) {
        CWnd& page = *Wizard(window).GetActivePage();
        const auto [nMfg, nDev] = place(dwType);
        CUserInput::Choose(page, CNewDevWizSelDevPg::IDC_MFG, nMfg);
        CUserInput::Choose(page, CNewDevWizSelDevPg::IDC_DEVICES, nDev);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
    };
    std::vector<int> pelkKinds;
    UINT nAfterPort = 0;
    CString connection, communication;
    responder.ExpectWindow([&](CWnd& window) {
        choose(window, kPelk);
        EXPECT_EQ(ActiveTemplate(window), ConnPg::IDD);
        pelkKinds = KindsOffered(*Wizard(window).GetActivePage());
        CUserInput::Press(window, ID_WIZBACK);
        CUserInput::Press(window, ID_WIZBACK);
        choose(window, kPluvio);
        CWnd& page = *Wizard(window).GetActivePage();
        ChooseKind(page, 13);
        CUserInput::Type(page, ConnPg::IDC_NUMBER, "5550100");
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Choose(*Wizard(window).GetActivePage(), PortPg::IDC_PORT, 1);
        CUserInput::Press(window, ID_WIZNEXT);
        nAfterPort = ActiveTemplate(window);
        CWnd& summary = *Wizard(window).GetActivePage();
        connection = Text(summary, CNewDevWizSumaryPg::IDC_CONNECTION);
        communication = Text(summary, CNewDevWizSumaryPg::IDC_COMMUNICATION);
        quorix_test::SaveScreenshot(window.m_hWnd, "NewDevWizCommSummary.png");
        CUserInput::Press(window, IDCANCEL);
    });
    CNewDevWizSheet sheet(nullptr, "Wizard");
    sheet.DoModal();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(pelkKinds, (std::vector<int>{0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38}));
    EXPECT_EQ(nAfterPort, static_cast<UINT>(CNewDevWizSumaryPg::IDD));
    EXPECT_EQ(connection, "7320-Pelk (Landline modem)*");
    EXPECT_EQ(communication, "COM2, 9600 baud, N81, RTS/CTS");
    EXPECT_TRUE(responder.MessageTexts().empty());
}

} // namespace
