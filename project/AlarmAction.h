#pragma once
// The actions of an expression alarm: an e-mail (type 1), or setting (type
// 2) or clearing (type 3) a digital output of a Pelk logger. Every run
// appends its outcome to the alarm log of the project it runs for, and
// shows no message box: outcomes go to the alarm log and the diagnostic
// output.

#include <memory>
#include <string>

class CBaseDataSrc;
class CQuorixDoc;

class AlarmAction {
public:
    enum Type : int { kNone = 0, kEmail = 1, kSetPelkDIO = 2, kClearPelkDIO = 3 };

    virtual ~AlarmAction() = default;

    AlarmAction(const AlarmAction&) = delete;
    AlarmAction& operator=(const AlarmAction&) = delete;

    // Performs the action for the project and logs it; true when it
    // succeeded and its log line was written.
    virtual bool doAlarmAction(CQuorixDoc* pDoc) = 0;
    // Appends the outcome of the last run to the project's alarm log; true
    // when the line was written.
    virtual bool LogResult(CQuorixDoc* pDoc) = 0;
    // Copies the settings of another action of the same class.
    virtual void Copy(const AlarmAction& other) { m_nType = other.m_nType; }

    int GetType() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }

protected:
    explicit AlarmAction(int nType) : m_nType(nType) {}

private:
    int m_nType;
};

// "None", "Email Message", "Set Pelk DIO 0", "Clear Pelk DIO 0", else
// "Unknown".
const char* GetActionTypeName(int nType);
// A new action of the same class, type and settings; null for null or a
// type other than 1, 2 or 3.
std::unique_ptr<AlarmAction> CloneAlarmAction(const AlarmAction* pAction);

class AlarmActionEmail : public AlarmAction {
public:
    AlarmActionEmail() : AlarmAction(kEmail) {}

    // Sends the message to the address with the subject "Quorix Alarm";
    // an empty address or message fails without sending.
    bool doAlarmAction(CQuorixDoc* pDoc) override;
    bool LogResult(CQuorixDoc* pDoc) override;
    void Copy(const AlarmAction& other) override;

    const std::string& GetAddress() const { return m_strAddress; }
    void SetAddress(const std::string& strAddress) { m_strAddress = strAddress; }
    const std::string& GetMessage() const { return m_strMessage; }
    void SetMessage(const std::string& strMessage) { m_strMessage = strMessage; }
    bool GetResult() const { return m_bResult; }

private:
    std::string m_strAddress;
    std::string m_strMessage;
    bool m_bResult = false;
};

class CAlarmActionPelkDIO : public AlarmAction {
public:
    static constexpr int kNotSet = -1;

    // nType is kSetPelkDIO or kClearPelkDIO.
    explicit CAlarmActionPelkDIO(int nType) : AlarmAction(nType) {}

    // Sets or clears the output on the project's enabled Pelk logger with
    // the device id, over its own connection.
    bool doAlarmAction(CQuorixDoc* pDoc) override;
    bool LogResult(CQuorixDoc* pDoc) override;
    void Copy(const AlarmAction& other) override;

    // The 16-bit device id of the logger's data source.
    int GetDeviceID() const { return m_nDeviceID; }
    void SetDeviceID(int nDeviceID) { m_nDeviceID = nDeviceID; }
    // The digital output, 0 or 1.
    int GetChannel() const { return m_nChannel; }
    void SetChannel(int nChannel) { m_nChannel = nChannel; }
    // 1 set, 0 clear.
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }
    bool GetResult() const { return m_bResult; }

private:
    // The log line's text after the outcome, for the project.
    std::string DescribeRun(const CQuorixDoc* pDoc) const;

    int m_nDeviceID = kNotSet;
    int m_nChannel = kNotSet;
    int m_nState = kNotSet;
    bool m_bResult = false;
};
