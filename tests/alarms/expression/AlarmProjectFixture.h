#pragma once
// A small project for the expression alarm tests: data sources with named
// parameters (custom names and units) and samples stored in their monthly
// data files the way logging stores them, the project file in a folder of
// its own. Built in memory; nothing is loaded.

#include "core/CTimeStampData.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/datasrc/LoggedSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace alarmtest {

using datasrctest::Sample;

struct ParmSpec {
    const char* name;
    const char* unit;
};

class AlarmProjectFixture : public ::testing::Test {
protected:
    AlarmProjectFixture()
    {
        SetSettingsServices(&settings);
        m_folder = testing::TempDir() + "/alarmproject-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        doc.SetPathName((m_folder + "/Lake.qpr").c_str(), FALSE);
    }
    ~AlarmProjectFixture() override
    {
        std::filesystem::remove_all(m_folder);
        SetSettingsServices(nullptr);
    }

    std::string ProjectPath() const { return doc.GetPathName().GetString(); }

    // A data source with device id id and the named parameters; its index.
    int AddDataSrc(const char* name, WORD id, const std::vector<ParmSpec>& parms)
    {
        m_parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(m_acq));
        m_parmSrcs.back()->SetDeviceID(id);
        auto* pDataSrc = new datasrctest::CTestDataSrc(m_parmSrcs.back().get());
        pDataSrc->SetName(name);
        pDataSrc->SetDevUniqueID(doc.GetDataSrcCount() + 1);
        for (std::size_t i = 0; i < parms.size(); ++i) {
            auto* pParm = new CParmObj;
            pParm->SetUniqueID(static_cast<int>(i) + 1);
            pParm->SetDevParmNID(0x00200001 + static_cast<DWORD>(i));
            pParm->SetParmNID(0x00200001 + static_cast<DWORD>(i));
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(parms[i].name);
            pParm->SetLongUnit(parms[i].unit);
            pDataSrc->InsertParmObj(pParm, -1);
        }
        doc.m_DataSrcArray.Add(pDataSrc);
        return doc.GetDataSrcCount() - 1;
    }
    CBaseDataSrc& DataSrc(int index) { return *doc.GetDataSrc(index); }
    CParmObj& Parm(int dataSrc, int parm) { return *DataSrc(dataSrc).GetParmObj(parm); }

    // Stores samples of one parameter, as logging does.
    void Store(int dataSrc, int parm, const std::vector<CTimeStampData>& samples)
    {
        datasrctest::StoreLogged(ProjectPath(), DataSrc(dataSrc), parm, samples);
    }

    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    CSettingsSet settings;
    datasrctest::CTestAcquisitionServices m_acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> m_parmSrcs;
    CQuorixDoc doc;

private:
    std::string m_folder;
};

} // namespace alarmtest
