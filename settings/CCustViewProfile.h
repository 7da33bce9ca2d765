#pragma once
// The settings of the custom display pages, kept in the main settings file:
// the tools list, three text fonts, the template database setting and two
// thumbnail settings. The object also owns the colour palette of the custom
// views and the colour pickers (from Alarmo.pal) and the drawing defaults
// (CDrawProfile, in a file of their own).
//
// The section "Window Attribute" of the same file belongs to the main
// settings; these settings never touch it.

#include "core/COwnedPtrArray.h"
#include "settings/CDrawProfile.h"
#include "settings/CFontStruct.h"
#include "settings/CProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

class CMyPalette;

// One entry of the tools menu.
struct CToolRecord {
    CString m_strMenuText;
    CString m_strCommand;
    CString m_strWorkDir;
    CString m_strTip;
};

class CCustViewProfile : public CProfile {
    DECLARE_SERIAL(CCustViewProfile)
public:
    static constexpr int NumDimensions = 4;
    static constexpr LONG ProfileVersion = 1;
    // A font that does not read is reset and then given this size.
    static constexpr int DefaultFontSize = 90;

    CCustViewProfile();
    ~CCustViewProfile() override;

    CCustViewProfile(const CCustViewProfile&) = delete;
    CCustViewProfile& operator=(const CCustViewProfile&) = delete;

    void Serialize(CArchive& ar) override;

    // Thumbnail settings, drawing settings, palette, tools list, "Form".
    // A palette that does not load is reported in a message box when
    // bTellPaletteFailure is set, else in the log file only (the program's
    // start, whose main settings have already told the user).
    void Load(BOOL bTellPaletteFailure = TRUE);
    // FALSE when a write failed; GetLastSaveError says which.
    BOOL Save();
    const CString& GetLastSaveError() const { return m_strLastSaveError; }

    CMyPalette* GetPalette() const { return m_pPalette.get(); }
    CDrawProfile& GetDrawProfile() { return m_DrawProfile; }

    COwnedPtrArray<CToolRecord> m_Tools;
    int m_nConfigTemplateDBase = 0;
    CFontStruct m_LabelFont;
    CFontStruct m_TextFont;
    CFontStruct m_TitleFont;
    int m_nUseBitmap = 1;
    WORD m_wDimension[NumDimensions] = {64, 64, 2, 2};

private:
    void LoadTools();
    void LoadForm();
    void LoadPalette(BOOL bTellFailure);
    BOOL Note(BOOL bWritten);

    CDrawProfile m_DrawProfile;
    std::unique_ptr<CMyPalette> m_pPalette;
    CString m_strIniPath;
    CString m_strLastSaveError;
};
