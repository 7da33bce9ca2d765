#pragma once
// The parameter source shared by every device of the maker's logger family:
// the Pelk logger and the sensors that hang on it (Orra smart sensors,
// 4-20 mA and mV channels, the Kalesto level sensor, temperature strings).
// On top of the base it holds the logger-protocol object, the NIDs the
// device offers, the parameter references that map requested units onto
// them and the derived parameters, and it identifies the device and reads
// and writes its intervals, clock, elevation and rain settings. Each
// concrete driver derives from it and creates the family's configuration
// (a CKorvaneConfig) that the base holds.
//
// Flat parameter index: the NIDs of the sensor entries of the
// configuration, entry by entry in list order, then the derived parameters
// in list order. The caches and queues of the base, the device NID list
// and the parameter references all follow it.
//
// Project record, version 3, after the base's: version; the device NID
// list; the parameter references; (from 3) the derived parameters. Before
// version 2 the device address is the first number of the chain's first
// logger hop (1 without one). A record that is refused (unknown version, cut short, counts that disagree with
// each other or with the base's caches, a derived input outside the flat
// list) raises CArchiveException and leaves the whole source as it was.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/derived/CDeriveParm.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <functional>
#include <memory>

class C420maConfig;
class C420maConfigPtrArray;
class CCommOrra;
class CKorvaneConfig;
class CProgressDisplay;

// The logger-protocol object of a parameter source, made when first used:
// a project of many loggers holds none for those it never talks to. Once
// removed (a source without a port) it stays null.
class COrraLinkHolder {
public:
    COrraLinkHolder();
    ~COrraLinkHolder();
    COrraLinkHolder(const COrraLinkHolder&) = delete;
    COrraLinkHolder& operator=(const COrraLinkHolder&) = delete;

    CCommOrra* get() const;
    CCommOrra* operator->() const { return get(); }
    CCommOrra& operator*() const { return *get(); }
    explicit operator bool() const { return !m_bRemoved; }
    void reset();
    // The port settings the object works with: given to it now when it is
    // made, else kept until it is.
    void TakePortInfo(const CCommPortInfo& info);
    // The object when it was made, without making it.
    CCommOrra* IfMade() const { return m_pLink.get(); }

private:
    mutable std::unique_ptr<CCommOrra> m_pLink;
    mutable std::unique_ptr<CCommPortInfo> m_pPendingPortInfo;
    bool m_bRemoved = false;
};

class CKorvaneParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CKorvaneParmSrc)
public:
    static constexpr int kRecordVersion = 3;

    // The scratch buffer of the derived drivers' record uploads: a 4-byte
    // header (bytes 0 and 1 zero, bytes 2-3 the capacity, little-endian)
    // and the capacity.
    static constexpr int kRecordBufferCapacity = 1024;
    static constexpr int kRecordBufferSize = kRecordBufferCapacity + 4;

    // The interval writes of the older commands carry whole minutes in one
    // byte.
    static constexpr int kMaxByteIntervalMinutes = 255;

    // A flat parameter list never holds more than the logger's channels
    // can carry (255 channels of 255 NIDs) and a derived parameter for
    // each; a stored count beyond it is damage.
    static constexpr int kMaxFlatParms = 2 * 255 * 255;

    CKorvaneParmSrc();
    ~CKorvaneParmSrc() override;

    void Serialize(CArchive& ar) override;

    // ---- The communication channel, through the logger-protocol object
    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override;
    CCommOrra* GetOrraComm() const { return m_pComm.get(); }
    // Copies the port settings into the protocol object.
    BOOL initializeIODevice() override;

    // ---- The parameter list
    BOOL removeParm(int nIndex) override;
    BOOL setParmNID(int nIndex, DWORD dwNID) override;
    BOOL moveParm(int nTarget, int nSource) override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override;
    int getParmUnitList(CWordArray& units) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    // The logger keeps its own parameter list: nothing is sent.
    BOOL wrDeviceParmList() override { return TRUE; }

    // ---- Derived parameters
    BOOL addDerivedParm(CDeriveParm* pParm) override;
    CDeriveParmPtrArray* getDerivedParmArray() override { return &m_DerivedParms; }
    // Rebuilds the token program of every derived parameter.
    void buildDerivedParm() override;
    // Empties the derived list and adds the ones a device with these NIDs
    // gets by itself: the ratio parameters, and the evaporation ones when
    // asked.
    void buildAutoDerivedParms(const CDWordArray& nids, BOOL bEvaporation);
    // A derived parameter of group 197 or 198 exists.
    BOOL hasEvaporationParm() const;

    // ---- Operations the logger family adds
    // The current values of all parameters as float bits; none here.
    virtual BOOL rdDeviceParmValues(CDWordArray& values);
    // The NIDs the device offers; none here.
    virtual BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext);
    // PollDevIDEx without output and progress window.
    virtual BOOL PollDevice();
    // Programs the logger for the context's sensor list; refused here.
    virtual BOOL ProgramPelk(CCreateDevContext* pContext);
    // The sensor entry that holds flat index nIndex, with the flat index of
    // its first NID and its position in the list; null past the entries.
    virtual C420maConfig* findSensorConfigOfParm(int nIndex, int& nFirstIndex, int& nEntryIndex);
    // Opens the channel, PollDevice, closes; whether the device answered.
    virtual BOOL RdDevIDAndConfig();

    // ---- Identification and device settings. Every command goes to the
    // base's device address; reads change the configuration only when the
    // device answered, writes only when it confirmed.
    // Identifies the device (model, firmware and hardware revision into
    // the configuration); up to three attempts a second apart. The device
    // id goes to pDeviceID when given; pWnd's Cancel ends the retries.
    BOOL PollDevIDEx(WORD* pDeviceID, CProgressDisplay* pWnd);
    // Stores the identification's answer (model code, firmware build,
    // hardware revision) in the configuration the way this kind of device
    // reads it.
    virtual void TakeIdentity(CKorvaneConfig& config, WORD wModel, WORD wBuild, WORD wHardware);
    BOOL rdDevIntervals(CProgressDisplay* pWnd);
    BOOL rdDevElevation(CProgressDisplay* pWnd);
    BOOL rdDevRTC(CProgressDisplay* pWnd);
    BOOL rdRainParms();
    // Sets up the SDI-12 sensors of the list that need it; stops at the
    // first failure.
    BOOL setupSDI12Sensors(C420maConfigPtrArray& sensors);
    // Intervals in seconds. The log and sample interval writes carry whole
    // minutes in one byte: an interval past 255 minutes is refused with a
    // message before anything is sent.
    BOOL wrLogInterval(int nSeconds);
    BOOL wrSampleInterval(int nSeconds);
    BOOL wrSampLogInterval(int nSampleSeconds, int nLogSeconds);
    BOOL clearSampLogInterval();
    BOOL wrLogMemMode(int nMode);
    BOOL wrLogMode(int nMode, LPCTSTR text);
    BOOL wrGOESConfig(BOOL bEnable, BOOL bOmitFormatID, int nFormat, int nPort, int nDecimals, int nIntervalMin,
                      int nOffsetSec);

    // ---- The analog program and the temperature strings, inside a
    // channel the caller opened
    BOOL wrSensorProgram(C420maConfigPtrArray& sensors, BOOL bForceSingleRecord);
    BOOL dumpSensorProgram();
    // Each string channel of the list (KS230 and Z-Node) is programmed
    // with the configuration's channel at the same position as its
    // partner; the first failure ends the list.
    BOOL programStringSensors(C420maConfigPtrArray& sensors);
    // Reads the Z-Node string on the entry's port, writes its KS230 profile
    // into the temporary folder and programs it as a KS230 string.
    BOOL programZNodeString(C420maConfig& entry, C420maConfig& partner);
    // The KS230 string of the entry, through the registered KS230 string
    // programmer (LoggerProgramHooks.h).
    BOOL programKS230String(C420maConfig& entry, C420maConfig& partner);

    // ---- Accessors
    // The family's configuration; null until the concrete driver made it.
    CKorvaneConfig* GetKorvaneConfig() const;
    // Number of NIDs over all sensor entries of the configuration.
    int countSensorParms() const;
    // Adds one parameter property (NID, flag 0) per NID to the context.
    static void addDeviceParmProps(CCreateDevContext& context, const CDWordArray& nids);
    CDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetParmRefs() { return m_ParmRefs; }
    // Made on first use, as the link is.
    BYTE* GetRecordBuffer() const;

