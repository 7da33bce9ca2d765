#pragma once
// The project's record of one custom display page (a basemap): its page
// file, its name, whether it opens with the project, its kind, and the
// parameters it shows. CCustViewInfoArray is the project's owning list of
// them.
//
// Record in the project file (version 3), without a class tag:
//   version          int      3
//   file             CString  the page file's name, without its folder
//   name             CString
//   auto-open        int
//   display name     CString  the view properties' name
//   count            int      number of parameters
//   parameter refs   LONG × count   CCustViewOwner references, -1 for a
//                                   parameter that is not in the project
//   kind             int      versions 3 and later; older records keep 0
//
// Storing shortens the record's own file path to the file name, which it
// keeps afterwards: the project finds the file again in its view folder.
// Loading puts the file name under the project's view folder. Only the
// name part of the stored text is used (version 1 records held a full
// path), so a file cannot lead the page out of that folder; a text with no
// file name in it (empty, "." or "..") leaves the record without a file
// path. A reference of -1, or one naming no parameter of the project, adds
// nothing.
//
// Both directions need the record's project (SetProjectDoc); without one
// they raise CArchiveException. A record that is cut short, of an unknown
// version or with a negative parameter count is refused with
// CArchiveException and the record stays as it was.

#include "project/CQPRViewProp.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CCustViewOwner;
class CFrameWnd;

class CCustViewInfo : public CObject {
    DECLARE_SERIAL(CCustViewInfo)
public:
    static constexpr int Version = 3;
    static constexpr int FirstVersionWithFileName = 2;
    static constexpr int FirstVersionWithKind = 3;

    enum Kind : int { kBasemap = 0, kFloxwebAreaMap = 1, kFloxwebSiteMap = 2 };

    CCustViewInfo() = default;

    CCustViewInfo(const CCustViewInfo&) = delete;
    CCustViewInfo& operator=(const CCustViewInfo&) = delete;

    void Serialize(CArchive& ar) override;

    // The view properties, the frame, file path, name, auto-open flag,
    // project and kind.
    void CopyFrom(const CCustViewInfo& other);

    // The page's parameters and display name.
    CQPRViewProp m_ViewProp;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    void SetFrame(CFrameWnd* pFrame) { m_pFrame = pFrame; }
    BOOL IsOpen() const { return m_pFrame != nullptr; }

    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& strPath) { m_strFilePath = strPath; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }
    int GetAutoOpen() const { return m_bAutoOpen; }
    void SetAutoOpen(int bAutoOpen) { m_bAutoOpen = bAutoOpen; }
    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }

    // The project that owns the record; it is told before the record is
    // stored or loaded.
    CCustViewOwner* GetProjectDoc() const { return m_pDoc; }
    void SetProjectDoc(CCustViewOwner* pDoc) { m_pDoc = pDoc; }

private:
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    CCustViewOwner& RequireProject() const;

    CFrameWnd* m_pFrame = nullptr;
    CString m_strFilePath;
    CString m_strName;
    int m_bAutoOpen = 0;
    int m_nKind = kBasemap;
    CCustViewOwner* m_pDoc = nullptr;
};

// The project's custom-view records, in user order; it deletes them.
class CCustViewInfoArray : public COwnedPtrArray<CCustViewInfo> {
};
