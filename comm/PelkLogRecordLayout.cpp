#include "comm/PelkLogRecordLayout.h"

#include "comm/CLoggerLogLayout.h"
#include "comm/LoggedValueScaling.h"
#include "comm/PelkProgRecords.h"

int CalcLogRecordLayout(const CPelkChannelList& records, std::vector<BYTE>* pSizes, WORD nFirmware)
{
    CLoggerLogLayout layout;
    layout.nFirmware = nFirmware;
    for (int i = 0; i < records.GetSize(); ++i) {
        const CPelkChannelCfg* pRecord = records.GetAt(i);
        if (pRecord == nullptr)
            continue; // an empty program slot logs nothing
        CLoggerChannelLayout channel;
        channel.nAdType = pRecord->adType;
        channel.nSubType = pRecord->subType;
        channel.parmNIDs = pRecord->nids;
        channel.fFirstSetting = pRecord->resolution;
        channel.fSecondSetting = pRecord->const1;
        layout.channels.push_back(std::move(channel));
    }
    return LoggerDataSize(layout, pSizes);
}
