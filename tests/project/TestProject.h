#pragma once
// A project for the custom-view records: a view folder and a few data
// sources' parameters, found by their positions and references as the
// project document finds them.

#include "project/CCustViewOwner.h"

#include "datasrc/CParmObj.h"

#include <memory>
#include <vector>

class CTestProject : public CCustViewOwner {
public:
    // nDataSrcs data sources of nParms parameters each.
    CTestProject(int nDataSrcs, int nParms)
    {
        m_dataSrcs.resize(static_cast<std::size_t>(nDataSrcs));
        for (auto& parms : m_dataSrcs) {
            for (int i = 0; i < nParms; ++i)
                parms.push_back(std::make_unique<CParmObj>());
        }
    }

    CString GetCustViewFolder() const override { return m_strViewFolder; }

    LONG GetParmRef(const CParmObj* pParm) const override
    {
        for (std::size_t d = 0; d < m_dataSrcs.size(); ++d) {
            for (std::size_t p = 0; p < m_dataSrcs[d].size(); ++p) {
                if (m_dataSrcs[d][p].get() == pParm)
                    return MakeParmRef(static_cast<int>(d), static_cast<int>(p));
            }
        }
        return kNoParmRef;
    }

    CParmObj* GetParmAt(int nDataSrc, int nParm) const override
    {
        if (nDataSrc < 0 || nDataSrc >= static_cast<int>(m_dataSrcs.size()))
            return nullptr;
        const auto& parms = m_dataSrcs[static_cast<std::size_t>(nDataSrc)];
        if (nParm < 0 || nParm >= static_cast<int>(parms.size()))
            return nullptr;
        return parms[static_cast<std::size_t>(nParm)].get();
    }

    CParmObj& Parm(int nDataSrc, int nParm) { return *GetParmAt(nDataSrc, nParm); }

    CString m_strViewFolder = "/proj/lake.View";

private:
    std::vector<std::vector<std::unique_ptr<CParmObj>>> m_dataSrcs;
};
