#pragma once
// The " Advanced " page of the System Setup sheet: the remote-access and
// pass-through ports, data replication and interrogation options.

#include "comm/CCommPortInfo.h"
#include "core/ui/CBrowseEdits.h"
#include "platform/ui/CPropertySheet.h"

class CSysSetupAdvPg : public CPropertyPage {
public:
    enum { IDD = 23058 };
    enum ReplicationFormat : int { FormatCSV = 0, FormatXML = 1, FormatODBC = 2 };

    CSysSetupAdvPg();

    // The working copy.
    int m_bEnableRemoteAccess = 0;
    CCommPortInfo m_RemoteAccessPort;
    int m_bEnablePassThrough = 0;
    CCommPortInfo m_PassThroughPort;
    int m_bDataReplicationEnable = 0;
    int m_bDataReplicationInclHeader = 0;
    int m_nDataReplicationFormat = FormatCSV;
    CString m_strDataReplicationFolder;
    int m_bBroadcastCloseCmd = 0;
    int m_bDataSrcGroupForceInterrogate = 0;
    int m_bPelkUploadAlwaysSendTime = 0;
    int m_bLogDataFlagToFile = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

    afx_msg void OnRemoteAccessClicked();
    afx_msg void OnRemoteAccessPort();
    afx_msg void OnPassThroughClicked();
    afx_msg void OnPassThroughPort();
    afx_msg void OnReplicationClicked();
    afx_msg void OnFormatClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPortDescriptions();
    void UpdateReplicationStates();
    void ShowFormatControls();

    CMyBrowserFolderEdit m_folderEdit;
};
