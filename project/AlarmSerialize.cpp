#include "project/AlarmSerialize.h"

#include "project/Alarm.h"
#include "project/AlarmAction.h"
#include "project/AlarmModule.h"

#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr const char* kUnrecognizedAction = "Unrecognized alarm action type.";
// Strings are read in pieces of this size, so that a damaged length ends at
// the end of the stream rather than in a huge allocation.
constexpr UINT kStringPiece = 4096;

[[noreturn]] void RefuseActionType()
{
    ShowWarningBox(kUnrecognizedAction);
    AfxThrowArchiveException(CArchiveException::genericException, kUnrecognizedAction);
}

void WriteAlarmAction(CArchive& ar, const AlarmAction* pAction)
{
    if (pAction == nullptr) {
        ar << 0;
        return;
    }
    const int nType = pAction->GetType();
    if (const auto* pEmail = dynamic_cast<const AlarmActionEmail*>(pAction); pEmail && nType == AlarmAction::kEmail) {
        std::string strAddress = pEmail->GetAddress();
        std::string strMessage = pEmail->GetMessage();
        ar << 1 << nType;
        SerializeStdString(ar, strAddress);
        SerializeStdString(ar, strMessage);
        return;
    }
    const auto* pDIO = dynamic_cast<const CAlarmActionPelkDIO*>(pAction);
    if (pDIO == nullptr || (nType != AlarmAction::kSetPelkDIO && nType != AlarmAction::kClearPelkDIO))
        RefuseActionType();
    ar << 1 << nType << pDIO->GetDeviceID() << pDIO->GetChannel() << pDIO->GetState();
}

std::unique_ptr<AlarmAction> ReadAlarmAction(CArchive& ar)
{
    int nPresent = 0;
    ar >> nPresent;
    if (nPresent == 0)
        return nullptr;
    int nType = 0;
    ar >> nType;
    if (nType == AlarmAction::kEmail) {
        std::string strAddress;
        std::string strMessage;
        SerializeStdString(ar, strAddress);
        SerializeStdString(ar, strMessage);
        auto pEmail = std::make_unique<AlarmActionEmail>();
        pEmail->SetAddress(strAddress);
        pEmail->SetMessage(strMessage);
        return pEmail;
    }
    if (nType != AlarmAction::kSetPelkDIO && nType != AlarmAction::kClearPelkDIO)
        RefuseActionType();
    int nDeviceID = 0;
    int nChannel = 0;
    int nState = 0;
    ar >> nDeviceID >> nChannel >> nState;
    auto pDIO = std::make_unique<CAlarmActionPelkDIO>(nType);
    pDIO->SetDeviceID(nDeviceID);
    pDIO->SetChannel(nChannel);
    pDIO->SetState(nState);
    return pDIO;
}

void StoreAlarm(CArchive& ar, const Alarm& alarm)
{
    std::string strName = alarm.GetName();
    std::string strAlarmExpression = alarm.GetAlarmExpression();
    std::string strResetExpression = alarm.GetResetExpression();
    ar << alarm.GetID() << (alarm.IsEnabled() ? 1 : 0);
    SerializeStdString(ar, strName);
    SerializeStdString(ar, strAlarmExpression);
    ar << alarm.GetAlarmSeconds();
    WriteAlarmAction(ar, alarm.GetAlarmAction1());
    ar << (alarm.IsResetActionEnabled() ? 1 : 0);
    SerializeStdString(ar, strResetExpression);
    ar << alarm.GetResetSeconds();
    WriteAlarmAction(ar, alarm.GetResetAction1());
    WriteAlarmAction(ar, alarm.GetAlarmAction2());
    WriteAlarmAction(ar, alarm.GetResetAction2());
}

void LoadAlarm(CArchive& ar, int nSchema, Alarm& alarm)
{
    int nID = 0;
    int bEnabled = 0;
    int nAlarmSeconds = 0;
    int bResetActionEnabled = 0;
    int nResetSeconds = 0;
    std::string strName;
    std::string strAlarmExpression;
    std::string strResetExpression;
    ar >> nID >> bEnabled;
    SerializeStdString(ar, strName);
    SerializeStdString(ar, strAlarmExpression);
    ar >> nAlarmSeconds;
    std::unique_ptr<AlarmAction> pAlarmAction1 = ReadAlarmAction(ar);
    ar >> bResetActionEnabled;
    SerializeStdString(ar, strResetExpression);
    ar >> nResetSeconds;
    std::unique_ptr<AlarmAction> pResetAction1 = ReadAlarmAction(ar);
    std::unique_ptr<AlarmAction> pAlarmAction2;
    std::unique_ptr<AlarmAction> pResetAction2;
    if (nSchema >= kFirstSchemaWithSecondActions) {
        pAlarmAction2 = ReadAlarmAction(ar);
        pResetAction2 = ReadAlarmAction(ar);
    }

    alarm.SetID(nID);
    alarm.SetEnabled(bEnabled != 0);
    alarm.SetName(strName);
    alarm.LoadExpressions(strAlarmExpression, strResetExpression);
    alarm.SetAlarmSeconds(nAlarmSeconds);
    alarm.SetAlarmAction1(std::move(pAlarmAction1));
    alarm.SetResetActionEnabled(bResetActionEnabled != 0);
    alarm.SetResetSeconds(nResetSeconds);
    alarm.SetResetAction1(std::move(pResetAction1));
    alarm.SetAlarmAction2(std::move(pAlarmAction2));
    alarm.SetResetAction2(std::move(pResetAction2));
}

} // namespace

void SerializeStdString(CArchive& ar, std::string& text)
{
    if (ar.IsStoring()) {
        if (text.size() > static_cast<std::size_t>(INT_MAX))
            AfxThrowArchiveException(CArchiveException::genericException, "SerializeStdString: text too long");
        ar << static_cast<int>(text.size());
        ar.Write(text.data(), static_cast<UINT>(text.size()));
        return;
    }
    int nLength = 0;
    ar >> nLength;
    if (nLength < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "SerializeStdString: negative length");
    std::string loaded;
    std::array<char, kStringPiece> piece{};
    for (UINT nLeft = static_cast<UINT>(nLength); nLeft > 0;) {
        const UINT nWant = nLeft < kStringPiece ? nLeft : kStringPiece;
        const UINT nGot = ar.Read(piece.data(), nWant);
        if (nGot != nWant)
            AfxThrowArchiveException(CArchiveException::endOfFile, "SerializeStdString: text cut short");
        loaded.append(piece.data(), nGot);
        nLeft -= nGot;
    }
    text = std::move(loaded);
}

void SerializeAlarm(CArchive& ar, int nSchema, Alarm& alarm)
{
    if (ar.IsStoring())
        StoreAlarm(ar, alarm);
    else
        LoadAlarm(ar, nSchema, alarm);
}

void SerializeAlarmObjs(CArchive& ar, int nSchema, AlarmModule& module)
{
    if (ar.IsStoring()) {
        ar << module.GetAlarmCount();
        for (const Alarm* pAlarm : module.GetAlarms())
            StoreAlarm(ar, *pAlarm);
        return;
    }
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "SerializeAlarmObjs: negative alarm count");
    // One alarm at a time, as the stream holds them, taken only whole.
    std::vector<std::unique_ptr<Alarm>> loaded;
    for (int i = 0; i < nCount; ++i) {
        auto pAlarm = std::make_unique<Alarm>();
        LoadAlarm(ar, nSchema, *pAlarm);
        loaded.push_back(std::move(pAlarm));
    }
    module.RemoveAll();
    for (auto& pAlarm : loaded)
        module.AddAlarm(std::move(pAlarm));
}
