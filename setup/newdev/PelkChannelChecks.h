#pragma once
// What the new-device wizard's logger page checks before it puts a new
// channel into the logger's channel list: an analog input that another
// channel already reads, a serial port another sensor already uses, a
// parameter that is already logged.

#include "platform/afx/AfxTypes.h"

class C420maConfig;
class C420maConfigPtrArray;

// Whether two analog channels (4-20 mA or mV) cannot both be programmed.
// A single-ended input and a differential pair collide when the pair takes
// that input; two channels of the same kind collide when they read the same
// input with the same logged value (the logger keeps one value per input
// and logged value).
bool AnalogChannelsCollide(const C420maConfig& newChannel, const C420maConfig& existing);
// Whether any 4-20 mA or mV channel of the list collides with the new one.
bool AnyAnalogCollision(const C420maConfigPtrArray& list, const C420maConfig& newChannel);

// Whether a serial sensor (KS230 string, sonar, RS-232 or Modbus) already
// sits on the logger port. The RS-485 port (6) is a bus and never in use.
bool IsLoggerPortInUse(const C420maConfigPtrArray& list, int nPort);
inline constexpr int RS485PortIndex = 6;

// The parameters a new 4-20 mA or mV channel of the logger logs until the
// user picks its own.
inline constexpr DWORD k420maNID = 0x7F0000;
inline constexpr DWORD kmVNID = 0x7E0000;

// Whether a channel of the list has dwNID as its first parameter.
bool HasChannelWithFirstNID(const C420maConfigPtrArray& list, DWORD dwNID);
// Whether a channel of the type reads the channel (address, input).
bool HasChannelOfType(const C420maConfigPtrArray& list, int nType, int nChannel);

// The log and sample intervals (minutes) a logger accepts: a sample
// interval of 0, or one that divides the log interval.
bool AreLoggerIntervalsValid(int nLogMinutes, int nSampleMinutes);
