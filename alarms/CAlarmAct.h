#pragma once
// One action of a threshold alarm: its type code and the settings of every
// type (message templates, files, numbers, addresses, sampler and logger
// output settings), and two run-time fields of the dispatch's retry pass
// (failed and tries) that are neither archived nor copied.

#include "core/CMyArrays.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CArchive;

class CAlarmAct : public CObject {
    DECLARE_SERIAL(CAlarmAct)
public:
    static constexpr int kVersion = 5;

    // Type codes. 5, 7, 8, 12 and 13 are legacy types, archived and
    // described but never carried out; 16 comes only from older projects.
    enum Type : int {
        kNone = 0,
        kFlashMessage = 1,
        kSoundSpeaker = 2,
        kPlayWaveFile = 3,
        kAnnounceAlarm = 4,
        kDialPager = 5,
        kDialVoicePhone = 6,
        kRaiseDTR = 7,
        kRaiseRTS = 8,
        kRaiseLPT = 9,
        kModbusRelay = 10,
        kSendEmail = 11,
        kChangeSampleInterval = 12,
        kChangeLogInterval = 13,
        kCreateFile = 14,
        kSendSMS = 15,
        kTriggerSampler = 16,
        kPulsePelkDIOOnce = 17,
        kPulsePelkDIOMultiple = 18,
    };
    static constexpr int kTypeCount = 19;
    static constexpr int kDefaultBottle = 1;
    static constexpr int kDefaultVolume = 100;
    static constexpr int kDefaultPulseWidth = 200;

    explicit CAlarmAct(int nType = kNone) : m_nType(nType) {}
    CAlarmAct(const CAlarmAct&) = delete;
    CAlarmAct& operator=(const CAlarmAct&) = delete;

    // Version 5; older versions leave the fields they lack at their
    // defaults. A version outside 1 to 5 is refused with a bad-schema error.
    void Serialize(CArchive& ar) override;
    // Every setting; failed and tries stay as they are.
    void Copy(const CAlarmAct& other);
    // The type name from the action-type list and the type's detail.
    CString Describe() const;
    // The label of a type code in the dispatch's messages ("Send Email"),
    // "Unknown" outside the codes.
    static LPCTSTR GetTypeLabel(int nType);

    int GetType() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }

    const CString& GetFlashMessage() const { return m_strFlashMsg; }
    void SetFlashMessage(LPCTSTR text) { m_strFlashMsg = text; }
    const CString& GetSoundFile() const { return m_strSoundFile; }
    void SetSoundFile(LPCTSTR path) { m_strSoundFile = path; }
    CMyStringArray& GetPagerNumbers() { return m_PagerNumbers; }
    const CMyStringArray& GetPagerNumbers() const { return m_PagerNumbers; }
    CMyStringArray& GetPhoneNumbers() { return m_PhoneNumbers; }
    const CMyStringArray& GetPhoneNumbers() const { return m_PhoneNumbers; }
    int GetPortA() const { return m_nPortA; }
    void SetPortA(int nPort) { m_nPortA = nPort; }
    int GetModemPort() const { return m_nModemPort; }
    void SetModemPort(int nPort) { m_nModemPort = nPort; }
    CMyStringArray& GetAddresses() { return m_Addresses; }
    const CMyStringArray& GetAddresses() const { return m_Addresses; }
    const CString& GetMessage() const { return m_strMessage; }
    void SetMessage(LPCTSTR text) { m_strMessage = text; }
    const CString& GetFileName() const { return m_strFileName; }
    void SetFileName(LPCTSTR path) { m_strFileName = path; }
    int GetSecondsA() const { return m_nSecondsA; }
    void SetSecondsA(int nSeconds) { m_nSecondsA = nSeconds; }
    int GetSecondsB() const { return m_nSecondsB; }
    void SetSecondsB(int nSeconds) { m_nSecondsB = nSeconds; }
    int GetBottle() const { return m_nBottle; }
    void SetBottle(int nBottle) { m_nBottle = nBottle; }
    int GetVolume() const { return m_nVolume; }
    void SetVolume(int nVolume) { m_nVolume = nVolume; }
    int GetDIOChannel() const { return m_nDIOChannel; }
    void SetDIOChannel(int nChannel) { m_nDIOChannel = nChannel; }
    int GetPulseWidth() const { return m_nPulseWidth; }
    void SetPulseWidth(int nMilliseconds) { m_nPulseWidth = nMilliseconds; }
    int GetPelkID() const { return m_nPelkID; }
    void SetPelkID(int nID) { m_nPelkID = nID; }

    // The retry state of the dispatch.
    int IsFailed() const { return m_bFailed; }
    void SetFailed(int bFailed) { m_bFailed = bFailed ? TRUE : FALSE; }
    int GetTries() const { return m_nTries; }
    void SetTries(int nTries) { m_nTries = nTries; }
    void AddTries(int nAdd) { m_nTries += nAdd; }

private:
    CString DescribeDetail() const;

    int m_nType;
    CString m_strFlashMsg;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    CString m_strSoundFile;
    CMyStringArray m_PagerNumbers;
    CMyStringArray m_PhoneNumbers;
    int m_nPortA = 0;
    int m_nModemPort = 0;
    int m_nReserved3 = 0;
    int m_nReserved4 = 0;
    CMyStringArray m_Addresses;
    CString m_strMessage;
    CString m_strFileName;
    int m_nSecondsA = 0;
    int m_nSecondsB = 0;
    int m_nBottle = kDefaultBottle;
    int m_nVolume = kDefaultVolume;
    int m_nDIOChannel = 0;
    int m_nReserved5 = 0;
    int m_nPulseWidth = kDefaultPulseWidth;
    int m_nPelkID = 0;
    BOOL m_bFailed = FALSE;
    int m_nTries = 0;
};

// The action types offered to the user, in the order of the action list.
constexpr int kAlarmActTypeCount = 10;
// The row's string-table text; empty for a row outside the list.
CString GetAlarmActName(int nRow);
// The row's type code; -1 for a row outside the list.
int GetAlarmActCode(int nRow);
// The row of a type code, or -1 when the list does not offer it.
int FindAlarmActRow(int nCode);
