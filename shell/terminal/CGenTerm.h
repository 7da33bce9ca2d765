#pragma once
// The generic terminal: a raw terminal on any port or connection chain,
// through a logger's data source, with buttons that send fixed logger
// packets.

#include "shell/terminal/CBaseTermDoc.h"
#include "shell/terminal/CBaseTermFrame.h"
#include "shell/terminal/CBaseTermView.h"

class CGenTermDoc : public CBaseTermDoc {
    DECLARE_DYNCREATE(CGenTermDoc)
public:
    static constexpr DWORD kDevType = 0x10280;

    CGenTermDoc();
    ~CGenTermDoc() override;

    int CreateDataSrc() override;
    int DeleteDataSrc() override;
    void Serialize(CArchive& ar) override;
};

class CGenTermFrame : public CBaseTermFrame {
    DECLARE_DYNCREATE(CGenTermFrame)
public:
    static constexpr UINT IDR_TOOLBAR = 149;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CGenTermView : public CBaseTermView {
    DECLARE_DYNCREATE(CGenTermView)
public:
    CGenTermView();

    void DoPendingAction() override { m_nPendingAction = 0; }

    // The packet buttons and the "0" buttons.
    afx_msg void OnPacketCommand(UINT nID);
    afx_msg void OnZeroKey(UINT nID);

    // The fixed packet a button sends; empty for other commands.
    static std::string PacketOf(UINT nID);

protected:
    int m_nPendingAction = 0;

    DECLARE_MESSAGE_MAP()
};
