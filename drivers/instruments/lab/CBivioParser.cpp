#include "drivers/instruments/lab/CBivioParser.h"

#include "drivers/instruments/lab/LabResultRegisters.h"

#include <cstring>
#include <optional>

using namespace labresult;

namespace {

constexpr const char* kStffElement = "XML-STFF";
constexpr const char* kMessageElement = "Message";
constexpr const char* kWaterQuality = "WaterQualityData";
constexpr const char* kToxicity = "ToxEvalNeuralDataIndividualToxicity";
constexpr const char* kPreProcessor = "PreProcessorData";

// A pre-processor value read while no bank is in exposure or acclimation.
constexpr double kModeOffValue = -6.0;

// The messages each reader writes about its data element's time.
struct CTimeMessages {
    const char* missing;
    const char* noText;
    const char* unreadable;
};

constexpr CTimeMessages kWaterQualityTime = {
    "Can't find 'WaterQualityData/Time' tag",
    "Invalid 'Time' value in 'WaterQualityData' tag",
    "Fail parsing 'WaterQualityData/Time' tag",
};
constexpr CTimeMessages kToxicityTime = {
    "Can't find 'ToxEvalNeuralDataIndividualToxicity/Time' tag",
    "Invalid 'Time' value in 'ToxEvalNeuralDataIndividualToxicity' tag",
    "Fail parsing 'ToxEvalNeuralDataIndividualToxicity/Time' tag",
};
constexpr CTimeMessages kPreProcessorTime = {
    "Can't find 'PreprocessorData/Time' tag",
    "Invalid 'Time' value in 'PreprocessorData' tag",
    "Fail parsing 'PreprocessorData/Time' tag",
};

std::optional<CTime> ReadDataTime(pugi::xml_node data, const CTimeMessages& messages)
{
    const pugi::xml_node timeElement = CLabXmlDocument::FindElement(data, "Time");
    if (!timeElement) {
        DiagLine("%s", messages.missing);
        return std::nullopt;
    }
    CString text;
    if (!CLabXmlDocument::ElementText(timeElement, text)) {
        DiagLine("%s", messages.noText);
        return std::nullopt;
    }
    int n[6] = {};
    std::optional<CTime> time;
    if (ScanInts(text, "%04d%02d%02d%02d%02d%02d", n, 6) == 6)
        time = MakeCheckedTime(n[0], n[1], n[2], n[3], n[4], n[5]);
    if (!time)
        DiagLine("%s", messages.unreadable);
    return time;
}

// The text of a named element inside a data element; FALSE when the
// element or its text is missing.
BOOL ChildText(pugi::xml_node data, const char* name, CString& text)
{
    const pugi::xml_node element = CLabXmlDocument::FindElement(data, name);
    return element && CLabXmlDocument::ElementText(element, text);
}

// A tag of the form prefix + element + "." + fish; FALSE for another form,
// an empty element name or a tag without the '.'.
BOOL SplitFishTag(const CString& tag, const char* prefix, CString& element, CString& fish)
{
    const int nPrefix = static_cast<int>(std::strlen(prefix));
    if (tag.GetLength() <= nPrefix || std::strncmp(tag, prefix, nPrefix) != 0 || tag[nPrefix] != '/')
        return FALSE;
    const int nDot = tag.Find('.', nPrefix + 1);
    if (nDot <= nPrefix + 1)
        return FALSE;
    element = tag.Mid(nPrefix + 1, nDot - nPrefix - 1);
    fish = tag.Mid(nDot + 1);
    return TRUE;
}

// The element's value into the register at the data element's time: a
// number, or the error marker for text that is not one. A missing element
// or one without text leaves the register. bModeOff: the number is not
// taken while no bank is monitored.
void ReadElementValue(pugi::xml_node data, const CString& element, CModbusReg& reg, CTime time,
                      bool bModeOff = false)
{
    CString text;
    if (!ChildText(data, element, text))
        return;
    double dValue = 0.0;
    if (!ScanFloat(text, dValue, FALSE)) {
        MarkResultError(reg, time);
        return;
    }
    if (bModeOff) {
        reg.m_Value.Set(time, kModeOffValue);
        reg.m_Value.SetStatus(kBadStatus);
        return;
    }
    reg.m_Value.ClearInvalid();
    reg.m_Value.Set(time, dValue);
}

bool IsSecondBankFish(const CString& id)
{
    for (int n = 9; n <= 16; ++n) {
        CString name;
        name.Format("Fish%02d", n);
        if (id.CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

// The second bank's fish for a first bank's name: Fish01 to Fish08 become
// Fish09 to Fish16.
CString SecondBankFish(const CString& fish)
{
    const CString last = fish.GetLength() > 2 ? fish.Right(2) : fish;
    int n = 0;
    if (ScanInts(last, "%d", &n, 1) < 1)
        n = 0;
    CString name;
    if (n + 8 == 9)
        name.Format("Fish0%d", n + 8);
    else
        name.Format("Fish%d", n + 8);
    return name;
}

}  // namespace

pugi::xml_node CBivioParser::NextMessage(pugi::xml_node stff, pugi::xml_node message)
{
    return message ? message.next_sibling(kMessageElement) : stff.child(kMessageElement);
}

void CBivioParser::ReadMonitoringMode(pugi::xml_node message)
{
    CString firstBank;
    CString secondBank;
    for (pugi::xml_node data = message.child(kPreProcessor); data; data = data.next_sibling(kPreProcessor)) {
        CString mode;
        if (!ChildText(data, "BioMonitoringMode", mode)) {
            DiagLine("Invalid 'BioMonitoringMode' value in 'PreprocessorData' tag");
            m_nMode = kModeOff;
            return;
        }
        CString id;
        if (!ChildText(data, "ID", id)) {
            DiagLine("Invalid 'ID' value in 'PreprocessorData' tag");
            m_nMode = kModeOff;
            return;
        }
        (IsSecondBankFish(id) ? secondBank : firstBank) = mode;
    }
    if (firstBank.CompareNoCase("EXPOSURE") == 0)
        m_nMode = kModeFirstBank;
    else if (secondBank.CompareNoCase("EXPOSURE") == 0)
        m_nMode = kModeSecondBank;
    else if (firstBank.CompareNoCase("ACCLIMATION") == 0)
        m_nMode = kModeFirstBank;
    else if (secondBank.CompareNoCase("ACCLIMATION") == 0)
        m_nMode = kModeSecondBank;
    else
        m_nMode = kModeOff;
}

void CBivioParser::ReadWaterQualityData(pugi::xml_node data, CModbusRegArray& regs)
{
    const std::optional<CTime> time = ReadDataTime(data, kWaterQualityTime);
    if (!time)
        return;
    static constexpr char kPrefix[] = "WaterQualityData/";
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg& reg = *regs.GetAt(i);
        if (std::strncmp(reg.m_strXMLTag, kPrefix, sizeof kPrefix - 1) == 0)
            ReadElementValue(data, reg.m_strXMLTag.Mid(sizeof kPrefix - 1), reg, *time);
    }
}

void CBivioParser::ReadToxicity(pugi::xml_node data, CModbusRegArray& regs)
{
    const std::optional<CTime> time = ReadDataTime(data, kToxicityTime);
    if (!time)
        return;
    if (!CLabXmlDocument::FindElement(data, "FishID")) {
        DiagLine("Can't find 'ToxEvalNeuralDataIndividualToxicity/FishID' tag");
        return;
    }
    CString fishID;
    if (!ChildText(data, "FishID", fishID)) {
        DiagLine("Invalid 'FishID' value in 'ToxEvalNeuralDataIndividualToxicity' tag");
        return;
    }
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg& reg = *regs.GetAt(i);
        CString element;
        CString fish;
        if (SplitFishTag(reg.m_strXMLTag, kToxicity, element, fish) && fish == fishID)
            ReadElementValue(data, element, reg, *time);
    }
}

void CBivioParser::ReadPreProcessorData(pugi::xml_node data, CModbusRegArray& regs)
{
    const std::optional<CTime> time = ReadDataTime(data, kPreProcessorTime);
    if (!time)
        return;
    if (!CLabXmlDocument::FindElement(data, "ID")) {
        DiagLine("Can't find 'PreprocessorData/ID' tag");
        return;
    }
    CString id;
    if (!ChildText(data, "ID", id)) {
        DiagLine("Invalid 'ID' value in 'PreprocessorData' tag");
        return;
    }
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg& reg = *regs.GetAt(i);
        CString element;
        CString fish;
        if (!SplitFishTag(reg.m_strXMLTag, kPreProcessor, element, fish))
            continue;
        if (m_nMode == kModeSecondBank)
            fish = SecondBankFish(fish);
        if (fish == id)
            ReadElementValue(data, element, reg, *time, m_nMode == kModeOff);
    }
}

