#include "shell/terminal/CGenTerm.h"

#include "comm/CCommBase.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_DYNCREATE(CGenTermDoc, CBaseTermDoc)
IMPLEMENT_DYNCREATE(CGenTermFrame, CBaseTermFrame)
IMPLEMENT_DYNCREATE(CGenTermView, CBaseTermView)

namespace {

// Packets of the maker's logger protocol that the buttons send, as given.
struct SGenPacket {
    UINT nID;
    std::string bytes;
};

const SGenPacket kGenPackets[] = {
    {36010, std::string("\x21\x0C\x64\x0E\x26\x06\x00\x01\x01\x00\x00\x01\x53", 13)},
    {36011, std::string("\x21\x0C\x64\x00\x01\x00\x8F", 7)},
    {36013, std::string("\x21\x01\x10\x01\x05\x01\x02\xE6", 8)},
    {36012, std::string("\x21\x01\x10\x01\x05\x01\x03\xE5", 8)},
    {36020, std::string("\x21\x01\x64\x00\xF8\x01\x01\xA1", 8)},
    {36021, std::string("\x21\x01\x10\x01\x09\x01\x1E\xC6", 8)},
};

constexpr DWORD kPacketWriteTimeoutMs = 100;

} // namespace

// ---- document

CGenTermDoc::CGenTermDoc()
{
    m_strSettingsName = "genterm";
    m_dwDevType = kDevType;
    m_strTitle = "Terminal";
}

CGenTermDoc::~CGenTermDoc()
{
    ReleaseDataSrc();
}

int CGenTermDoc::CreateDataSrc()
{
    m_pDataSrc = new COrra830DataSrc;
    return m_pDataSrc != nullptr ? 1 : 0;
}

int CGenTermDoc::DeleteDataSrc()
{
    delete m_pDataSrc;
    m_pDataSrc = nullptr;
    return 1;
}

void CGenTermDoc::Serialize(CArchive& ar)
{
    CBaseTermDoc::Serialize(ar);
    if (m_pDataSrc != nullptr)
        m_pDataSrc->SetDevType(kDevType);
}

// ---- frame

BEGIN_MESSAGE_MAP(CGenTermFrame, CBaseTermFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CGenTermFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CreateWithToolBar(lpCreateStruct, IDR_TOOLBAR);
}

// ---- view

BEGIN_MESSAGE_MAP(CGenTermView, CBaseTermView)
    ON_COMMAND_RANGE(36010, 36013, OnPacketCommand)
    ON_COMMAND_RANGE(36020, 36021, OnPacketCommand)
    ON_COMMAND_RANGE(36014, 36019, OnZeroKey)
END_MESSAGE_MAP()

CGenTermView::CGenTermView()
{
    m_strCaption = "Terminal";
}

std::string CGenTermView::PacketOf(UINT nID)
{
    for (const SGenPacket& packet : kGenPackets)
        if (packet.nID == nID)
            return packet.bytes;
    return {};
}

void CGenTermView::OnPacketCommand(UINT nID)
{
    const std::string bytes = PacketOf(nID);
    if (!CanUseDevice() || bytes.empty())
        return;
    m_pComm->WriteBuffer(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()),
                         kPacketWriteTimeoutMs);
}

void CGenTermView::OnZeroKey(UINT)
{
    if (CanUseDevice())
        PushKey('0');
}
