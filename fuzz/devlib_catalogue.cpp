// The device catalogues read as text at start-up: DEVLIB/_DEVLIB.DES (first
// byte even) and DEVLIB/_420MADEVLIB.DES (odd). The rest is the file.

#include "FuzzSupport.h"

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "platform/afx/CException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const bool b420ma = (input.TakeByte() & 1) != 0;
    fuzz::WriteInput(b420ma ? C420maDevLibDB::FileName420ma : CDevLibDB::FileName, input.Data(), input.Size());
    try {
        if (b420ma) {
            C420maDevLibDB catalogue;
            catalogue.Load();
            return 0;
        }
        CDevLibDB catalogue;
        if (!catalogue.Load())
            return 0;
        // Walk what was read, as the device picker does.
        for (int g = 0; g < catalogue.GetGroupCount(); ++g) {
            const CDevLibGroup* group = catalogue.GetGroup(g);
            for (int d = 0; d < group->m_Devices.GetSize(); ++d) {
                const CDevLibItem& item = *group->m_Devices.GetAt(d);
                group->GetImagePath(item);
                for (int pos = group->GetFirstDocPosition(item); pos >= 0;)
                    group->GetNextDocPath(item, pos);
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
