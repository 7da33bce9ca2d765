#pragma once
// A shown progress box, set as the progress window of the port settings
// for its lifetime, so that a device conversation on those settings
// reports there and can be cancelled; the previous one is put back at the
// end. When the box's window cannot be made the operation goes on without
// it.

#include <memory>

class CCommPortInfo;
class CMsgDlgProgressBox;
class CProgressDisplay;
class CWnd;

class CScopedProgressBox {
public:
    CScopedProgressBox(CWnd* pParent, CCommPortInfo& portInfo);
    ~CScopedProgressBox();
    CScopedProgressBox(const CScopedProgressBox&) = delete;
    CScopedProgressBox& operator=(const CScopedProgressBox&) = delete;

    // The box, or null when it could not be made.
    CProgressDisplay* GetDisplay() const;
    void SetCaption(const char* caption);

private:
    CCommPortInfo& m_portInfo;
    CProgressDisplay* m_pPrevious;
    std::unique_ptr<CMsgDlgProgressBox> m_pDisplay;
};
