#pragma once
// A small project for the web data service tests: data sources with
// parameters and stored samples, sites with device nodes, the project file
// path in a folder of its own. Built in memory; nothing is loaded.

#include "FloxwebTestSupport.h"

#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "project/CQuorixDoc.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/datasrc/LoggedSamples.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace floxwebtest {

constexpr const char* kProjectUUID = "6f1c2d3e-0000-4a5b-8c9d-0123456789ab";

using datasrctest::Sample;

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// xmllint's verdict on a file: empty when it is well-formed XML.
inline std::string XmlLint(const std::string& path)
{
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return status == 0 ? output : "xmllint status " + std::to_string(status) + ": " + output;
}

class FloxwebProjectFixture : public FloxwebClientFixture {
protected:
    FloxwebProjectFixture()
    {
        m_folder = testing::TempDir() + "/floxweb-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        doc.SetPathName((m_folder + "/" + ProjectTitle() + ".qpr").c_str(), FALSE);
        Profile().m_lTZOffsetSec = 0;
    }
    ~FloxwebProjectFixture() override { std::filesystem::remove_all(m_folder); }

    // Unique per test and process: the documents go to the program's one
    // temporary folder.
    std::string ProjectTitle() const
    {
        return std::string("Lake") + std::to_string(::getpid()) +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string ProjectPath() const { return doc.GetPathName().GetString(); }

    // A data source with device id id and nParms parameters numbered from
    // 1, device parameter NIDs 0x00200001 and on; its index in the project.
    int AddDataSrc(const char* name, WORD id, int nParms)
    {
        m_parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(m_acq));
        m_parmSrcs.back()->SetDeviceID(id);
        auto* pDataSrc = new datasrctest::CTestDataSrc(m_parmSrcs.back().get());
        pDataSrc->SetName(name);
        pDataSrc->SetDevUniqueID(doc.GetDataSrcCount() + 1);
        for (int i = 0; i < nParms; ++i) {
            auto* pParm = new CParmObj;
            pParm->SetUniqueID(i + 1);
            pParm->SetDevParmNID(0x00200001 + i);
            pDataSrc->InsertParmObj(pParm, -1);
        }
        doc.m_DataSrcArray.Add(pDataSrc);
        return doc.GetDataSrcCount() - 1;
    }
    CBaseDataSrc& DataSrc(int index) { return *doc.GetDataSrc(index); }
    CParmObj& Parm(int dataSrc, int parm) { return *DataSrc(dataSrc).GetParmObj(parm); }

    CKiv2_SiteObj& AddSite(const char* name)
    {
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName(name);
        doc.m_SiteArray.Add(pSite);
        return *pSite;
    }
    static CKiv_DevNode& AddDevice(CKiv2_SiteObj& site, int dataSrc, DWORD nid, const char* name)
    {
        auto* pNode = new CKiv_DevNode(nid, 0);
        pNode->SetName(name);
        pNode->SetDataSrcIdx(dataSrc);
        site.AddDevNode(pNode);
        return *pNode;
    }
    static CKiv_DevNode& AddChild(CKiv_DevNode& parent, int dataSrc, DWORD nid, int sensorID,
                                  std::initializer_list<std::pair<int, int>> addrs = {})
    {
        auto* pNode = new CKiv_DevNode(nid, 0);
        pNode->SetName("sensor");
        pNode->SetDataSrcIdx(dataSrc);
        pNode->m_nSensorUID = sensorID;
        for (const auto& [src, parm] : addrs)
            pNode->AddParmAddr(src, parm);
        parent.AddChild(pNode);
        return *pNode;
    }

    // Stores samples of parameter parm of a data source in its monthly
    // data files, as logging does.
    void Store(int dataSrc, int parm, const std::vector<CTimeStampData>& samples)
    {
        datasrctest::StoreLogged(ProjectPath(), DataSrc(dataSrc), parm, samples);
    }

    // Writes the samples as they stand, in the given order, into the
    // parameter's data file of the month of the first one.
    void StoreRaw(int dataSrc, int parm, const std::vector<CTimeStampData>& samples)
    {
        const CString folder = GetMonthlyDataFolder(ProjectPath().c_str(), samples.front().GetTime());
        std::filesystem::create_directories(folder.GetString());
        const CString path = CDataStorage::MakeStorageFileName(folder, DataSrc(dataSrc), Parm(dataSrc, parm));
        CDataFile file(path);
        // Opening a storage for logging makes every parameter's file.
        if (!std::filesystem::exists(path.GetString())) {
            ASSERT_TRUE(file.Create(DataSrc(dataSrc), Parm(dataSrc, parm)));
        }
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite, TRUE));
        ASSERT_TRUE(file.WriteRecs(samples.data(), static_cast<int>(samples.size())));
        file.Close();
    }

    CScopedTimeZone zone{"UTC"};
    datasrctest::CTestAcquisitionServices m_acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> m_parmSrcs;
    CQuorixDoc doc;

private:
    std::string m_folder;
};

} // namespace floxwebtest
