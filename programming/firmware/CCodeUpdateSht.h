#pragma once
// The logger firmware update wizard: page 1 chooses the link and the
// newest firmware container, page 2 runs the update. Every page reaches
// the logger through the sheet's parameter source.

#include "platform/ui/CPropertySheet.h"
#include "programming/firmware/CCodeUpdatePg1.h"
#include "programming/firmware/CCodeUpdatePg2.h"
#include "programming/firmware/CCodeUpdatePg3.h"

#include <memory>

class CPelkParmSrc;

class CCodeUpdateSht : public CPropertySheet {
    DECLARE_DYNAMIC(CCodeUpdateSht)
public:
    explicit CCodeUpdateSht(CWnd* pParentWnd = nullptr);
    ~CCodeUpdateSht() override;

    CPelkParmSrc& GetParmSrc() { return *m_pParmSrc; }

    // "No code image file found", with the folder the pages look in: the
    // user has to know where to put the image.
    static CString NoImageText();

    CCodeUpdatePg1 m_page1;
    CCodeUpdatePg2 m_page2;
    CCodeUpdatePg3 m_page3;

private:
    std::unique_ptr<CPelkParmSrc> m_pParmSrc;
};
