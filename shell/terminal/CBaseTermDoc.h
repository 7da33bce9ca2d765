#pragma once
// The document of a terminal window: the device the terminal talks through
// (a data source of the kind's device, with its parameter source and link),
// whether its link is open, the terminal font and the busy window shown
// while the link opens and closes. Its settings file (".qtr" in the Users
// folder) keeps the data source and the font.
//
// Settings file, an archive: the magic words "Korv" and "qTR1" (32-bit
// little-endian), version 1, 1 or 0 for a data source, the data source's
// own record when there is one (no class information), then the font.

#include "platform/ui/CDocument.h"
#include "settings/CFontProp.h"

#include <memory>

class CBaseDataSrc;
class CBaseParmSrc;
class CCommBase;
class CMsgDlgProgressBox;

class CBaseTermDoc : public CDocument {
    DECLARE_DYNCREATE(CBaseTermDoc)
public:
    static constexpr DWORD kMagicKorv = 0x4B6F7276;
    static constexpr DWORD kMagicTerm = 0x71545231;
    static constexpr int kFileVersion = 1;
    static constexpr UINT IDS_UNABLE_INIT_IO = 62493;
    static constexpr UINT IDS_UNKNOWN_FORMAT = 62558;
    static constexpr UINT IDS_NEWER_VERSION = 62559;
    static constexpr int kBadMagicCause = 10;
    static constexpr int kBadVersionCause = 20;

    CBaseTermDoc();
    ~CBaseTermDoc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
    BOOL SaveModified() override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;

    virtual int CreateDataSrc() { return 0; }
    virtual int DeleteDataSrc() { return 0; }

    // Loads "<name>.qtr" (or "Default.qtr") of the Users folder when it
    // exists; TRUE when it was read.
    BOOL LoadSettings(LPCTSTR lpszName);
    // Writes the document to the file named after the data source's name
    // (or "Default"); 1 on success.
    int SaveSettings(CBaseDataSrc* pDataSrc);
    // The connection dialog, then the link; 1 when connected.
    int ConnectDevice(CBaseDataSrc* pDataSrc);
    CBaseParmSrc* GetParmSrc() const;
    CCommBase* GetComm() const;

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    BOOL IsConnected() const { return m_bConnected; }
    BOOL IsClosing() const { return m_bClosing; }
    CFontProp& GetFont() { return m_Font; }
    // The busy window, for the link's waits to notice its Cancel button;
    // null when it could not be made.
    CMsgDlgProgressBox* GetMsgWnd() const { return m_pMsgWnd.get(); }
    // Shown while any caller wants it: each Show needs its Hide.
    void ShowMsgWnd(LPCTSTR lpszTitle, LPCTSTR lpszLine1, LPCTSTR lpszLine2);
    void HideMsgWnd();
    const CString& GetSettingsName() const { return m_strSettingsName; }
    // The path of a settings file of the Users folder; "Default" stands in
    // for an empty name.
    static CString SettingsPathOf(LPCTSTR lpszName);

protected:
    void CreateMsgWnd();
    // For a kind's destructor: closes the link when open, then deletes the
    // data source through DeleteDataSrc.
    void ReleaseDataSrc();
    BOOL OpenChannel();
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);

    CBaseDataSrc* m_pDataSrc = nullptr;
    BOOL m_bConnected = FALSE;
    BOOL m_bClosing = FALSE;
    std::unique_ptr<CMsgDlgProgressBox> m_pMsgWnd;
    int m_nMsgShowCount = 0;
    CFontProp m_Font;
    CString m_strClosingText = "Disconnecting device and closing terminal...";
    CString m_strOpeningText = "Connecting device and opening terminal...";
    CString m_strSettingsName;
    DWORD m_dwDevType = 0x10081;
    CString m_strTitle = "Terminal";

    DECLARE_MESSAGE_MAP()

private:
    // The views let go of the link first: it goes with the data source.
    void DiscardDataSrc();
    void ReadHeader(CArchive& ar);
    void ApplyNewDataSrcDefaults();
};
