#pragma once
// The modal two-page sheets through which the user programs a sensor on a
// logger's RS-485 port or on a PC port: a connection page, then the
// sensor's general page. Like the logger sheet they show "Close" and
// "Apply", and every 975 ms the timer calls the active page's
// OnSheetTimer unless the previous call is still running.
//
// CSensorProgSht holds what the four sheets share; each sheet holds its
// two pages, constructed in page order and destroyed in reverse.

#include "programming/logger/CPelkToolSheet.h"
#include "programming/sensor/CAPGProgGenPg.h"
#include "programming/sensor/CCameraProgGenPg.h"
#include "programming/sensor/CSensorProgConnPg.h"
#include "programming/sensor/CStageMaxProgGenPg.h"
#include "programming/sensor/CW850ProgConnPg.h"
#include "programming/sensor/CW850ProgGenPg.h"

class CSensorProgSht : public CPelkToolSheet {
    DECLARE_DYNAMIC(CSensorProgSht)
public:
    CSensorProgSht(LPCTSTR caption, CWnd* pParentWnd);

    virtual CSensorProgConnPg& GetSensorConnPage() = 0;
};

// A sheet of one sensor: its connection page and general page.
template <class TConn, class TGen>
class CSensorSheetOf : public CSensorProgSht {
public:
    CSensorSheetOf(LPCTSTR caption, CWnd* pParentWnd) : CSensorProgSht(caption, pParentWnd)
    {
        AddPage(&m_connPg);
        AddPage(&m_genPg);
    }
    CSensorProgConnPg& GetSensorConnPage() override { return m_connPg; }
    TConn& GetConnPage() { return m_connPg; }
    TGen& GetGenPage() { return m_genPg; }

private:
    TConn m_connPg;
    TGen m_genPg;
};

class CStageMaxProgSht : public CSensorSheetOf<CStageMaxProgConnPg, CStageMaxProgGenPg> {
    DECLARE_DYNAMIC(CStageMaxProgSht)
public:
    static constexpr UINT IDS_CAPTION = 116;
    explicit CStageMaxProgSht(CWnd* pParentWnd = nullptr);
    // The sheet a page sits in, or null when it is in no sheet of this class.
    static CStageMaxProgSht* FromPage(const CPropertyPage* pPage);
};

class CAPGProgSht : public CSensorSheetOf<CAPGProgConnPg, CAPGProgGenPg> {
    DECLARE_DYNAMIC(CAPGProgSht)
public:
    static constexpr UINT IDS_CAPTION = 123;
    explicit CAPGProgSht(CWnd* pParentWnd = nullptr);
    // The sheet a page sits in, or null when it is in no sheet of this class.
    static CAPGProgSht* FromPage(const CPropertyPage* pPage);
};

class CCameraProgSht : public CSensorSheetOf<CCameraProgConnPg, CCameraProgGenPg> {
    DECLARE_DYNAMIC(CCameraProgSht)
public:
    static constexpr UINT IDS_CAPTION = 122;
    explicit CCameraProgSht(CWnd* pParentWnd = nullptr);
    // The sheet a page sits in, or null when it is in no sheet of this class.
    static CCameraProgSht* FromPage(const CPropertyPage* pPage);
};

// No menu command opens this sheet yet.
class CW850ProgSht : public CSensorSheetOf<CW850ProgConnPg, CW850ProgGenPg> {
    DECLARE_DYNAMIC(CW850ProgSht)
public:
    static constexpr UINT IDS_CAPTION = 124;
    explicit CW850ProgSht(CWnd* pParentWnd = nullptr);
    // The sheet a page sits in, or null when it is in no sheet of this class.
    static CW850ProgSht* FromPage(const CPropertyPage* pPage);
};
