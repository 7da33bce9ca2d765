#pragma once
// The base of the program's form views that draw a picture behind their
// controls (the run-mode device views, the chart view, the Modbus server
// views). The view keeps one background image and draws it tiled, centred
// or stretched whenever its background is painted; the static texts,
// group boxes, check boxes, radio buttons and read-only edit fields over
// it become transparent, so the picture shows through them. Editable
// fields, lists, buttons and sliders keep their own background.
//
// The run views name the picture by bitmap resource: "BLUETEXTURE144X144"
// unless the setting "BackgroundRes" names another.
//
// Qt displays are true colour: there is no system palette to realise, so
// the palette a view is given is only kept for the code that asks for it.

#include "platform/ui/CView.h"
#include "widgets/CDibImage.h"

#include <QBrush>

#include <memory>

class CPalette;
class QPainter;

class MySECBitmapFormView : public CFormView {
    DECLARE_DYNAMIC(MySECBitmapFormView)
public:
    // How the background is drawn; any other value tiles.
    enum BackgroundMode { MODE_TILE = 0, MODE_CENTER = 1, MODE_STRETCH = 2 };

    explicit MySECBitmapFormView(UINT nIDTemplate);
    ~MySECBitmapFormView() override;

    // Makes the named bitmap resource the background, drawn by nMode.
    // Returns 1. A name that names no readable bitmap leaves the view
    // without a background (it is logged).
    int SetBitmap(LPCTSTR lpszResource, int nMode);
    // Keeps the palette and returns the one kept before.
    CPalette* SetPalette(CPalette* pPalette);
    CPalette* GetPalette() const { return m_pPalette; }

    // Makes a control draw transparently over the background; returns the
    // brush it then draws its background with.
    virtual QBrush CtlColorChild(CWnd* pChild);
    virtual void SetBkgndDrawMode(int nFlag);
    // The hollow brush: controls draw no background of their own.
    virtual QBrush GetBkgndBrush() const { return m_bkgndBrush; }

    BOOL HasBackground() const { return m_pImage != nullptr ? TRUE : FALSE; }
    int GetBackgroundMode() const { return m_nMode; }
    const CDibImage* GetBackgroundImage() const { return m_pImage.get(); }

    // Paints the background of the view's client area; FALSE when the
    // view has no image and left the default background.
    BOOL OnEraseBkgnd(QPainter& painter);

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    // Gives every control of the form the background it draws with: a
    // control that paints as a static over an image becomes transparent.
    void UpdateControlBackgrounds();
    // TRUE when the control was made transparent.
    BOOL OnCtlColor(CWnd* pChild);

private:
    void DrawTiled(QPainter& painter, const QRect& client) const;

    std::unique_ptr<CDibImage> m_pImage;
    int m_nMode = MODE_TILE;
    CPalette* m_pPalette = nullptr; // not owned
    QBrush m_bkgndBrush{Qt::NoBrush};
};
