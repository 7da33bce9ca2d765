#pragma once
// The data source the storage benchmarks log into: a device of type
// 0x00140003 named "bench" with a sample schedule and parameters of unique ids
// 1, 2, ... and NIDs 0x30000, 0x30001, ..., each the device's NID as well.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CScheduler.h"

#include <memory>

class CBenchDataSrc : public CBaseDataSrc {
public:
    CBenchDataSrc(DWORD dwUniqueID, int nParms)
    {
        SetDevType(0x00140003);
        SetDevUniqueID(dwUniqueID);
        SetName("bench");
        m_pSampleSch = std::make_unique<CScheduler>();
        for (int i = 0; i < nParms; ++i) {
            auto parm = std::make_unique<CParmObj>();
            parm->SetUniqueID(i + 1);
            parm->SetDevParmNID(0x30000 + static_cast<DWORD>(i));
            parm->SetParmNID(0x30000 + static_cast<DWORD>(i));
            parm->SetStatus(1);
            InsertParmObj(parm.release(), -1);
        }
    }
};
