#pragma once
// A small project of three sites for the site tree tests, the window that
// records what the tree tells its owner, and the mouse on the tree.

#include "tests/support/ShellTest.h"

#include "datasrc/CParmObj.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/ui/CWnd.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/TreeMouse.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <string>
#include <vector>

// A data source with a device id and parameters named "<prefix> n (unit)".
class CSiteTreeDataSrc : public CStorageTestDataSrc {
public:
    CSiteTreeDataSrc(int count, WORD deviceID, const char* prefix) : CStorageTestDataSrc(count)
    {
        MakeParmSrc<CBaseParmSrc>();
        SetDeviceID(deviceID);
        for (int i = 0; i < count; ++i) {
            CParmObj* parm = GetParmObj(i);
            parm->SetCustomText(TRUE);
            parm->SetLongName(CString(prefix) + " " + std::to_string(i + 1).c_str());
            parm->SetLongUnit("mg/L");
        }
    }
    // As a device kind does: the parameter source it made goes before the
    // base's parameter objects.
    ~CSiteTreeDataSrc() override { DeleteParmSrc(); }
};

// One message the tree sent or posted, with a copy of its record.
struct SiteTreeMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CKiv2_SiteTreeAddr addr;
    CKiv2_SiteTreeAddr addr2;
    bool hasText = false;
    std::string text;
};

// The owner of the tree: keeps every site-tree message it receives.
class CSiteTreeSink : public CWnd {
public:
    std::vector<SiteTreeMessage> messages;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_SITETREE_ITEMEXPANDED && message <= WM_SITETREE_CHECKCHANGED) {
            SiteTreeMessage seen{message, wParam, lParam, {}, {}, false, {}};
            const bool hasRecord = message >= WM_SITETREE_SELCHANGED && message <= WM_SITETREE_MOVESENSOR;
            if (hasRecord && lParam != 0) {
                const auto* record = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
                seen.addr = record->m_addr;
                seen.addr2 = record->m_addr2;
                seen.hasText = record->m_pszText != nullptr;
                seen.text = record->m_pszText != nullptr ? record->m_pszText : "";
            }
            messages.push_back(seen);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (const SiteTreeMessage& seen : messages)
            ids.push_back(seen.message);
        return ids;
    }
};

// Three sites:
//   North Basin: "Pier logger" (data source 0, id 2587) with two own
//     parameters, the sensor "Pier sonde" read through it (three
//     parameters) and "Wind vane" with data source 1 (id 77, one parameter);
//   South Basin: "Dam logger" naming data source 9, which does not exist,
//     with one parameter that names it too, "Dam sonde" read through the
//     same index and "Loose probe" without data source or parameters;
//   East Shore: "Shore logger" without data source or parameters of its
//     own, with "Shore probe A" (two parameters) and "Shore probe B" (one).
class SiteTreeProject {
public:
    SiteTreeProject()
    {
        SetSettingsServices(&settings);
        auto* pier = new CSiteTreeDataSrc(5, 2587, "Pier");
        auto* vane = new CSiteTreeDataSrc(2, 77, "Vane");
        doc.m_DataSrcArray.Add(pier);
        doc.m_DataSrcArray.Add(vane);

        CKiv2_SiteObj* north = AddSite("North Basin");
        CKiv_DevNode* logger = AddNode(north, "Pier logger", 0, {{0, 0}, {0, 1}});
        AddSensor(logger, "Pier sonde", 0, {{0, 2}, {0, 3}, {0, 4}});
        AddSensor(logger, "Wind vane", 1, {{1, 0}});

        CKiv2_SiteObj* south = AddSite("South Basin");
        CKiv_DevNode* dam = AddNode(south, "Dam logger", 9, {{9, 0}});
        AddSensor(dam, "Dam sonde", 9, {{9, 1}});
        AddSensor(dam, "Loose probe", -1, {});

        CKiv2_SiteObj* east = AddSite("East Shore");
        CKiv_DevNode* shore = AddNode(east, "Shore logger", -1, {});
        AddSensor(shore, "Shore probe A", 1, {{1, 0}, {1, 1}});
        AddSensor(shore, "Shore probe B", 1, {{1, 0}});
    }
    ~SiteTreeProject() { SetSettingsServices(nullptr); }

    CKiv2_SiteObj* AddSite(const char* name)
    {
        auto* site = new CKiv2_SiteObj;
        site->SetName(name);
        doc.m_SiteArray.Add(site);
        return site;
    }

    static CKiv_DevNode* MakeNode(const char* name, int nDataSrc, std::initializer_list<std::pair<int, int>> parms)
    {
        auto* node = new CKiv_DevNode;
        node->SetName(name);
        node->SetDataSrcIdx(nDataSrc);
        for (const auto& [src, parm] : parms)
            node->AddParmAddr(src, parm);
        return node;
    }

    CKiv_DevNode* AddNode(CKiv2_SiteObj* site, const char* name, int nDataSrc,
                          std::initializer_list<std::pair<int, int>> parms)
    {
        CKiv_DevNode* node = MakeNode(name, nDataSrc, parms);
        site->AddDevNode(node);
        return node;
    }

    CKiv_DevNode* AddSensor(CKiv_DevNode* device, const char* name, int nDataSrc,
                            std::initializer_list<std::pair<int, int>> parms)
    {
        CKiv_DevNode* node = MakeNode(name, nDataSrc, parms);
        device->AddChild(node);
        return node;
    }

    CString ParmText(int nDataSrc, int nParm) const { return doc.GetDataSrc(nDataSrc)->GetParmObj(nParm)->GetNameUnit(); }

    CSettingsSet settings;
    CQuorixDoc doc;
};

