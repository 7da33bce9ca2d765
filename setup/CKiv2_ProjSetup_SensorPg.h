#pragma once
// Step 3 of the project setup wizard: the user highlights a logger (or the
// computer device) on the Project Map, picks a sensor from the library and
// presses Add. The sensor's setup sheet runs over a new node's own copy of
// the entry; when the user finishes it the sensor goes into the project at
// once: the node under its logger, and either the sensor's parameters and
// channel records in the logger, or a data source of the sensor's own.

#include "setup/CKiv2_ProjSetup_BasePg.h"

#include <functional>

class CBaseDataSrc;
class CKiv2_SiteObj;
class CKiv_DevLibNode;
class CKiv_DevNode;
enum class SensorSheetKind : int;

class CKiv2_ProjSetup_SensorPg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_SensorPg)
public:
    enum { IDD = 370 };
    static constexpr UINT IDS_TITLE = 63005;
    static constexpr UINT IDS_SUBTITLE = 63006;
    // The Document button's tool tip, from the string table.
    static constexpr UINT IDS_DOCUMENT_TIP = 63290;
    static constexpr PageLook kLook{IDD, IDS_TITLE, IDS_SUBTITLE, 786, kKindNotLogger, 0};

    // The look of a sensor's setup sheet: which sheet, and its caption,
    // header title and subtitle strings.
    struct SheetChoice {
        SensorSheetKind kind;
        UINT nIDCaption;
        UINT nIDHeaderTitle;
        UINT nIDHeaderSubTitle;
    };

    CKiv2_ProjSetup_SensorPg();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    // What every add operation works on.
    struct AddTarget {
        int nDevIdx;              // the parent's index within its site
        CKiv_DevNode& parent;     // the logger or the computer device
        CKiv_DevNode& node;       // the new sensor node
        const CKiv_DevLibNode& entry; // the chosen library entry
    };

    // The sheet a sensor read through a logger's channels is set up in.
    static SheetChoice LoggerSensorSheet(const CKiv_DevLibNode& entry);
    BOOL AddSensor();
    // Checks what Add was pressed for; the parent device, or null after
    // the message.
    CKiv_DevNode* FindParent(const CKiv_DevLibNode& entry, const CKiv2_SiteObj*& pSite, int& nDevIdx);
    BOOL CheckComputerParent(const CKiv_DevNode& parent, const CKiv_DevLibNode& entry) const;
    BOOL CheckLoggerParent(const CKiv_DevNode& parent, const CKiv_DevLibNode& entry, const CKiv2_SiteObj& site);
    BOOL Dispatch(const AddTarget& target);
    void AfterLoggerSensorAdded(CKiv_DevNode& parent, CKiv_DevNode& node);

    BOOL AddLoggerSensor(const AddTarget& target);
    BOOL AddSerialSmartSensor(const AddTarget& target);
    BOOL AddCalcParmSensor(const AddTarget& target);
    BOOL AddLogPCSensor(const AddTarget& target);
    BOOL AddDirectPCSensor(const AddTarget& target);

    // Runs a sheet over the new node; TRUE when the user finished it.
    BOOL RunSheet(const SheetChoice& choice, const AddTarget& target, CKiv_DevNode& sheetLogger,
                  CBaseDataSrc* pCalcDataSrc = nullptr);
    // The sensor's parameters and channel records in the logger, and the
    // node under it.
    BOOL AddSensorChannels(const AddTarget& target);
    // A data source of the sensor's own, appended to the document with the
    // node's parameter addresses into it.
    BOOL AddOwnDataSrc(const AddTarget& target, BOOL bLogToPC, CBaseDataSrc** ppDataSrc = nullptr);
    // Names the node and hangs it under its parent.
    void AttachNode(const AddTarget& target, int nDataSrcIdx);
    // A PC-read sensor's data source after its sheet was finished.
    BOOL AddPCSensor(const AddTarget& target, BOOL bLogToPC);

    CBaseDataSrc* LoggerDataSrc(const CKiv_DevNode& parent) const;
    // What a test of one site found: the thing looked for, nothing yet, or
    // a fault that ends the scan.
    enum class SiteAnswer { kFound, kGoOn, kStop };
    // TRUE when the test finds it at a site; FALSE when no site has it, or
    // after the report of a missing site or a stop.
    BOOL ScanSites(const std::function<SiteAnswer(const CKiv2_SiteObj&)>& test);
    BOOL ProjectHasLogger();
    BOOL ProjectHasSensor();
    void SetToolTips();
};