void CBivioParser::ReadMessage(pugi::xml_node message, CModbusRegArray& regs)
{
    m_nMode = kModeOff;
    ReadMonitoringMode(message);
    for (pugi::xml_node data = message.first_child(); data; data = data.next_sibling()) {
        if (data.type() != pugi::node_element)
            continue;
        const std::string name = data.name();
        if (name == kWaterQuality)
            ReadWaterQualityData(data, regs);
        else if (name == kToxicity)
            ReadToxicity(data, regs);
        else if (name == kPreProcessor)
            ReadPreProcessorData(data, regs);
    }
}

int CBivioParser::ParseDataFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    if (regs.GetSize() == 0) {
        DiagLine("Empty modbus register array");
        return 0;
    }
    CLabXmlDocument document;
    if (!document.Load(lpszPath))
        return 0;
    const pugi::xml_node stff = CLabXmlDocument::FindFromRoot(document.Root(), kStffElement);
    if (!stff)
        return 0;
    ResetResultRegisters(regs, CTime::GetCurrentTime(), kNoResultValue, kNoResultStatus);
    for (pugi::xml_node message = NextMessage(stff, {}); message; message = NextMessage(stff, message))
        ReadMessage(message, regs);
    WriteLastDataTimestamp(regs);
    return 1;
}
