// The COM port probe and the port combo boxes, with COM ports pointed at
// pseudo-terminals through the environment.

#include "comm/CCommBase.h"
#include "comm/ComPortProbe.h"
#include "tests/comm/CommTestShell.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// COM numbers far above what a test machine has.
constexpr int kFirstCom = 71;
constexpr int kSecondCom = 72;
constexpr int kLateCom = 73;
constexpr int kHeldCom = 74;

class ProbeTestShell : public CCommTestShell {
public:
    int GetDetectCOMPort() override { return detectSetting; }
    int detectSetting = 0;
};

// The combo-box calls the port lists make, with a failure to inject.
class CFakeCombo {
public:
    void ResetContent() { items.clear(); }
    int AddString(LPCTSTR text)
    {
        if (failAddText == text)
            return -1;
        items.push_back({text, 0});
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemData(int nIndex, DWORD_PTR data)
    {
        if (failItemData)
            return -1;
        items[static_cast<size_t>(nIndex)].data = data;
        return 0;
    }
    int GetCount() const { return static_cast<int>(items.size()); }
    DWORD_PTR GetItemData(int nIndex) const { return items[static_cast<size_t>(nIndex)].data; }
    int SetCurSel(int nIndex)
    {
        selected = nIndex;
        return nIndex;
    }
    int DeleteString(UINT nIndex)
    {
        items.erase(items.begin() + nIndex);
        return GetCount();
    }

    bool Lists(const std::string& text) const
    {
        return std::any_of(items.begin(), items.end(), [&](const SItem& item) { return item.text == text; });
    }
    std::string SelectedText() const { return selected >= 0 ? items[static_cast<size_t>(selected)].text : ""; }

    struct SItem {
        std::string text;
        DWORD_PTR data;
    };
    std::vector<SItem> items;
    int selected = -1;
    std::string failAddText;
    bool failItemData = false;
};

class ComPortProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_spare.Start(error)) << error;
        m_first = std::make_unique<CScopedComPort>(kFirstCom, m_pair.EndA());
        m_second = std::make_unique<CScopedComPort>(kSecondCom, m_pair.EndB());
        ResetDetectedComPorts();
    }
    void TearDown() override { ResetDetectedComPorts(); }

    static bool Detected(int nComNumber)
    {
        const std::vector<WORD>& ports = GetDetectedComPorts();
        return std::find(ports.begin(), ports.end(), static_cast<WORD>(nComNumber - 1)) != ports.end();
    }

    ProbeTestShell m_shell;
    CPtyPair m_pair;
    CPtyPair m_spare;
    std::unique_ptr<CScopedComPort> m_first;
    std::unique_ptr<CScopedComPort> m_second;
};

} // namespace

TEST_F(ComPortProbeTest, ProbeListsThePortsThatOpenButNotThoseThisProgramHolds)
{
    CScopedComPort held(kHeldCom, m_spare.EndA());
    CCommBase holder;
    CCommPortInfo info;
    info.SetPortIndex(kHeldCom - 1);
    holder.CopyPortInfo(info);
    ASSERT_EQ(holder.Open(), 1);
    // A COM number whose device is gone is not listed either.
    CScopedComPort missing(kLateCom, m_pair.EndA() + ".gone");

    EXPECT_TRUE(DetectComPorts());
    EXPECT_TRUE(Detected(kFirstCom));
    EXPECT_TRUE(Detected(kSecondCom));
    EXPECT_FALSE(Detected(kHeldCom));
    EXPECT_FALSE(Detected(kLateCom));
    EXPECT_TRUE(m_shell.DiagHas("Checking COM1 through COM32...\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("COM71 detected!\r\n"));
    EXPECT_FALSE(m_shell.DiagHas("COM74 detected!"));
    // The probe let go of every port it opened.
    CCommBase user;
    info.SetPortIndex(kFirstCom - 1);
    user.CopyPortInfo(info);
    EXPECT_EQ(user.Open(), 1);
}

TEST_F(ComPortProbeTest, DetectSettingDecidesWhenTheListIsBuilt)
{
    CFakeCombo combo;

    // Below 0: never probed, nothing listed.
    m_shell.detectSetting = -1;
    EXPECT_FALSE(FillComPortCombo(&combo));
    EXPECT_TRUE(m_shell.DiagHas("Skip detecting COM port.\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("No available COM port."));
    EXPECT_FALSE(m_shell.DiagHas("Checking COM1"));

    // Above 0: probed once; a port that appears later is not seen.
    m_shell.detectSetting = 1;
    m_shell.diag.clear();
    EXPECT_TRUE(FillComPortCombo(&combo));
    EXPECT_TRUE(m_shell.DiagHas("Detecting COM port 1 time...\r\n"));
    EXPECT_TRUE(combo.Lists("COM71"));
    CScopedComPort late(kLateCom, m_spare.EndA());
    m_shell.diag.clear();
    EXPECT_TRUE(FillComPortCombo(&combo));
    EXPECT_EQ(m_shell.diag, "Skip detecting COM port.\r\n");
    EXPECT_TRUE(combo.Lists("COM71"));
    EXPECT_FALSE(combo.Lists("COM73"));

    // 0: probed every time.
    m_shell.detectSetting = 0;
    m_shell.diag.clear();
    EXPECT_TRUE(FillComPortCombo(&combo));
    EXPECT_TRUE(m_shell.DiagHas("Detecting COM port...\r\n"));
    EXPECT_TRUE(combo.Lists("COM73"));
    for (const CFakeCombo::SItem& item : combo.items)
        EXPECT_EQ("COM" + std::to_string(item.data + 1), item.text);
}

TEST_F(ComPortProbeTest, SelectingAPortAddsItWhenItWasNotDetected)
{
    CFakeCombo combo;
    ASSERT_TRUE(FillComPortCombo(&combo));
    EXPECT_TRUE(SelectComPortCombo(&combo, kSecondCom - 1, 0));
    EXPECT_EQ(combo.SelectedText(), "COM72");

    // COM80 is not there: it is added and selected all the same.
    EXPECT_TRUE(SelectComPortCombo(&combo, 79, kFirstCom - 1));
    EXPECT_EQ(combo.SelectedText(), "COM80");

    // When it cannot be added the fallback port is selected.
    combo.failAddText = "COM79";
    EXPECT_FALSE(SelectComPortCombo(&combo, 78, kFirstCom - 1));
    EXPECT_EQ(combo.SelectedText(), "COM71");
    combo.failAddText.clear();
    combo.failItemData = true;
    EXPECT_FALSE(SelectComPortCombo(&combo, 77, kFirstCom - 1));
    EXPECT_FALSE(combo.Lists("COM78")); // the text went again with its data
}
