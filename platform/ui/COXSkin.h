#pragma once
// Skins: the looks of tool bars (with the combo boxes and edit controls on
// them), menus, docking bars, floating bars, tab controls, shortcut bars,
// the check boxes of tree views and the status bar. A skin is a named set of colours and of window skins (one per
// kind of window) that draw those windows; the skinned application
// (COXSkinnedApp) holds the skins and makes one of them current, which
// turns it into the application's Qt style.
//
// The three built-in skins, "Classic", "Office 2003" and "Office XP", are
// flat XP-like looks of our own over Qt's Fusion style; programs add skins
// of their own by deriving from COXSkinXP and its window skins.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

#include <memory>

class QColor;
class QPainter;
class QStyle;
class COXSkinXP;

// System colour indexes (GetSysColor).
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// The system colour of an index from the application's palette; black for
// an index it does not know.
COLORREF AfxGetSysColor(int nIndex);
QColor AfxColorToQt(COLORREF color);
COLORREF AfxColorFromQt(const QColor& color);
// A Windows rectangle (right and bottom outside) from a Qt one and back.
CRect AfxRectFromQt(const class QRect& rect);
class QRect AfxRectToQt(const CRect& rect);
// The skins' painting: a solid rectangle, and a one-pixel frame just inside
// it; nothing for an empty rectangle.
void SkinFillRect(class QPainter& painter, const CRect& rect, COLORREF color);
void SkinFrameRect(class QPainter& painter, const CRect& rect, COLORREF color);

enum OXAppSkins { OXSkinClassic = 0, OXSkinOfficeXP = 1, OXSkinOffice2003 = 2 };

// States of a tool bar button, as the tool bar skin draws it.
enum OXItemState : UINT {
    OXItemHot = 0x01,
    OXItemChecked = 0x02,
    OXItemPressed = 0x04,
    OXItemDisabled = 0x08,
    OXItemDropped = 0x10,
};

// ---------------------------------------------------------------------------
// Window skins of the XP look. Each asks its owning skin for every colour.

class COXToolbarSkinXP {
public:
    explicit COXToolbarSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXToolbarSkinXP() = default;

    // The bar's background; bVertical when the bar is docked at the top or
    // bottom (its gradient runs down), bMenuBar for a menu bar.
    virtual void DrawBackground(QPainter& painter, const CRect& rect, BOOL bVertical, BOOL bMenuBar);
    // The gripper; bHorizontal for a bar docked at the top or bottom.
    virtual void DrawGripper(QPainter& painter, const CRect& rect, BOOL bHorizontal);
    virtual void DrawSeparator(QPainter& painter, const CRect& rect);
    // A button's background by its OXItemState flags.
    virtual void DrawItem(QPainter& painter, const CRect& rect, UINT nState);
    // A combo box on a bar: rect the whole control, edit and button its two
    // parts, band the bar's rectangle in the control's coordinates (the
    // fill behind the parts runs over the bar's height). nState has
    // OXItemHot while the mouse is over it or it has the focus, and
    // OXItemDropped while its list shows.
    virtual void DrawComboBox(QPainter& painter, const CRect& rect, const CRect& edit, const CRect& button,
                              const CRect& band, UINT nState);
    // The frame of an edit control on a bar, band as for a combo box;
    // bHot while the mouse is over it or it has the focus.
    virtual void DrawWndFrame(QPainter& painter, const CRect& rect, const CRect& band, BOOL bHot);

protected:
    // What lies behind a control on the bar, over rect.
    virtual void DrawControlBand(QPainter& painter, const CRect& rect, const CRect& band);

    COXSkinXP* m_pSkin;
};

class COXMenuSkinXP {
public:
    explicit COXMenuSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXMenuSkinXP() = default;

    // The background of one item; nTextStart is where its text begins (the
    // image column lies left of it).
    virtual void DrawItemBackground(QPainter& painter, const CRect& item, int nTextStart, BOOL bSelected,
                                    BOOL bDisabled);
    virtual void DrawSeparator(QPainter& painter, const CRect& item, int nTextStart);
    virtual void DrawBorder(QPainter& painter, const CRect& rect);

protected:
    COXSkinXP* m_pSkin;
};

