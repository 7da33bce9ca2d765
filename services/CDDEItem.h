#pragma once
// Items of the data service: a named value inside a topic that clients
// request, poke and hold advise links on. CDDEStringItem keeps its value as
// text; the program's parameter items derive from it.
//
// Data travel as bytes: a request hands out the text with its terminating
// NUL, as DDE clients expect it, and the bus adaptor strips that NUL.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <string>

class CDDETopic;

// The clipboard formats the service knows by number.
constexpr WORD CF_TEXT = 1;

class CDDEItem : public CObject {
    DECLARE_DYNCREATE(CDDEItem)
public:
    CDDEItem() = default;

    virtual BOOL Request(UINT wFmt, std::string& data);
    virtual BOOL Poke(UINT wFmt, const void* pData, DWORD dwSize);
    virtual BOOL IsSupportedFormat(WORD wFormat);
    // The item's formats, ended by 0; null when it has none.
    virtual const WORD* GetFormatList();
    virtual BOOL CanAdvise(UINT wFmt);

    void SetName(LPCTSTR name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    CDDETopic* GetTopic() const { return m_pTopic; }
    void SetTopic(CDDETopic* pTopic) { m_pTopic = pTopic; }
    // Serves every advise link on this item again.
    void PostAdvise();

private:
    CString m_strName;
    CDDETopic* m_pTopic = nullptr;
};

class CDDEStringItem : public CDDEItem {
    DECLARE_DYNCREATE(CDDEStringItem)
public:
    CDDEStringItem() = default;

    // The value with its NUL, whatever format is asked.
    BOOL Request(UINT wFmt, std::string& data) override;
    // The poked bytes up to the first NUL become the value.
    BOOL Poke(UINT wFmt, const void* pData, DWORD dwSize) override;
    const WORD* GetFormatList() override;

    virtual void OnPoke() {}
    virtual void SetData(LPCTSTR text);
    virtual const CString& GetData() const { return m_strData; }

private:
    CString m_strData;
};
