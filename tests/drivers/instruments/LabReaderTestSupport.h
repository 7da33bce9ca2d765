#pragma once
// A register table and a throw-away program folder for the tests of the
// laboratory result readers: registers built from (NID, name, XML tag)
// rows, each holding the scan's not-read marker (-3.0, status 2), report
// files written into the folder, and checks of what a register holds.

#include "model/CModbusServerSettings.h"
#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct LabReaderReg {
    DWORD dwNID;
    const char* name;
    const char* tag;
};

class LabReaderTest : public ::testing::Test {
protected:
    LabReaderTest()
    {
        shell.logDiagnosticData = TRUE;
        const std::vector<TestUnit> units = {{"ppm", "ppm"}, {"ppb", "ppb"}, {"ppt", "ppt"}};
        WriteLibrary(home,
                     {{"Water", "W", 0x1, 0, units},
                      {"Date", "D", 0x1, 0, units},
                      {"Benzene", "B", 0x1, 0, units},
                      {"Other", "O", 0x1, 0, units}},
                     4);
        EXPECT_TRUE(parmDB.Load());
    }

    void SetRegisters(const std::vector<LabReaderReg>& list)
    {
        regs.DeleteAll();
        for (const LabReaderReg& entry : list) {
            auto* pReg = new CModbusReg(entry.dwNID);
            pReg->m_strCustName = entry.name;
            pReg->m_strXMLTag = entry.tag;
            pReg->m_Value = CTimeStampData(kNotReadStatus, CTime(1000), kNotReadValue);
            regs.Add(pReg);
        }
    }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = home.Path() + name;
        CParmTempHome::WriteFile(path, text);
        return path;
    }

    const CTimeStampData& Value(int i) const { return regs.GetAt(i)->m_Value; }

    void ExpectUntouched() const
    {
        for (int i = 0; i < regs.GetSize(); ++i) {
            EXPECT_EQ(Value(i).GetValue(), kNotReadValue) << "register " << i << "\n" << shell.diag;
            EXPECT_EQ(Value(i).GetStatus(), kNotReadStatus) << "register " << i;
        }
    }

    void ExpectSample(int i, double dValue, DWORD dwStatus, CTime time) const
    {
        EXPECT_DOUBLE_EQ(Value(i).GetValue(), dValue) << "register " << i << "\n" << shell.diag;
        EXPECT_EQ(Value(i).GetStatus(), dwStatus) << "register " << i << "\n" << shell.diag;
        EXPECT_EQ(Value(i).GetTime().GetTime(), time.GetTime()) << "register " << i;
    }

    // A register started with the current time: its time lies within the
    // reading.
    void ExpectStartedNow(int i, double dValue, DWORD dwStatus, CTime before) const
    {
        EXPECT_DOUBLE_EQ(Value(i).GetValue(), dValue) << "register " << i << "\n" << shell.diag;
        EXPECT_EQ(Value(i).GetStatus(), dwStatus) << "register " << i;
        EXPECT_GE(Value(i).GetTime().GetTime(), before.GetTime()) << "register " << i;
        EXPECT_LE(Value(i).GetTime().GetTime(), CTime::GetCurrentTime().GetTime()) << "register " << i;
    }

    static constexpr double kNotReadValue = -3.0;
    static constexpr DWORD kNotReadStatus = 2;

    CParmTestShell shell;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CModbusRegArray regs;
};
