#pragma once
// The code tables of the device library: the numbers an entry stores and
// the keywords the library file writes for them, in the order the file
// grammar lists them. The reader looks keywords up here; the rest of the
// program tests entries against the numbers.

#include <string_view>

// Device category.
enum DevCategory : int { CAT_PRIMARY = 1, CAT_SECONDARY = 2, CAT_BIFUNCTION = 3 };

// Device type.
enum DevType : int {
    DEVTYPE_NONE = 0,
    DEVTYPE_4_20MA = 1,
    DEVTYPE_0_20MA = 2,
    DEVTYPE_GENMA = 3,
    DEVTYPE_GENMV = 4,
    DEVTYPE_SDI12 = 5,
    DEVTYPE_MODBUS = 6,
    DEVTYPE_RAIN = 7,
    DEVTYPE_THERMISTER = 8,
    DEVTYPE_SINGLEPARAMETER = 9,
    DEVTYPE_MULTIPARAMETER = 10,
    DEVTYPE_DATALOGGER = 11,
    DEVTYPE_GSI = 12,
    DEVTYPE_NMEA183 = 13,
    DEVTYPE_CALCPARAMETER = 14,
    DEVTYPE_PULSECOUNT = 15,
    DEVTYPE_GENTHERMISTER = 16,
    DEVTYPE_MODBUSASCII = 18,
    DEVTYPE_MODBUSWAVE = 19,
    DEVTYPE_420MAWAVE = 20,
};

// Connection type of a connection; a parameter's own connection uses 7 to 9.
enum DevConnType : int {
    DEVCONN_RS232 = 1,
    DEVCONN_SDI12 = 2,
    DEVCONN_RS485 = 3,
    DEVCONN_RAINCOUNTER = 4,
    DEVCONN_FASTCOUNTER = 5,
    DEVCONN_DIGITALIO = 6,
    DEVCONN_SE = 7,
    DEVCONN_DE = 8,
    DEVCONN_ANALOG = 9,
    DEVCONN_THERMISTER = 10,
    DEVCONN_VBAT = 11,
    DEVCONN_Q630 = 12,
    DEVCONN_CALCPARAMETER = 13,
    DEVCONN_1WIRE = 14,
    DEVCONN_CALCQUORIXPARAMETER = 15,
    DEVCONN_SLAVEPELK = 16,
};

// Switched-power channel.
enum DevPwrChannel : int {
    PWR_NONE = 0,
    PWR_SW12A = 1,
    PWR_SW12B = 2,
    PWR_SW12C = 3,
    PWR_SW12D = 4,
    PWR_SW12ACONT = 15,
    PWR_SW12BCONT = 16,
    PWR_SW12CCONT = 17,
};

// Argument type.
enum DevArgType : int {
    ARG_NUMERIC = 1,
    ARG_STRING = 2,
    ARG_BOOL = 3,
    ARG_RADIO = 4,
    ARG_LIST = 5,
    ARG_COMBO = 6,
    ARG_FILE = 7,
    ARG_FOLDER = 8,
};

struct DevLibKeyword {
    std::string_view keyword;
    int code;
};

// Keyword tables, as the file writes them (compared after lowering where
// the grammar says so; the argument types compare exactly).
inline constexpr DevLibKeyword kCategoryKeywords[] = {
    {"primary", CAT_PRIMARY}, {"secondary", CAT_SECONDARY}, {"bifunction", CAT_BIFUNCTION}};

inline constexpr DevLibKeyword kDevTypeKeywords[] = {
    {"4-20ma", DEVTYPE_4_20MA},
    {"0-20ma", DEVTYPE_0_20MA},
    {"genma", DEVTYPE_GENMA},
    {"genmv", DEVTYPE_GENMV},
    {"sdi-12", DEVTYPE_SDI12},
    {"modbus", DEVTYPE_MODBUS},
    {"rain", DEVTYPE_RAIN},
    {"thermister", DEVTYPE_THERMISTER},
    {"singleparameter", DEVTYPE_SINGLEPARAMETER},
    {"multiparameter", DEVTYPE_MULTIPARAMETER},
    {"datalogger", DEVTYPE_DATALOGGER},
    {"gsi", DEVTYPE_GSI},
    {"nmea183", DEVTYPE_NMEA183},
    {"calcparameter", DEVTYPE_CALCPARAMETER},
    {"pulsecount", DEVTYPE_PULSECOUNT},
    {"genthermister", DEVTYPE_GENTHERMISTER},
    {"modbusascii", DEVTYPE_MODBUSASCII},
    {"modbuswave", DEVTYPE_MODBUSWAVE},
    {"420mawave", DEVTYPE_420MAWAVE},
};

