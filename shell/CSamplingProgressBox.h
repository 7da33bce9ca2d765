#pragma once
// The "Sampling" box shown while an alarm action makes a device take a
// sample or pulse an output; the action goes on without it when its window
// cannot be made.

class CMsgDlg;

class CSamplingProgressBox {
public:
    CSamplingProgressBox();
    ~CSamplingProgressBox();
    CSamplingProgressBox(const CSamplingProgressBox&) = delete;
    CSamplingProgressBox& operator=(const CSamplingProgressBox&) = delete;

private:
    CMsgDlg* m_pBox;
};