protected:
    // Writes "CKorvaneParmSrc::<operation>() - <text>" to the diagnostic
    // output and the log file.
    static void ReportError(LPCTSTR operation, LPCTSTR text);
    // Line 2 of the attached status window, when there is one.
    void ShowStatusLine(LPCTSTR text);
    // The configuration, or null after reporting that the operation has
    // none.
    CKorvaneConfig* RequireConfig(LPCTSTR operation) const;
    int DeviceAddress() const { return static_cast<int>(m_dwDevAddr); }

    COrraLinkHolder m_pComm;
    CDWordArray m_DevNIDs;
    CKVParmPtrArray m_ParmRefs;
    CDeriveParmPtrArray m_DerivedParms;
    mutable std::unique_ptr<BYTE[]> m_pRecordBuffer;
    int m_nSpare = 0;

private:
    using Command = std::function<BOOL()>;
    // Runs the command up to nAttempts times, a second apart with "Retry..."
    // on the diagnostic output, until it succeeds, pWnd reports a Cancel or
    // the program is closing.
    static BOOL RetryWithPause(int nAttempts, CProgressDisplay* pWnd, const Command& command);
    // The writers' pattern: status text, the command, and once more after
    // the retry text unless the user cancelled.
    BOOL WriteWithRetry(LPCTSTR statusText, LPCTSTR retryText, const Command& command);
    // The one-byte minute count of an interval, or -1 after telling the
    // user that the interval does not fit.
    static int IntervalMinutesByte(LPCTSTR what, int nSeconds);
    // Whether the source has its protocol object; without one,
    // "CKorvaneParmSrc::<operation>() - NULL PORT." goes to the diagnostic
    // output.
    BOOL HasPort(LPCTSTR operation) const;
    // Opens the channel, PollDevice, closes; whether the device answered.
    BOOL PollOnOwnChannel(LPCTSTR operation);

    // ---- the record
    void LoadRecord(CArchive& ar);
    void ReadOwnRecord(CArchive& ar, int& nVersion);
    void CheckLoadedRecord() const;
    void TakeLoadedRecord(CKorvaneParmSrc& loaded);
    void TakeAddressFromChain();

    // ---- moving parameters
    BOOL MoveWithinEntry(int nTarget, int nSource, C420maConfig& entry, int nFirst);
    BOOL MoveEntry(int nTarget, int nSource);
    BOOL MoveDerived(int nTarget, int nSource);
    // Moves the flat elements [nStart, nStart + nCount) so that they stand
    // just before the element that was at nTarget.
    void MoveFlatBlock(int nTarget, int nStart, int nCount);
};
