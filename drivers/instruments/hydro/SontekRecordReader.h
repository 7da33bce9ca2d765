#pragma once
// One read through a SonTek data file, whichever reader its kind needs: the
// sample-record reader of the Argonaut and the ADV (CSontekFile) or the
// ADCM reader of the SW (CAdcmFile). The sources walk the records through
// it and never see which reader is behind.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

class CSontekSample;

class CSontekRecordReader {
public:
    // The readers' open status: 0 opened and usable.
    static constexpr WORD kOpened = 0;

    virtual ~CSontekRecordReader() = default;

    virtual WORD GetOpenStatus() const = 0;
    // The next record; null at the end of the file or at a damaged record.
    virtual CSontekSample* ReadRecord() = 0;
    virtual void Close() = 0;
};

// The sample-record reader opened on the path with the model as file type.
std::unique_ptr<CSontekRecordReader> OpenSontekSampleFile(const CString& path, int nModel);
// The ADCM reader opened on the path.
std::unique_ptr<CSontekRecordReader> OpenSontekAdcmFile(const CString& path);
