#pragma once
// The XML data file of a Bivio biomonitor: messages holding water-quality
// readings, per-fish toxicity values and per-fish pre-processed behaviour
// values, each data element with its own time. The parser fills a Modbus
// server's register table from it by the registers' XML tags:
//   WaterQualityData/<element>
//   ToxEvalNeuralDataIndividualToxicity/<element>.<fish>
//   PreProcessorData/<element>.<fish>
// The monitor watches two banks of fish (Fish01 to Fish08, Fish09 to
// Fish16); the message's monitoring mode says which bank is exposed, and a
// pre-processor tag of the first bank then reads the second bank's fish.

#include "drivers/instruments/lab/LabXmlDocument.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"

class CBivioParser {
public:
    // The monitoring mode of the message being read.
    enum Mode { kModeOff = 0, kModeFirstBank = 1, kModeSecondBank = 2 };

    // Reads the file into the registers: 1 when read, 0 when the register
    // table is empty or the document does not parse or has no "XML-STFF"
    // element (the registers then keep what they held).
    int ParseDataFile(LPCTSTR lpszPath, CModbusRegArray& regs);

    // The "Message" element after message among the children of
    // "XML-STFF" (the first when message is empty); an empty node at the
    // end.
    static pugi::xml_node NextMessage(pugi::xml_node stff, pugi::xml_node message);
    void ReadMonitoringMode(pugi::xml_node message);
    void ReadWaterQualityData(pugi::xml_node data, CModbusRegArray& regs);
    void ReadToxicity(pugi::xml_node data, CModbusRegArray& regs);
    void ReadPreProcessorData(pugi::xml_node data, CModbusRegArray& regs);

    int GetMode() const { return m_nMode; }

private:
    void ReadMessage(pugi::xml_node message, CModbusRegArray& regs);

    int m_nMode = kModeOff;
};
