#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CReplicationFile.h"
#include "drivers/base/sampledb/CSampleDatabase.h"
#include "drivers/base/sampledb/CSampleInsertSQL.h"

#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

CSampleSetOutputs::CSampleSetOutputs(CBaseParmSrc& source, const CInterogateDevContext& context,
                                     const CDataSrcLogView& view, CTime setTime, int nParmCount,
                                     BOOL bModbusFrame)
    : m_source(source), m_context(context), m_view(view)
{
    m_replication = CReplicationFile::Open(CReplicationSettings::FromProfile(), context.m_pszProject,
                                           context.m_pDataSrc, view, nParmCount);
    if (m_replication)
        m_replication->WritePointStart(setTime);

    // The frame's length must fit the capacity byte.
    static_assert(CBaseParmSrc::kModbusBufferSize <= 255);
    m_frame.fill(0);
    m_frame[0] = static_cast<BYTE>(CBaseParmSrc::kModbusBufferSize);
    m_bFrameStarted = bModbusFrame && source.GetModbusOutput() != nullptr &&
                      source.buildModbusFrameHeader(m_frame.data(), setTime, nParmCount);

    CSampleDatabase* pDatabase = context.m_pDatabase;
    if (pDatabase != nullptr && pDatabase->GetEnabled()) {
        const CAppProfile& profile = GetAppProfile();
        m_statement = std::make_unique<CSampleInsertSQL>(*pDatabase, context.m_pDataSrc,
                                                         view.GetUniqueID(context.m_pDataSrc),
                                                         ExtractFileTitle(context.m_pszProject), setTime,
                                                         profile.m_strDateTimeFmt);
    }
}

CSampleSetOutputs::~CSampleSetOutputs() = default;

void CSampleSetOutputs::Add(int nParm, const CTimeStampData& sample)
{
    if (m_replication)
        m_replication->WriteValue(sample, nParm);
    if (m_bFrameStarted)
        m_source.appendModbusValue(m_frame.data(), static_cast<float>(sample.GetValue()));
    if (m_statement && m_view.IsParmEnabled(m_context.m_pDataSrc, nParm))
        m_statement->AppendValue(nParm, sample, m_view.GetParmPrecision(m_context.m_pDataSrc, nParm));
}

void CSampleSetOutputs::AddGap(int nParm)
{
    if (m_replication)
        m_replication->WriteGap(nParm);
}

void CSampleSetOutputs::Finish(BOOL bPostSQL)
{
    if (bPostSQL)
        m_source.postSampleSQL(m_context.m_pDatabase, m_context.m_pszProject, m_statement.get());
    if (m_replication) {
        m_replication->WritePointEnd();
        m_replication->Close();
    }
    if (m_bFrameStarted && m_source.finishModbusFrame(m_frame.data()))
        m_source.sendModbusFrame(m_frame.data());
}
