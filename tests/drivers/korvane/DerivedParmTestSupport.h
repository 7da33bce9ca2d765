#pragma once
// Support for the derived-parameter tests: programs spelled as token
// lists, a parameter source stand-in that holds parameter caches and
// records what is stored and mailed, and a fixture with the shell, the
// settings and a temporary program folder registered.

#include "drivers/base/calculator/CRPNToken.h"
#include "drivers/base/calculator/SensorUserFunctions.h"
#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/derived/CDerivedParmHost.h"
#include "drivers/korvane/derived/CDerivedProgramRun.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CParmDataPtrArray.h"

#include "tests/model/ParmTestSupport.h"

#include "core/CTimeStampData.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace derivedtest {

inline CRPNToken Int(int v)
{
    return CRPNToken::MakeInt(v);
}
inline CRPNToken Flt(double v)
{
    return CRPNToken::MakeFloat(v);
}
inline CRPNToken Dw(DWORD v)
{
    return CRPNToken::MakeDWord(v);
}
inline CRPNToken Op(DWORD type, int arg = 0)
{
    return CRPNToken::MakeWithArg(type, arg);
}

inline void SetProgram(CDeriveParm& parm, std::initializer_list<CRPNToken> tokens)
{
    parm.GetProgram().ClearTokens();
    for (const CRPNToken& token : tokens)
        parm.GetProgram().AddToken(token);
}

struct StoredDerived {
    int index;
    DWORD status;
    double value;
    long time;
};

struct SentMail {
    std::string address;
    std::string subject;
    std::string body;
};

// A parameter source as the evaluation sees it: caches, in-use marks and
// last stored times by flat index, and records of what is stored and sent.
class CTestDerivedHost : public CDerivedParmHost {
public:
    // n caches, all in use, nothing stored yet.
    explicit CTestDerivedHost(int n = 0) { Resize(n); }

    void Resize(int n)
    {
        parms.DeleteAll();
        for (int i = 0; i < n; ++i)
            parms.Add(new CParmData());
        inUse.assign(static_cast<std::size_t>(n), TRUE);
        lastStored.assign(static_cast<std::size_t>(n), 0);
    }

    CParmData* GetDerivedInput(int i) override { return i >= 0 && i < parms.GetSize() ? parms.GetAt(i) : nullptr; }
    BOOL IsParmInUse(int i) override { return inUse.at(static_cast<std::size_t>(i)); }
    CTime GetLastStoredTime(int i) override { return CTime(lastStored.at(static_cast<std::size_t>(i))); }
    BOOL StoreDerivedSample(int i, CTimeStampData& sample, CTime recordTime) override
    {
        stored.push_back({i, sample.GetStatus(), sample.GetValue(), static_cast<long>(recordTime.GetTime())});
        lastStored.at(static_cast<std::size_t>(i)) = static_cast<long>(recordTime.GetTime());
        return TRUE;
    }
    BOOL SendEmail(LPCTSTR address, LPCTSTR subject, LPCTSTR body) override
    {
        mails.push_back({address, subject, body});
        if (onSend)
            onSend();
        return sendResult;
    }

    // The current value of parameter i, good (status 0) unless told.
    void SetCurrent(int i, long time, double value, DWORD status = 0)
    {
        parms.GetAt(i)->AddSample(CTimeStampData(status, CTime(time), value));
    }

    CParmDataPtrArray parms;
    std::vector<BOOL> inUse;
    std::vector<long> lastStored;
    std::vector<StoredDerived> stored;
    std::vector<SentMail> mails;
    BOOL sendResult = TRUE;
    std::function<void()> onSend;
};

// Shell (diagnostic output on), settings and a fresh program folder for
// each test; the sensor coefficient caches start empty as in a new run.
class DerivedTest : public ::testing::Test {
protected:
    DerivedTest()
    {
        shell.logDiagnosticData = TRUE;
        SetSettingsServices(&settings);
        ForgetSensorCoeffs();
    }
    ~DerivedTest() override
    {
        ForgetSensorCoeffs();
        SetSettingsServices(nullptr);
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    // Runs the program of parm as parameter nOwn of the host.
    BOOL Run(CDeriveParm& parm, int nOwn, CTimeStampData& out, CTime recordTime = CTime(1000000))
    {
        CDerivedProgramRun run(host, parm, nOwn, recordTime, nullptr, nullptr);
        return run.Run(out);
    }

    std::string ProgramPath(const std::string& name) const { return home.Path() + name; }

    CParmTestShell shell;
    CSettingsSet settings;
    CParmTempHome home;
    CTestDerivedHost host;
};

} // namespace derivedtest
