#pragma once
// What the web data service shows for one monitoring site: a title, a
// picture and an information text. The project keeps one per site
// (CGroupFloxwebInfoArray); the change flag marks an edit not yet sent and
// is neither stored nor loaded.
//
// Archive form (inside the array's record, written with WriteObject, so a
// class tag "CFloxwebInfo" of schema 1 comes first): version 1 (32 bits),
// title, picture, information text. An unknown version or a record cut
// short raises CArchiveException and leaves the record as it was.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CFloxwebInfo : public CObject {
    DECLARE_SERIAL(CFloxwebInfo)
public:
    static constexpr int kRecordVersion = 1;

    CFloxwebInfo() = default;

    // All four fields, the change flag too.
    void Copy(const CFloxwebInfo& other);

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR text) { m_strTitle = text; }
    const CString& GetPicture() const { return m_strPicture; }
    void SetPicture(LPCTSTR path) { m_strPicture = path; }
    const CString& GetInfoText() const { return m_strInfoText; }
    void SetInfoText(LPCTSTR text) { m_strInfoText = text; }
    BOOL IsChanged() const { return m_bChanged; }
    void SetChanged(BOOL bChanged) { m_bChanged = bChanged ? 1 : 0; }

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    CString m_strTitle;
    CString m_strPicture;
    CString m_strInfoText;
    int m_bChanged = 0;
};