class COXDockbarSkinXP {
public:
    explicit COXDockbarSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXDockbarSkinXP() = default;

    // The caption strip of a docking bar with its title.
    virtual void DrawCaption(QPainter& painter, const CRect& rect, const CString& title);
    // A splitter between docked bars; bVertical when it runs top to bottom.
    virtual void DrawSplitter(QPainter& painter, const CRect& rect, BOOL bVertical);
    // The background of a caption button (close, float): framed in the hot
    // colours under the mouse (OXItemHot, with OXItemPressed while held),
    // else the caption's own.
    virtual void DrawCaptionButton(QPainter& painter, const CRect& rect, UINT nState);

protected:
    COXSkinXP* m_pSkin;
};

class COXTabSkinXP {
public:
    explicit COXTabSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXTabSkinXP() = default;

    // One tab; bTopTabs when the display area lies below the tabs.
    virtual void DrawItem(QPainter& painter, const CRect& rect, BOOL bSelected, BOOL bTopTabs);

protected:
    COXSkinXP* m_pSkin;
};

class COXStatusbarSkinXP {
public:
    explicit COXStatusbarSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXStatusbarSkinXP() = default;

    virtual void DrawBackground(QPainter& painter, const CRect& rect);
    // The separator after a pane, at the pane's right edge.
    virtual void DrawPaneSeparator(QPainter& painter, const CRect& pane);
    virtual void DrawSizeGrip(QPainter& painter, const CRect& rect);
    // The text of a caps, num or scroll lock pane; nothing while the lock
    // is off (bEnabled FALSE).
    virtual void DrawPaneText(QPainter& painter, const CRect& pane, const CString& text, BOOL bEnabled);

protected:
    COXSkinXP* m_pSkin;
};

// The frame of a floating bar's own small window.
class COXMiniFrameSkinXP {
public:
    explicit COXMiniFrameSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXMiniFrameSkinXP() = default;

    // Its border, kBorder pixels wide inside rect.
    virtual void DrawBorder(QPainter& painter, const CRect& rect);
    static constexpr int kBorder = 3;

protected:
    COXSkinXP* m_pSkin;
};

// The background of a shortcut bar (a bar of pages of shortcuts).
class COXShortcutBarSkinXP {
public:
    explicit COXShortcutBarSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXShortcutBarSkinXP() = default;

    virtual void FillBackground(QPainter& painter, const CRect& rect);

protected:
    COXSkinXP* m_pSkin;
};

class COXFrameSkinXP {
public:
    explicit COXFrameSkinXP(COXSkinXP* pSkin) : m_pSkin(pSkin) {}
    virtual ~COXFrameSkinXP() = default;

    virtual COLORREF GetBackgroundColor() const;
    virtual COLORREF GetBorderColor() const;
    // A check box of a tree view item: nCheck 0 clear, 1 ticked, 2 partly;
    // nState OXItemHot under the mouse, OXItemDisabled.
    virtual void DrawCheckBox(QPainter& painter, const CRect& rect, int nCheck, UINT nState);

protected:
    COXSkinXP* m_pSkin;
};

// ---------------------------------------------------------------------------
// Skins

class COXSkin {
public:
    COXSkin(LPCTSTR lpszName, int nType) : m_strName(lpszName), m_nType(nType) {}
    virtual ~COXSkin() = default;
    COXSkin(const COXSkin&) = delete;
    COXSkin& operator=(const COXSkin&) = delete;

    const CString& GetName() const { return m_strName; }
    virtual int GetType() const { return m_nType; }
    // A new Qt style that draws with this skin; the application owns it.
    // The skin must outlive it.
    virtual QStyle* CreateStyle() = 0;

protected:
    CString m_strName;
    int m_nType;
};

// The XP look: flat bars, framed highlights, an image column in menus.
class COXSkinXP : public COXSkin {
public:
    explicit COXSkinXP(LPCTSTR lpszName = "Office XP", int nType = OXSkinOfficeXP);
    ~COXSkinXP() override;

    QStyle* CreateStyle() override;