inline constexpr DevLibKeyword kSubTypeKeywords[] = {
    {"1", 1}, {"nonlinearmv", 1}, {"logpc", 2}, {"windrec", 3}};

inline constexpr DevLibKeyword kClassKeywords[] = {{"wq", 1}, {"air", 2}};

inline constexpr DevLibKeyword kDevConnKeywords[] = {
    {"rs232", DEVCONN_RS232},
    {"sdi12", DEVCONN_SDI12},
    {"rs485", DEVCONN_RS485},
    {"raincounter", DEVCONN_RAINCOUNTER},
    {"fastcounter", DEVCONN_FASTCOUNTER},
    {"digitalio", DEVCONN_DIGITALIO},
    {"se", DEVCONN_SE},
    {"de", DEVCONN_DE},
    {"analog", DEVCONN_ANALOG},
    {"thermister", DEVCONN_THERMISTER},
    {"vbat", DEVCONN_VBAT},
    {"q630", DEVCONN_Q630},
    {"calcparameter", DEVCONN_CALCPARAMETER},
    {"calcpelkparameter", DEVCONN_CALCPARAMETER},
    {"1wire", DEVCONN_1WIRE},
    {"calcquorixparameter", DEVCONN_CALCQUORIXPARAMETER},
    {"slavepelk", DEVCONN_SLAVEPELK},
};

inline constexpr DevLibKeyword kParmConnKeywords[] = {{"se", DEVCONN_SE}, {"de", DEVCONN_DE}, {"analog", DEVCONN_ANALOG}};

inline constexpr DevLibKeyword kPwrChannelKeywords[] = {
    {"none", PWR_NONE},           {"sw12a", PWR_SW12A},         {"sw12b", PWR_SW12B},
    {"sw12c", PWR_SW12C},         {"sw12d", PWR_SW12D},         {"sw12acont", PWR_SW12ACONT},
    {"sw12bcont", PWR_SW12BCONT}, {"sw12ccont", PWR_SW12CCONT},
};

inline constexpr DevLibKeyword kArgTypeKeywords[] = {
    {"numeric", ARG_NUMERIC}, {"string", ARG_STRING}, {"bool", ARG_BOOL},  {"radio", ARG_RADIO},
    {"list", ARG_LIST},       {"combo", ARG_COMBO},   {"file", ARG_FILE},  {"folder", ARG_FOLDER},
};

inline constexpr DevLibKeyword kLogValueKeywords[] = {
    {"normal", 0}, {"average", 1}, {"minimum", 2}, {"maximum", 3}};

inline constexpr DevLibKeyword kYesNoKeywords[] = {{"yes", 1}, {"no", 0}};

inline constexpr DevLibKeyword kBaudKeywords[] = {
    {"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},    {"19200", 19200},
    {"28800", 28800}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200},
};

inline constexpr DevLibKeyword kParityKeywords[] = {{"n", 'N'}, {"e", 'E'}, {"o", 'O'}};
inline constexpr DevLibKeyword kDataBitKeywords[] = {{"8", 8}, {"7", 7}};
inline constexpr DevLibKeyword kStopBitKeywords[] = {{"1", 1}, {"2", 2}};
inline constexpr DevLibKeyword kHandshakeKeywords[] = {{"none", 0}, {"xonxoff", 1}, {"rtscts", 2}, {"both", 3}};
inline constexpr DevLibKeyword kAdvOnlyKeywords[] = {{"1", 1}, {"0", 0}};

// The code of a keyword in a table; false when the table does not hold it.
template <std::size_t N>
constexpr bool LookupDevLibKeyword(const DevLibKeyword (&table)[N], std::string_view keyword, int& nCode)
{
    for (const DevLibKeyword& entry : table) {
        if (entry.keyword == keyword) {
            nCode = entry.code;
            return true;
        }
    }
    return false;
}
