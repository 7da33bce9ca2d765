#pragma once
// The actions of an expression alarm, as the project file keeps them: an
// e-mail (type 1), or setting (type 2) or clearing (type 3) digital output
// 0 of a Pelk logger. Only the settings live here; running an action comes
// with the alarm subsystem.

#include <string>

class AlarmAction {
public:
    enum Type : int { kNone = 0, kEmail = 1, kSetPelkDIO = 2, kClearPelkDIO = 3 };

    virtual ~AlarmAction() = default;

    AlarmAction(const AlarmAction&) = delete;
    AlarmAction& operator=(const AlarmAction&) = delete;

    int GetType() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }

protected:
    explicit AlarmAction(int nType) : m_nType(nType) {}

private:
    int m_nType;
};

class AlarmActionEmail : public AlarmAction {
public:
    AlarmActionEmail() : AlarmAction(kEmail) {}

    const std::string& GetAddress() const { return m_strAddress; }
    void SetAddress(const std::string& strAddress) { m_strAddress = strAddress; }
    const std::string& GetMessage() const { return m_strMessage; }
    void SetMessage(const std::string& strMessage) { m_strMessage = strMessage; }

private:
    std::string m_strAddress;
    std::string m_strMessage;
};

class CAlarmActionPelkDIO : public AlarmAction {
public:
    static constexpr int kNotSet = -1;

    // nType is kSetPelkDIO or kClearPelkDIO.
    explicit CAlarmActionPelkDIO(int nType) : AlarmAction(nType) {}

    // The 16-bit device id of the logger's data source.
    int GetDeviceID() const { return m_nDeviceID; }
    void SetDeviceID(int nDeviceID) { m_nDeviceID = nDeviceID; }
    // The digital output, 0 or 1.
    int GetChannel() const { return m_nChannel; }
    void SetChannel(int nChannel) { m_nChannel = nChannel; }
    // 1 set, 0 clear.
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }

private:
    int m_nDeviceID = kNotSet;
    int m_nChannel = kNotSet;
    int m_nState = kNotSet;
};
