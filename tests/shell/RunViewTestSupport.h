#pragma once
// The run-mode views on a project of test devices: a parent window the
// views live in, parameters bound to live-value caches, and samples that
// arrive in them.

#include "tests/support/ShellTest.h"

#include "drivers/base/sampledb/CParmData.h"
#include "tests/project/EngineTestSupport.h"

#include "core/CTimeStampData.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ScriptedResponder.h"

#include <memory>
#include <vector>

namespace runviewtest {

struct ParmSpec {
    const char* name;
    const char* unit;
    int precision;
};

class RunViewTest : public ShellTest, public enginetest::CEngineFixture {
protected:
    RunViewTest(int cxParent, int cyParent) : m_cxParent(cxParent), m_cyParent(cyParent) {}

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, "Project", WS_VISIBLE, CRect(0, 0, m_cxParent, m_cyParent), nullptr, 0));
    }

    void TearDown() override
    {
        parent.DestroyWindow(); // the views delete themselves with it
        ShellTest::TearDown();
    }

    // A view of the project in the parent window, the parent's size unless
    // a size is given, initialised as the frame does.
    template <class View>
    View* OpenView(int cx = 0, int cy = 0)
    {
        auto* pView = new View;
        EXPECT_TRUE(pView->CreateView(&parent, AFX_IDW_PANE_FIRST, nullptr));
        doc->AddView(pView);
        pView->m_hWnd->setGeometry(0, 0, cx > 0 ? cx : m_cxParent, cy > 0 ? cy : m_cyParent);
        parent.m_hWnd->show();
        pView->OnInitialUpdate();
        return pView;
    }

    // Gives data source nIndex the parameters (the first ones it has, more
    // added), each bound to a live-value cache.
    void SetParms(int nIndex, const std::vector<ParmSpec>& specs)
    {
        CBaseDataSrc* pDataSrc = doc->GetDataSrc(nIndex);
        while (pDataSrc->GetParmObjCount() < static_cast<int>(specs.size()))
            pDataSrc->InsertParmObj(new CParmObj, -1);
        for (size_t i = 0; i < specs.size(); ++i) {
            CParmObj* pParm = pDataSrc->GetParmObj(static_cast<int>(i));
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(specs[i].name);
            pParm->SetLongUnit(specs[i].unit);
            pParm->SetPrecision(specs[i].precision);
            caches.push_back(std::make_unique<CParmData>(16));
            pParm->SetParmData(caches.back().get());
        }
    }

    // A sample arrives in parameter nParm of data source nIndex.
    void Arrive(int nIndex, int nParm, CTime time, double value, DWORD dwStatus = 0)
    {
        CTimeStampData sample;
        sample.SetTime(time);
        sample.SetValue(value);
        sample.SetStatus(dwStatus);
        doc->GetDataSrc(nIndex)->GetParmObj(nParm)->GetParmData()->AddSample(sample);
    }

    std::vector<std::unique_ptr<CParmData>> caches;
    CScriptedResponder responder;
    CWnd parent;

private:
    int m_cxParent;
    int m_cyParent;
};

} // namespace runviewtest
