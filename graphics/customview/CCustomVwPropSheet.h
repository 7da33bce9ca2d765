#pragma once
// "Basemap Properties": a custom display page's name and auto-open flag,
// its grid, and its background (a bitmap file or a plain colour). The
// caller fills the pages' members and reads them back after OK.

#include "core/ui/CBrowseEdits.h"
#include "graphics/charts/ui/CGraphColorButton.h"
#include "platform/ui/CPropertySheet.h"

class CCustomVwPropGenPg : public CPropertyPage {
    DECLARE_DYNCREATE(CCustomVwPropGenPg)
public:
    enum { IDD = 230 };
    enum { IDC_AUTO_OPEN = 1830, IDC_NAME = 1831 };

    CCustomVwPropGenPg();

    int m_bAutoOpen = 0;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCustomVwPropGridPg : public CPropertyPage {
    DECLARE_DYNCREATE(CCustomVwPropGridPg)
public:
    enum { IDD = 271 };
    enum { IDC_GRID_ON = 1828, IDC_HEIGHT = 1826, IDC_SNAP = 1844, IDC_WIDTH = 1827 };

    CCustomVwPropGridPg();

    int m_bGridOn = 0;
    int m_nGridHeight = 0;
    int m_bSnap = 0;
    int m_nGridWidth = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCustomVwPropBkgndPg : public CPropertyPage {
    DECLARE_DYNCREATE(CCustomVwPropBkgndPg)
public:
    enum { IDD = 232 };
    enum { IDC_FILE = 1850, IDC_ENABLE = 1852, IDC_COLOR = 1848 };
    static constexpr UINT IDS_FILE_TITLE = 62835;
    static constexpr UINT IDS_FILE_FILTER = 62836;

    CCustomVwPropBkgndPg();

    CString m_strFile;
    int m_bEnabled = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    CMyBrowserFileEdit m_FileEdit;
    CGraphColorButton m_ColorButton;

    // An enabled background needs an existing file.
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnEnable();
    afx_msg void OnColor();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnableRule();
};

class CCustomVwPropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CCustomVwPropSheet)
public:
    explicit CCustomVwPropSheet(CWnd* pParentWnd = nullptr);

    CCustomVwPropGenPg m_GenPage;
    CCustomVwPropGridPg m_GridPage;
    CCustomVwPropBkgndPg m_BkgndPage;
};
