#include "setup/ChannelBuilders.h"

// Placeholders until the builders are written: each builds nothing.

int GetAnalogChannelIndex(const CKiv_DevParm&)
{
    return -1;
}

C420maConfig* BuildAnalogChannel(const CKiv_DevLibNode&, int, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildWindRecordChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* Build420maWaveChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildBatteryChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildThermistorTempChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildThermistorChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildMultiParmChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildRainChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildPulseCountChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildSDI12Channel(const CKiv_DevLibNode&)
{
    return nullptr;
}

C420maConfig* BuildSlaveLoggerChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildKS230StringChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildZNodeStringChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildDevice1F1CChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildModbusChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildModbusWaveChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildModbusASCIIChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildSerialChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildNMEA183Channel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildNMEA183SonarChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildNMEA183SensorChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

BOOL BuildNMEA183MsgList(CDWordArray&, const CKiv_DevLibNode&)
{
    return FALSE;
}

C420maConfig* BuildLevelFlowCalcChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildFlowVolumeCalcChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildChannelFlowCalcChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildWindCompassCalcChannel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildCalc2F0005Channel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

C420maConfig* BuildCalc2F0006Channel(const CKiv_DevLibNode&, C420maConfig*)
{
    return nullptr;
}

CDeriveParm* BuildQuorixCalcParm(CKiv_DevLibNode&, CBaseDataSrc&, CDeriveParm*)
{
    return nullptr;
}
