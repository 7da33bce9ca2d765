#pragma once
// Support for the tests of the two calculated-parameter sheets: the
// shipped libraries, a logger data source whose parameters the pages
// offer, working copies of library entries, and the sheet run by kind as
// the project setup wizard and the sensor Property command run it.

#include "datasrc/CPelkDataSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>
#include <span>
#include <utility>
#include <stdexcept>
#include <vector>

namespace calc_parm_test {

// A parameter NID, usable in constant tables.
constexpr DWORD ParmNID(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

inline const CKiv_DevLib& ShippedDevLib()
{
    static CKiv_DevLib* pLib = [] {
        auto* pLoaded = new CKiv_DevLib;
        EXPECT_TRUE(pLoaded->LoadFile(QUORIX_SOURCE_DIR "/resources/DEVLIB/_DEVLIB.XML"));
        return pLoaded;
    }();
    return *pLib;
}

// A working copy of the shipped entry of a device NID.
inline void CopyShippedEntry(CKiv_DevLibNode& work, DWORD dwNID)
{
    const CKiv_DevLibNode* pEntry = ShippedDevLib().FindDevLibNode(dwNID);
    if (pEntry == nullptr)
        throw std::logic_error("entry missing from the shipped library");
    work.CopyFrom(*pEntry);
}

// The node stored and read back as a project stores its device nodes.
inline std::unique_ptr<CKiv_DevLibNode> StoredAndRead(CKiv_DevLibNode& node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar);
    }
    file.SeekToBegin();
    auto pRead = std::make_unique<CKiv_DevLibNode>();
    CArchive ar(&file, CArchive::load);
    pRead->Serialize(ar);
    return pRead;
}

// What Finish may change in the node.
struct NodeValues {
    std::vector<float> args;
    std::vector<int> argTypes;
    std::vector<CString> argTexts;
    int nSource1 = 0;
    int nSource2 = 0;
    int nDevAddr = 0;
    std::vector<DWORD> nids;
    std::vector<std::pair<float, float>> table;

    explicit NodeValues(const CKiv_DevLibNode& node)
        : nSource1(node.m_nCalcSrc1), nSource2(node.m_nCalcSrc2), nDevAddr(node.GetDevAddr())
    {
        for (int i = 0; i < node.GetArgList().GetSize(); ++i) {
            args.push_back(node.GetArgList().GetAt(i)->m_fValue);
            argTypes.push_back(node.GetArgList().GetAt(i)->m_nType);
            argTexts.push_back(node.GetArgList().GetAt(i)->m_strValue);
        }
        for (int i = 0; i < node.GetDefParmList().GetSize(); ++i)
            nids.push_back(node.GetDefParmList().GetAt(i)->m_dwNID);
        for (int i = 0; i < node.m_LookupTable.GetSize(); ++i)
            table.emplace_back(node.m_LookupTable.GetEntry(i)->m_fInput, node.m_LookupTable.GetEntry(i)->m_fOutput);
    }
    bool operator==(const NodeValues&) const = default;
};

inline bool Shown(CWnd& window, int nID)
{
    CWnd* pItem = window.GetDlgItem(nID);
    return pItem != nullptr && pItem->m_hWnd != nullptr && pItem->m_hWnd->isVisible();
}

// Double-clicks row nRow of a list control as the mouse does.
inline void DoubleClickRow(CWnd& window, int nID, int nRow)
{
    CUserInput::Choose(window, nID, nRow);
    auto* pView = qobject_cast<QTreeWidget*>(window.GetDlgItem(nID)->m_hWnd);
    ASSERT_NE(pView, nullptr);
    const QPointF at = pView->visualItemRect(pView->topLevelItem(nRow)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, pView->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pView->viewport(), &click);
}

class CalcParmSheetFixture : public sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell> {
protected:
    void SetUp() override
    {
        OffscreenSheetFixture::SetUp();
        ASSERT_TRUE(sensor_sheet_test::CShippedParmLib::Loaded());
        ShippedDevLib();
    }

    // A logger that reads these parameters, all of them offered.
    void MakeLogger(std::span<const DWORD> nids)
    {
        pLogger = std::make_unique<CPelkDataSrc>();
        pLogger->createParmSrc();
        for (DWORD dwNID : nids)
            ASSERT_TRUE(pLogger->AddParmObj(dwNID, -1));
        nOffered = static_cast<int>(nids.size());
    }

    INT_PTR Run(SensorSheetKind kind, CKiv_DevLibNode& work, CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args;
        args.pWorkLibNode = &work;
        args.nIDCaption = kind == SensorSheetKind::kCalcParm ? 63048 : 63069;
        args.nIDHeaderTitle = kind == SensorSheetKind::kCalcParm ? 63046 : 63067;
        args.nIDHeaderSubTitle = kind == SensorSheetKind::kCalcParm ? 63047 : 63068;
        args.pDataSrc = pLogger.get();
        args.nParmOffset = nOffered;
        const INT_PTR nResult = RunSensorSetupSheet(kind, args, 1);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    sensor_sheet_test::CShippedParmLib parmLib;
    std::unique_ptr<CPelkDataSrc> pLogger;
    int nOffered = 0;
};

} // namespace calc_parm_test
