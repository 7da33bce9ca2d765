#pragma once
// The base of the instrument sources read in real time over a link of their
// own, whose readings come position by position and reach the project's
// parameters through the device parameter map: the source owns its link
// and its configuration record (handed to the base as the device
// configuration) and keeps the map.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/base/CBaseParmSrc.h"

#include "core/CDebugObj.h"

#include <memory>

template <class TConfig, class TLink>
class CLinkedInstrumentParmSrc : public CBaseParmSrc {
public:
    CLinkedInstrumentParmSrc() : m_pConfig(std::make_unique<TConfig>()), m_pLink(std::make_unique<TLink>())
    {
        // Every instrument behind a link reports its channels when asked.
        m_bCanDetect = 1;
        m_pDevConfig = m_pConfig.get();
    }
    ~CLinkedInstrumentParmSrc() override
    {
        if (m_pLink && m_pLink->IsOpen())
            doCloseCommChannel(m_pLink.get());
        m_pDevConfig = nullptr;
    }

    TConfig& GetConfig() const { return *m_pConfig; }
    TLink* GetLink() const { return m_pLink.get(); }
    CDeviceParmMap& GetParmMap() { return m_Map; }

    BOOL openCommChannel() override { return doOpenCommChannel(m_pLink.get()); }
    BOOL closeCommChannel() override { return doCloseCommChannel(m_pLink.get()); }
    BOOL isCommChannelOpen() override { return isCommOpen(m_pLink.get()); }
    CCommBase* getComm() override { return m_pLink.get(); }
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override
    {
        return m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData);
    }

protected:
    // Gives the link the source's port settings; without a link the text
    // goes to the debug message box and the result is FALSE.
    BOOL InitializeLink(LPCTSTR nullPortText)
    {
        if (!m_pLink) {
            GetDebugObj().DebugMsgBox(nullPortText);
            return FALSE;
        }
        m_pLink->CopyPortInfo(m_PortInfo);
        return TRUE;
    }

    CDeviceParmMap m_Map;

private:
    std::unique_ptr<TConfig> m_pConfig;
    std::unique_ptr<TLink> m_pLink;
};
