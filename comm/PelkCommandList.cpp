#include "comm/PelkCommandList.h"

#include <array>

namespace {

// Rising code order; the last row has no mnemonic and ends the list.
constexpr std::array<CPelkCmdInfo, 119> kPelkCommands{{
    {"ID", 1, "Pelk ID"},
    {"CFG", 2, ""},
    {"SENID", 3, ""},
    {"SETADDR", 4, ""},
    {"OPENCOMMUX", 5, "open/close RS232 port (0xff to close)"},
    {"SETPUARTBAUD", 6, "temporary set primary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200"},
    {"SETPUARTSTARTUPBAUD", 7, "permanently set primary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200"},
    {"SNDBUF_SUART", 8, "send buf data to suart"},
    {"SNDBREAK_SUART", 9, "send break to suart"},
    {"UNACKSNDBUF_SUART", 10, "send buf data to suart (don't wait for ack)"},
    {"SNDOTTSWAKEUP", 11, "wakeup OTT sensor (thalimedes)"},
    {"SNDOTTCMD", 12, "send ott cmd"},
    {"SETUPDEFAULT", 13, "reset EEPROM to default"},
    {"SETSUARTBAUD", 14, "temporary set secondary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200"},
    {"SETSUARTSTARTUPBAUD", 15, "permanently set secondary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200"},
    {"RAWADC", 16, ""},
    {"RDSENADC", 17, ""},
    {"CALDOSAT", 18, ""},
    {"CALDOCONC", 19, ""},
    {"SETSAL", 20, ""},
    {"SETTEMPCO", 21, ""},
    {"RAWTEMPADC", 22, ""},
    {"RAWTEMPADC_EX", 23, ""},
    {"RAWDOADC_EX", 24, ""},
    {"RAWTEMPDOADC_EX", 25, ""},
    {"CALDOSAT_EX", 26, ""},
    {"CALDOCONC_EX", 27, ""},
    {"SETSAL_EX", 28, ""},
    {"SETTEMPCO_EX", 29, ""},
    {"RDDOCALREC", 30, ""},
    {"RDSENADC_EX", 31, ""},
    {"RDRAWRAIN", 32, ""},
    {"CLRRAWRAIN", 33, ""},
    {"RDNCLRRAWRAIN", 34, ""},
    {"CALRAIN", 35, ""},
    {"WRRAINLOGINTV", 36, ""},
    {"RDRAINLOGINTV", 37, ""},
    {"UPLOADLOGRAIN", 38, ""},
    {"RDRAINCAL", 39, ""},
    {"ERASELOGMEM", 40, ""},
    {"DUMPFLSPG", 41, ""},
    {"QUERYFLSTYPE", 42, ""},
    {"WRSAMPINTV", 43, ""},
    {"RDSAMPINTV", 44, ""},
    {"RDSONDEDATA", 45, ""},
    {"GRABISCOSAMPLE", 46, ""},
    {"RDSOFTRTC", 48, ""},
    {"WRSOFTRTC", 49, ""},
    {"RDSOFTRTCTZ", 50, ""},
    {"WRSOFTRTCTZ", 51, ""},
    {"RDHARDRTC", 52, ""},
    {"WRHARDRTC", 53, ""},
    {"RESETHARDRTC", 54, ""},
    {"RDHARDRTCSTAT", 55, ""},
    {"DBGLEVEL", 56, ""},
    {"YSISONDEPROF", 57, ""},
    {"ISCOSAMPLERPROF", 58, ""},
    {"LOGICCOND", 59, ""},
    {"NEXTSAMPBOT", 60, ""},
    {"SW12VDC", 64, ""},
    {"PROGSW12VDC", 65, ""},
    {"RDSW12VDCPROG", 66, ""},
    {"CYCLESW12VDC", 67, ""},
    {"UNACKCYCLESW12VDC", 68, ""},
    {"CHANGECYCLESW12VDCTIMER", 69, ""},
    {"SETCOMMDEV", 70, ""},
    {"SW5VDC", 71, ""},
    {"SETCOMMPROTO", 72, ""},
    {"SETCOMMAUTOSHDN", 73, ""},
    {"PROGMODEM", 74, ""},
    {"GSETSWPWR", 75, ""},
    {"SETAUTOCLOSEPASSTHRUTIMER", 76, ""},
    {"SETRADIO", 77, ""},
    {"OPENANAPORT", 80, ""},
    {"SWISOPWR", 81, ""},
    {"SETUPANABOARDPROG", 82, ""},
    {"RAWGENADC_EX", 83, ""},
    {"SETADCHANEL", 84, ""},
    {"RDADCHANEL", 85, ""},
    {"RDMULTITADC", 86, ""},
    {"RDMULTIDOADC", 87, ""},
    {"RDMULTIGENADC", 88, ""},
    {"RDKALESTO", 89, ""},
    {"DETTHERMOSTR", 90, ""},
    {"RDTHERMOSTRID", 91, ""},
    {"WRTHERMOSTRID", 92, ""},
    {"RDTHERMOSTRCOEFF", 93, ""},
    {"WRTHERMOSTRCOEFF", 94, ""},
    {"RDTHERMOSTRTEMP", 95, ""},
    {"RDPARM", 96, ""},
    {"RDBATV", 97, ""},
    {"RDTEMPC", 98, ""},
    {"RDDOREC", 99, ""},
    {"RDDACCNT", 100, ""},
    {"WRDACCNT", 101, ""},
    {"RDDACVOLT", 102, ""},
    {"WRDACVOLT", 103, ""},
    {"SETANAMUX", 104, ""},
    {"DUMP_ADPROG", 112, "dump adprogrec optional [0]=rec"},
    {"RD_ADPROG", 113, "read AD program optional [0]=Idx"},
    {"WR_ADPROG", 114, ""},
    {"MOD_ADPROG", 115, ""},
    {"DIO_OP", 116, ""},
    {"DIAGDIO_OP", 117, ""},
    {"SET_ADPROG_FLAG", 118, "set AD flag [0]=0:prog AD,1:samp AD; [1]=1|0"},
    {"RDEEPG", 128, ""},
    {"ERASEAPPFLASH", 129, ""},
    {"FILLFLASHTEMPBUF", 130, ""},
    {"PROGFLASHPAGE", 131, ""},
    {"READFLASHPAGE", 132, ""},
    {"RUNPROG", 133, ""},
    {"WARMBOOT", 134, ""},
    {"GOTOADDR", 135, ""},
    {"ISVALIDBOOTLOADER", 136, ""},
    {"ERASEFLSPAGE", 137, ""},
    {"RDSIGNATURE", 138, ""},
    {"DBRDRAINVAR", 240, ""},
    {"TEST10MSTIMER", 241, ""},
    {nullptr, 0, ""},
}};

} // namespace

const CPelkCmdInfo* GetPelkCommandList()
{
    return kPelkCommands.data();
}

int GetPelkCommandCount()
{
    return static_cast<int>(kPelkCommands.size()) - 1;
}

const CPelkCmdInfo* FindPelkCommand(int nCode)
{
    for (const CPelkCmdInfo* pRow = GetPelkCommandList(); pRow->mnemonic != nullptr; ++pRow) {
        if (pRow->nCode == nCode)
            return pRow;
    }
    return nullptr;
}
