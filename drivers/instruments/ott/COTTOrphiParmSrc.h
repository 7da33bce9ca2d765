#pragma once
// The parameter source of the OTT Orphimedes level sensor. Its settings
// live in a 36-byte raw configuration block (written back as 33 bytes);
// its logged memory comes as one memory image, a ring of blocks that the
// source walks itself: into the data files when interrogated, into the
// sample queue when polled. The current reading of the block is the newest
// sample of parameter 0.
//
// The memory image, from byte 2 of what the link delivers (offsets below
// count from there): byte 25 the unit code of every block, bytes 66-67 the
// offset of the first block (big-endian). A block is a 10-byte header
// (0xFF, year, month, day, hour, minute, the offset of the next block or
// 0, the interval code, the time flag), then samples: 0xFE and a signed
// big-endian word, or one difference byte (bit 7 the sign), until the next
// 0xFF.

#include "drivers/instruments/ott/COTTOrphiConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"
#include "protocols/CCommOrphimedes.h"

struct OrphiImageWalk;

class COTTOrphiParmSrc : public COTTInstrumentParmSrc<COTTOrphiConfig, CCommOrphimedes> {
    DECLARE_SERIAL(COTTOrphiParmSrc)
public:
    // The image's data after its first two bytes, up to its checksum.
    static constexpr int kImageDataBytes = 16384;
    // The walk goes at most this far past the first block.
    static constexpr int kImageWalkSpan = 16383;

    LPCTSTR GetDeviceKind() const override { return "OTT Orphimedes level sensor"; }
    void Serialize(CArchive& ar) override;

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // The poll: the image's samples after *pFrom (read, not updated) into
    // the sample queue, one sample of each parameter into its cache.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // The image into the data files, then the configuration and the
    // current reading.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    // The block's current reading as a sample of parameter 0.
    void refreshValueFromConfig() override;
    BOOL Calibrate(CCalDevContext* pContext) override;

    BOOL rdDevConfig() override;
    BOOL rdDevParmList(CDWordArray& nids) override;
    // The sensor has no station ID: the text must read, and the check
    // then compares two empty IDs.
    BOOL rdDevStationID(CString& id) override;
    BOOL isStationIDCheckOn() override { return TRUE; }
    BOOL wrDevStationID(const char* /*id*/) override { return TRUE; }

    // The walks of the image in the log buffer; the last error ends as 0,
    // 14 (no samples in the first block) or the cause of the failure.
    BOOL WalkImageIntoQueue(const CTime& lastTime);
    BOOL WalkImageIntoStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc);

private:
    BOOL WalkImage(OrphiImageWalk& walk);
    BOOL TakeImageSample(OrphiImageWalk& walk, CTimeStampData& sample);
    void AddCurrentReading();
};
