#pragma once
// The KS230 profile (.ks1) of a Z-Node string, written from what the logger
// reports of the string: the node records (serial number, sensor id and
// coefficients of each node) and the sensor ids in the order the logger
// reads them. Each sensor's position is the place of its node's serial
// number in the channel's node list, so that a profile keeps the order the
// user gave the nodes, whatever order the logger finds them in.
//
// The file is text, lines ended by a line feed alone:
//   FileVersion=1
//   ProgVersion=100
//   NumSensor=<node records read>
//   Sensor=<position>\t<a>\t<b>\t<c>\t<sensor id>   one per sensor id
// with the coefficients as "%1.6e" and the id as 16 upper-case hex digits,
// its last byte first.

#include "drivers/korvane/loggers/CZNodeInfo.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

#include <array>
#include <vector>

class CZNodeProfileWriter {
public:
    using SensorId = std::array<BYTE, CZNodeInfoObj::IdLength>;

    enum class Result {
        Written,
        NoNodeForSensor, // a sensor id without a node record
        UnknownNode,     // a node whose serial number the channel does not list
        FileError,       // the file could not be created or written
    };

    // "~ZNode<device id>.ks1" in the program's temporary folder.
    static CString ProfilePath(WORD wDeviceID);

    // Writes the profile into the file at path; the sensors up to the
    // first that cannot be placed are written before the result says why
    // the rest is missing.
    static Result Write(LPCTSTR path, const CZNodeInfoPtrArray& nodes, const std::vector<SensorId>& sensorIds,
                        const CDWordArray& nodeList);

    // The position of a serial number in the node list, -1 when absent.
    static int FindNode(const CDWordArray& nodeList, DWORD dwSerial);
};
