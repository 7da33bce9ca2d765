#pragma once
// The Qt style through which a skin draws: Qt's Fusion style with the tool
// bars, menus, menu bars, docking-bar captions, splitters, tabs and the
// status bar handed to the skin's window skins.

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

private:
    void DrawToolButton(const class QStyleOptionToolButton* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuItem(const class QStyleOptionMenuItem* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuBarItem(const class QStyleOptionMenuItem* option, QPainter* painter, const QWidget* widget) const;

    COXSkinXP* m_pSkin;
};
