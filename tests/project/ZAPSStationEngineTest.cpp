// A ZAPS station whose read fails with a code that has a text of its own
// (no sonde file, unsynchronised clocks, empty sonde file) is a failed
// interrogation for the project, not new data.

#include "EngineTestSupport.h"

#include "datasrc/CZAPSDataSrc.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

// The station's driver as a failing read meets it: no data, and the
// acquisition status code of the failure.
class CFailingZAPSParmSrc : public CZAPSParmSrc {
public:
    explicit CFailingZAPSParmSrc(CTestAcquisitionServices& acq) : m_acq(acq) {}
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override
    {
        m_acq.SetAcqStatusCode(code);
        return FALSE;
    }
    int code = 0;

private:
    CTestAcquisitionServices& m_acq;
};

// A station ready to read, over a driver the test keeps.
class CEngineZAPSDataSrc : public CZAPSDataSrc {
public:
    explicit CEngineZAPSDataSrc(CFailingZAPSParmSrc* pParmSrc)
    {
        m_pParmSrc = pParmSrc;
        m_bInitialized = 1;
        SetName("Station");
        InsertParmObj(new CParmObj, -1);
    }
    ~CEngineZAPSDataSrc() override { m_pParmSrc = nullptr; }
};

TEST(ZAPSStationEngine, FailedReadWithItsOwnTextIsNoNewData)
{
    for (int nCode : {6, 7, 8}) {
        SCOPED_TRACE(nCode);
        CEngineFixture f;
        CFailingZAPSParmSrc parmSrc(f.acq);
        parmSrc.code = nCode;
        f.doc->m_DataSrcArray.Add(new CEngineZAPSDataSrc(&parmSrc));
        f.doc->m_StorageArray.Add(new CDataStorage);
        CEngineFixture::AddNode(f.AddSite(), 0);

        EXPECT_EQ(f.doc->InterrogateDevice(0, TRUE, FALSE), CBaseDataSrc::kStatusFailed);
        // A run over the sites marks the station failed and tells the views
        // so; nothing is saved as new data.
        EXPECT_EQ(f.doc->AutoInterrogate(TRUE), 0);
        EXPECT_EQ(Entries(f.log, "hint"), CallLog{"hint 13"});
        EXPECT_TRUE(f.doc->GetDataSrc(0)->IsLastFailed());
        EXPECT_TRUE(Entries(f.log, "save").empty());
    }
}

} // namespace