    // The colours, in the order a derived skin overrides them.
    virtual COLORREF GetHotItemColor();
    virtual COLORREF GetCheckedItemColor();
    virtual COLORREF GetHotSelectedItemColor();
    virtual COLORREF GetHotItemBorderColor();
    virtual COLORREF GetMenuBackgroundColor();
    virtual COLORREF GetMenuBorderColor();
    virtual COLORREF GetBackgroundColor();
    virtual COLORREF GetBarBackgroundColor();
    virtual COLORREF GetTextColor();
    virtual COLORREF GetSeparatorColor();
    virtual COLORREF GetViewBorderColor();
    virtual COLORREF GetGripperColor();
    virtual COLORREF GetMiniFrameCaptionColor();
    virtual COLORREF GetMiniFrameCaptionTextColor();
    virtual COLORREF GetMiniFrameBorderColor();
    virtual COLORREF GetSecondBarBackgroundColor();
    virtual COLORREF GetDisabledTextColor();
    virtual COLORREF GetDisabledMenuTextColor();
    virtual COLORREF GetSplitterColor();

    // The two ends of a tool bar button's fill in a state (OXItemState);
    // FALSE when the state has no fill.
    virtual BOOL GetButtonFill(UINT nState, COLORREF& crStart, COLORREF& crEnd);
    // Fills the rectangle from crStart to crEnd, downwards when bVertical,
    // else rightwards. The XP look fills with the start colour alone.
    virtual void FillGradient(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                              BOOL bVertical);

    // The weighted sum of three colours, channel by channel.
    static COLORREF Blend3Colors(COLORREF c1, COLORREF c2, COLORREF c3, double w1, double w2, double w3);
    // The colour with each channel moved by its amount, kept within 0..255.
    static COLORREF ModifyColor(COLORREF color, int nRed, int nGreen, int nBlue);

    COXToolbarSkinXP* GetToolbarSkin() const { return m_pToolbarSkin.get(); }
    COXMenuSkinXP* GetMenuSkin() const { return m_pMenuSkin.get(); }
    COXDockbarSkinXP* GetDockbarSkin() const { return m_pDockbarSkin.get(); }
    COXTabSkinXP* GetTabSkin() const { return m_pTabSkin.get(); }
    COXStatusbarSkinXP* GetStatusbarSkin() const { return m_pStatusbarSkin.get(); }
    COXFrameSkinXP* GetFrameSkin() const { return m_pFrameSkin.get(); }
    COXMiniFrameSkinXP* GetMiniFrameSkin() const { return m_pMiniFrameSkin.get(); }
    COXShortcutBarSkinXP* GetShortcutBarSkin() const { return m_pShortcutBarSkin.get(); }

protected:
    // A derived skin puts its own window skins in place, in its constructor.
    std::unique_ptr<COXToolbarSkinXP> m_pToolbarSkin;
    std::unique_ptr<COXMenuSkinXP> m_pMenuSkin;
    std::unique_ptr<COXDockbarSkinXP> m_pDockbarSkin;
    std::unique_ptr<COXTabSkinXP> m_pTabSkin;
    std::unique_ptr<COXStatusbarSkinXP> m_pStatusbarSkin;
    std::unique_ptr<COXFrameSkinXP> m_pFrameSkin;
    std::unique_ptr<COXMiniFrameSkinXP> m_pMiniFrameSkin;
    std::unique_ptr<COXShortcutBarSkinXP> m_pShortcutBarSkin;
};

// Office 2003: the XP look over bars tinted with the highlight.
class COXSkin2003 : public COXSkinXP {
public:
    COXSkin2003();
    COLORREF GetBarBackgroundColor() override;
    COLORREF GetHotItemColor() override;
    COLORREF GetCheckedItemColor() override;
    COLORREF GetHotSelectedItemColor() override;
};

// Classic: the XP shapes in plain button-face greys.
class COXSkinClassic : public COXSkinXP {
public:
    COXSkinClassic();
    COLORREF GetHotItemColor() override;
    COLORREF GetCheckedItemColor() override;
    COLORREF GetHotSelectedItemColor() override;
    COLORREF GetHotItemBorderColor() override;
    COLORREF GetMenuBackgroundColor() override;
    COLORREF GetBarBackgroundColor() override;
};
