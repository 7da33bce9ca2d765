#pragma once
// Everywhere a logged sample set goes besides the data files: the
// replication entry, the Modbus frame and the INSERT statement, each
// started only when it is on, fed one parameter at a time and finished
// together.

#include "drivers/base/CBaseParmSrc.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <array>
#include <memory>
#include <optional>

class CDataSrcLogView;
class CInterogateDevContext;
class CReplicationFile;
class CSampleInsertSQL;

class CSampleSetOutputs {
public:
    // Starts the outputs of a set of nParmCount parameters at the time;
    // without bModbusFrame the set sends no Modbus frame.
    CSampleSetOutputs(CBaseParmSrc& source, const CInterogateDevContext& context, const CDataSrcLogView& view,
                      CTime setTime, int nParmCount, BOOL bModbusFrame = TRUE);
    ~CSampleSetOutputs();

    CSampleSetOutputs(const CSampleSetOutputs&) = delete;
    CSampleSetOutputs& operator=(const CSampleSetOutputs&) = delete;

    // The sample of parameter nParm: its replication value, its Modbus
    // value (the raw value, also for a parameter without data) and, when
    // the parameter is enabled, its statement column.
    void Add(int nParm, const CTimeStampData& sample);
    // Parameter nParm has no value in this set: only the replication entry
    // marks its place.
    void AddGap(int nParm);

    // Ends the replication entry and writes it, sends a finished Modbus
    // frame and, when bPostSQL, posts the statement.
    void Finish(BOOL bPostSQL = TRUE);

private:
    CBaseParmSrc& m_source;
    const CInterogateDevContext& m_context;
    const CDataSrcLogView& m_view;
    std::unique_ptr<CReplicationFile> m_replication;
    // The capacity byte and the length byte, then room for a frame of the
    // capacity: a value is appended while the length plus 4 fits it.
    std::array<BYTE, CBaseParmSrc::kModbusBufferSize + 2> m_frame{};
    BOOL m_bFrameStarted = FALSE;
    std::unique_ptr<CSampleInsertSQL> m_statement;
};
