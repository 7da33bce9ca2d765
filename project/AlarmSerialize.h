#pragma once
// The alarm block of the project file: the project's expression alarms,
// stored after the live-alarm schedule in files of schema 31 and later. The
// project document's serialisation calls these with the file's schema.
// Integers are 32-bit little-endian.
//
//   block           count, then count alarm records
//   alarm record    id, enabled, name, alarm expression, alarm window,
//                   alarm action 1, reset actions enabled, reset
//                   expression, reset window, reset action 1, then from
//                   schema 35 alarm action 2 and reset action 2
//   action record   present (0 for an empty slot, then nothing more); type;
//                   for type 1 the address and message strings; for types
//                   2 and 3 the logger id, channel and state
//   string          length n, then n bytes
//
// Writing always writes every field. Loading replaces the module's alarms
// only when the whole block has been read, each alarm taking the module's
// next id in place of the stored one; the expression texts are parsed again
// and kept as stored even when they do not parse. A block that is cut short, or holds a
// negative count or length, raises CArchiveException and leaves the module
// as it was; so does an action of a type other than 1, 2 or 3, after the
// message box "Unrecognized alarm action type." (when loading or storing).

#include <string>

class Alarm;
class AlarmModule;
class CArchive;

constexpr int kFirstSchemaWithAlarms = 31;
constexpr int kFirstSchemaWithSecondActions = 35;

void SerializeAlarmObjs(CArchive& ar, int nSchema, AlarmModule& module);
// One alarm record; loading sets the alarm only when the record was read
// whole.
void SerializeAlarm(CArchive& ar, int nSchema, Alarm& alarm);
void SerializeStdString(CArchive& ar, std::string& text);
