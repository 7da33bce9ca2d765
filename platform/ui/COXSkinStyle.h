#pragma once
// The Qt style through which a skin draws: Qt's Fusion style with the tool
// bars (and the combo boxes and line edits on them), floating tool bars'
// frames, menus, menu bars, docking-bar captions, splitters, tabs, shortcut
// bars (QToolBox), tree views' check boxes and the status bar handed to the
// skin's window skins.

#include <QProxyStyle>

class COXSkinXP;

class COXSkinStyle : public QProxyStyle {
public:
    explicit COXSkinStyle(COXSkinXP* pSkin);

    COXSkinXP* GetSkin() const { return m_pSkin; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

    // Paints the text of a caps, num or scroll lock pane of a status bar
    // through the skin of widget's style; false when that style is no
    // skin's.
    static bool DrawLockPaneText(const QWidget* widget, QPainter& painter, const QString& text, bool bEnabled);

private:
    void DrawToolBarComboBox(const class QStyleOptionComboBox* option, QPainter* painter,
                             const QWidget* widget) const;
    void DrawToolButton(const class QStyleOptionToolButton* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuItem(const class QStyleOptionMenuItem* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuBarItem(const class QStyleOptionMenuItem* option, QPainter* painter, const QWidget* widget) const;

    COXSkinXP* m_pSkin;
};
