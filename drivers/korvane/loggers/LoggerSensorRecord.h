#pragma once
// The project record shared by the sources of the sensors on the maker's
// logger (smart sensors, 4-20 mA and mV channels, temperature strings): the
// logger family's record, the class's version word, then the source's
// configuration. After loading, every parameter gets a sample queue.

#include "platform/afx/AfxTypes.h"

class CArchive;
class CKorvaneParmSrc;

// Writes the record with the version word, or reads it; on reading, the
// configuration follows only from nFirstVersionWithConfig on (older
// records keep the configuration as it is). The source must hold its
// configuration (a CKorvaneConfig); without one the record is refused with
// an archive error.
void SerializeLoggerSensorRecord(CKorvaneParmSrc& source, CArchive& ar, int nVersion,
                                 int nFirstVersionWithConfig = 1);
