#pragma once
// What the benchmarks that upload a simulated Pelk logger share: the
// parameter NIDs of the parameter tests' sample library, a data source of
// those three parameters whose data files receive the samples, and the
// logger's channels.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/C420maConfig.h"
#include "drivers/korvane/CKorvaneConfig.h"

#include "tests/model/ParmTestSupport.h"

#include <initializer_list>
#include <memory>

namespace benchpelk {

// Temperature in C and K, battery.
inline const DWORD kCelsius = MakeParmNID(0, 0);
inline const DWORD kKelvin = MakeParmNID(0, 2);
inline const DWORD kVolt = MakeParmNID(2, 0);

class CLoggerDataSrc : public CBaseDataSrc {
public:
    CLoggerDataSrc(int nDevUniqueID, LPCTSTR name)
    {
        SetDevUniqueID(nDevUniqueID);
        SetName(name);
        int nUniqueID = 1;
        for (DWORD nid : {kCelsius, kKelvin, kVolt}) {
            auto parm = std::make_unique<CParmObj>();
            parm->SetUniqueID(nUniqueID++);
            parm->SetDevParmNID(nid);
            parm->SetParmNID(nid);
            parm->SetStatus(1);
            InsertParmObj(parm.release(), -1);
        }
    }
};

inline void AddChannel(CKorvaneConfig& config, int nType, std::initializer_list<DWORD> nids)
{
    auto* pChannel = new C420maConfig;
    pChannel->m_nType = nType;
    pChannel->m_ParmNIDs.RemoveAll();
    for (DWORD nid : nids)
        pChannel->m_ParmNIDs.Add(nid);
    config.m_Channels.Add(pChannel);
}

} // namespace benchpelk
