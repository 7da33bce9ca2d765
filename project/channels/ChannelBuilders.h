#pragma once
// The builders that turn a sensor's library entry into what one of the
// maker's loggers knows of it: a channel record for each channel the sensor
// takes, or, for a calculation the program does itself, a derived
// parameter. Each takes the entry and an existing record to refresh, or
// null for a new one, and answers the filled record; null when the entry is
// not of its kind or its values cannot be used, after telling the user why.
// A given record is then left as it was, and a record the builder made is
// gone. The caller puts a returned record into the logger's channel list;
// no builder does.

#include "platform/afx/AfxTypes.h"

#include <array>

class C420maConfig;
class CBaseDataSrc;
class CDWordArray;
class CDeriveParm;
class CKiv_DevLibNode;
class CKiv_DevParm;

// The parameter's index in the logger's analog channel table: 0-15 the
// single-ended inputs, 16-23 the differential pairs; -1 after a message
// when its connection and address name no input.
int GetAnalogChannelIndex(const CKiv_DevParm& parm);

// Analog inputs; k is the default parameter the channel reads.
C420maConfig* BuildAnalogChannel(const CKiv_DevLibNode& entry, int k, C420maConfig* pConfig = nullptr);
C420maConfig* BuildWindRecordChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* Build420maWaveChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildBatteryChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildThermistorTempChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildMultiParmChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);

// Counters.
C420maConfig* BuildRainChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildPulseCountChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);

// Addressed sensors; an SDI-12 channel is always a new one.
C420maConfig* BuildSDI12Channel(const CKiv_DevLibNode& entry);
C420maConfig* BuildSlaveLoggerChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildKS230StringChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildZNodeStringChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildDevice1F1CChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);

// Serial sensors on the logger's ports.
C420maConfig* BuildModbusChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildModbusWaveChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildModbusASCIIChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildSerialChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildNMEA183Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildNMEA183SonarChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildNMEA183SensorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
// The three message words of an NMEA 0183 sensor's parameters; FALSE after
// a message when they cannot be made.
BOOL BuildNMEA183MsgList(CDWordArray& list, const CKiv_DevLibNode& entry);
// The same three words as the sensor edit keeps them; the codes are left
// as they were when the list cannot be made.
BOOL BuildNMEA183FieldCodes(std::array<DWORD, 3>& codes, const CKiv_DevLibNode& entry);

// Calculations the logger does.
C420maConfig* BuildLevelFlowCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildFlowVolumeCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildChannelFlowCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildWindCompassCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildCalc2F0005Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);
C420maConfig* BuildCalc2F0006Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig = nullptr);

// The library entry of the calculation the program itself does over a
// logger's parameters.
constexpr DWORD kQuorixCalcParmNID = 0x002F0100;

// A calculation the program does over the logger's parameters; it may
// rename the entry's first parameter after its source.
CDeriveParm* BuildQuorixCalcParm(CKiv_DevLibNode& entry, CBaseDataSrc& loggerDataSrc, CDeriveParm* pParm = nullptr);
