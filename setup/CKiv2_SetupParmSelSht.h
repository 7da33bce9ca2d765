#pragma once
// The sheet base of the sensor setup sheets: one page over a logger node,
// the working copy of the sensor's library entry (which the page edits) and
// the reference copy (which it only reads), all owned by the caller. Built
// from the caption, parent and bitmaps, or from a SetupShtArgs record; the
// record's other fields (sensor node, data source, parameter offset, page
// option) stay readable for the pages that need them.
//
// The option flag starts at 1; its meaning is the page's (the analog and
// wave pages: 1 a sensor being added, 0 an existing one edited).
//
// A concrete sheet derives from CKiv2_SetupParmSelShtOf<Page, caption id>,
// which holds the page, adds it with the header texts and gives the three
// constructor forms; the sheet inherits them and declares its own run-time
// class, which its page checks.

#include "setup/CKiv2_SetupBaseSht.h"
#include "setup/CKiv2_SetupBasePg.h"
#include "setup/SetupShtArgs.h"

class CCommOption;
class CCommPortInfo;

class CKiv2_SetupParmSelSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupParmSelSht)
public:
    CKiv2_SetupParmSelSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                          const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                          HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader);
    CKiv2_SetupParmSelSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                          const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                          HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader);
    explicit CKiv2_SetupParmSelSht(const SetupShtArgs& args);

    CKiv_DevNode* GetLoggerNode() const { return m_args.pLoggerNode; }
    CKiv_DevNode* GetSensorNode() const { return m_args.pSensorNode; }
    CKiv_DevLibNode* GetWorkLibNode() const { return m_args.pWorkLibNode; }
    const CKiv_DevLibNode* GetRefLibNode() const { return m_args.pRefLibNode; }
    const SetupShtArgs& GetArgs() const { return m_args; }
    int GetOptionFlag() const { return m_nOptionFlag; }
    void SetOptionFlag(int nFlag) { m_nOptionFlag = nFlag; }
    // The logger's connection chain and the port settings of its entry's
    // current connection; null without a logger node.
    CCommOption* GetLoggerCommOption() const;
    CCommPortInfo* GetLoggerPortInfo() const;

protected:
    void AddSetupPage(CKiv2_SetupBasePg& page, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

private:
    SetupShtArgs m_args;
    int m_nOptionFlag = 1;
};

template <class TPage, UINT DefaultCaption = 0>
class CKiv2_SetupParmSelShtOf : public CKiv2_SetupParmSelSht {
public:
    static constexpr UINT IDS_CAPTION = DefaultCaption;

    // The sheet's own caption, start page 0, no bitmaps.
    CKiv2_SetupParmSelShtOf(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                            const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd, UINT nIDHeaderTitle,
                            UINT nIDHeaderSubTitle)
        : CKiv2_SetupParmSelShtOf(pLoggerNode, pWorkLibNode, pRefLibNode, DefaultCaption, pParentWnd, 0, nullptr,
                                  nullptr, nullptr, nIDHeaderTitle, nIDHeaderSubTitle)
    {
    }
    CKiv2_SetupParmSelShtOf(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                            const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                            HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                            UINT nIDHeaderSubTitle)
        : CKiv2_SetupParmSelSht(pLoggerNode, pWorkLibNode, pRefLibNode, nIDCaption, pParentWnd, iSelectPage,
                                hbmWatermark, hpalWatermark, hbmHeader)
    {
        AddSetupPage(m_page, nIDHeaderTitle, nIDHeaderSubTitle);
    }
    CKiv2_SetupParmSelShtOf(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                            const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption, CWnd* pParentWnd,
                            UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader,
                            UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
        : CKiv2_SetupParmSelSht(pLoggerNode, pWorkLibNode, pRefLibNode, pszCaption, pParentWnd, iSelectPage,
                                hbmWatermark, hpalWatermark, hbmHeader)
    {
        AddSetupPage(m_page, nIDHeaderTitle, nIDHeaderSubTitle);
    }
    explicit CKiv2_SetupParmSelShtOf(const SetupShtArgs& args) : CKiv2_SetupParmSelSht(args)
    {
        AddSetupPage(m_page, args.nIDHeaderTitle, args.nIDHeaderSubTitle);
    }

    TPage& GetSetupPage() { return m_page; }

private:
    TPage m_page;
};
