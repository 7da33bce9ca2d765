/* A Modbus RTU slave on a serial device, built on libmodbus, for tests that
 * need a Modbus implementation written by somebody else.
 *
 *   modbus_slave DEVICE SLAVE BAUD [--refuse-input] [--blocks FILE] [REG...] [--start ADDR REG...]...
 *
 * Serves the given values as input registers and as holding registers; the
 * values before the first --start sit from register 0 on, those after each
 * --start ADDR from ADDR on, so that a device with registers in several
 * places can be served. A register no value was given for is answered with
 * the illegal-data-address exception. A write to holding registers shows in
 * the input registers too, as on the devices whose settings are read back
 * with the input-register function. With --refuse-input every input-register
 * read is answered with the illegal-function exception. Prints "READY" once
 * it listens, "REQ <function> <length>" for every request it received whole
 * and, after a write it took, "REGS <first>" with the written registers in
 * hexadecimal.
 *
 * With --blocks FILE it is also a Hoistrel winch with the logged blocks the
 * file lists, one a line (blank lines and lines from "#" on are skipped):
 *
 *   [*]COUNT LENGTH HEXDATA
 *
 * the block's record count and byte length as its header gives them, and
 * its data as the winch sends it (32-bit words, most significant byte
 * first; the data is cut or padded with zeros to what a read asks for). The
 * first record's time is the data's first word. A write of 0x1420-0x1425
 * sets the upload time (year modulo 100, month, day, hour, minute, second,
 * read as UTC, the years 69-99 as 1969-1999); a read of 0x4000 (2 registers) gives the header of the
 * first block whose first record's time is after the upload time, or of
 * the first block marked "*" not served yet (a winch that repeats or
 * misorders blocks: such a block is served once, whatever the time); a read
 * of 0x4002 gives that block's data. With no such block the header read is
 * answered with exception 137. The file is read again when it has grown, so
 * a test can log more blocks between uploads. Prints "UPLOAD <time>",
 * "HEADER <index> <count> <length>", "BLOCK <index> <first time>" and
 * "NOMORE" (blocks counted from 0 in file order). */

#include <modbus.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#define REGISTER_SPACE 65536

static unsigned char defined[REGISTER_SPACE];

/* ---- the winch's blocks */

#define UPLOAD_TIME_REG 0x1420
#define UPLOAD_TIME_REGS 6
#define BLOCK_HEADER_REG 0x4000
#define BLOCK_DATA_REG 0x4002
#define NO_MORE_DATA 137
#define MAX_BLOCKS 512
#define MAX_BLOCK_DATA 512

struct Block {
    int count;
    int length;
    int anyTime;
    int served;
    int size;
    unsigned char data[MAX_BLOCK_DATA];
};

static const char* blocksPath;
static long blocksFileSize = -1;
static struct Block blocks[MAX_BLOCKS];
static int blockCount;
static int haveUploadTime;
static long long uploadTime;
static int current = -1;

static int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static void ParseBlock(char* line, struct Block* block)
{
    char* text = line;
    while (*text == ' ' || *text == '\t')
        ++text;
    block->anyTime = *text == '*';
    if (block->anyTime)
        ++text;
    char* end = NULL;
    block->count = (int)strtol(text, &end, 0);
    block->length = (int)strtol(end, &end, 0);
    block->size = 0;
    for (const char* p = end; *p != '\0' && block->size < MAX_BLOCK_DATA;) {
        const int high = HexValue(p[0]);
        const int low = high >= 0 ? HexValue(p[1]) : -1;
        if (high < 0 || low < 0) {
            ++p;
            continue;
        }
        block->data[block->size++] = (unsigned char)(high << 4 | low);
        p += 2;
    }
}

/* Reads the file again when it has grown; blocks already there keep their
 * served marks. */
static void LoadBlocks(void)
{
    struct stat info;
    if (blocksPath == NULL || stat(blocksPath, &info) != 0 || info.st_size == blocksFileSize)
        return;
    FILE* file = fopen(blocksPath, "r");
    if (file == NULL)
        return;
    blocksFileSize = info.st_size;
    char line[4 * MAX_BLOCK_DATA];
    int index = 0;
    while (index < MAX_BLOCKS && fgets(line, sizeof line, file) != NULL) {
        char* comment = strchr(line, '#');
        if (comment != NULL)
            *comment = '\0';
        if (strspn(line, " \t\r\n") == strlen(line))
            continue;
        const int served = index < blockCount ? blocks[index].served : 0;
        ParseBlock(line, &blocks[index]);
        blocks[index].served = served;
        ++index;
    }
    blockCount = index;
    fclose(file);
}

static long long FirstTime(const struct Block* block)
{
    if (block->size < 4)
        return 0;
    const unsigned long word = (unsigned long)block->data[0] << 24 | (unsigned long)block->data[1] << 16 |
                               (unsigned long)block->data[2] << 8 | block->data[3];
    return (long long)(int)(unsigned int)word;
}

static int NextBlock(void)
{
    for (int i = 0; i < blockCount; ++i) {
        if (blocks[i].anyTime) {
            if (!blocks[i].served)
                return i;
        } else if (!haveUploadTime || FirstTime(&blocks[i]) > uploadTime) {
            return i;
        }
    }
    return -1;
}

static void TakeUploadTime(const modbus_mapping_t* map)
{
    const uint16_t* r = map->tab_registers + UPLOAD_TIME_REG;
    struct tm fields;
    memset(&fields, 0, sizeof fields);
    /* Two-digit years as POSIX reads them: 69-99 are 1969-1999, so that an
     * upload from the very start of the clock asks for everything. */
    fields.tm_year = r[0] >= 69 ? r[0] : 100 + r[0];
    fields.tm_mon = r[1] - 1;
    fields.tm_mday = r[2];
    fields.tm_hour = r[3];
    fields.tm_min = r[4];
    fields.tm_sec = r[5];
    uploadTime = (long long)timegm(&fields);
    haveUploadTime = 1;
    printf("UPLOAD %lld\n", uploadTime);
    fflush(stdout);
}

static void ReplyNoMoreData(modbus_t* ctx, const uint8_t* request)
{
    const uint8_t raw[3] = {request[0], (uint8_t)(request[1] | 0x80), NO_MORE_DATA};
    modbus_send_raw_request(ctx, raw, sizeof raw);
    printf("NOMORE\n");
    fflush(stdout);
}

/* Answers a read of the winch's block registers; 0 for any other request. */
static int ServeBlockRead(modbus_t* ctx, const uint8_t* request, int length, modbus_mapping_t* map, int first,
                          int count)
{
    if (blocksPath == NULL || request[1] != MODBUS_FC_READ_INPUT_REGISTERS)
        return 0;
    if (first == BLOCK_HEADER_REG && count == 2) {
        LoadBlocks();
        current = NextBlock();
        if (current < 0) {
            ReplyNoMoreData(ctx, request);
            return 1;
        }
        map->tab_input_registers[BLOCK_HEADER_REG] = (uint16_t)blocks[current].count;
        map->tab_input_registers[BLOCK_HEADER_REG + 1] = (uint16_t)blocks[current].length;
        modbus_reply(ctx, request, length, map);
        printf("HEADER %d %d %d\n", current, blocks[current].count, blocks[current].length);
        fflush(stdout);
        return 1;
    }
    if (first != BLOCK_DATA_REG)
        return 0;
    if (current < 0) {
        ReplyNoMoreData(ctx, request);
        return 1;
    }
    struct Block* block = &blocks[current];
    for (int i = 0; i < count && BLOCK_DATA_REG + i < REGISTER_SPACE; ++i) {
        const int at = 2 * i;
        const int high = at < block->size ? block->data[at] : 0;
        const int low = at + 1 < block->size ? block->data[at + 1] : 0;
        map->tab_input_registers[BLOCK_DATA_REG + i] = (uint16_t)(high << 8 | low);
    }
    modbus_reply(ctx, request, length, map);
    printf("BLOCK %d %lld\n", current, FirstTime(block));
    fflush(stdout);
    if (block->anyTime)
        block->served = 1;
    current = -1;
    return 1;
}

/* First register and count of a register request, or 0 for other functions. */
static int RegisterRange(const uint8_t* request, int* first, int* count)
{
    switch (request[1]) {
    case MODBUS_FC_READ_HOLDING_REGISTERS:
    case MODBUS_FC_READ_INPUT_REGISTERS:
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
        *first = (request[2] << 8) | request[3];
        *count = (request[4] << 8) | request[5];
        return 1;
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
        *first = (request[2] << 8) | request[3];
        *count = 1;
        return 1;
    default:
        return 0;
    }
}

static int AllDefined(int first, int count)
{
    if (count < 1 || first + count > REGISTER_SPACE)
        return 0;
    for (int i = first; i < first + count; ++i) {
        if (!defined[i])
            return 0;
    }
    return 1;
}

static int IsWrite(const uint8_t* request)
{
    return request[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS || request[1] == MODBUS_FC_WRITE_SINGLE_REGISTER;
}

static void PrintRegisters(const modbus_mapping_t* map, int first, int count)
{
    printf("REGS %d", first);
    for (int i = first; i < first + count; ++i)
        printf(" %04X", map->tab_registers[i]);
    printf("\n");
    fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s DEVICE SLAVE BAUD [--refuse-input] [--blocks FILE] [REG...] [--start ADDR REG...]...\n", argv[0]);
        return 2;
    }
    modbus_mapping_t* map = modbus_mapping_new(0, 0, REGISTER_SPACE, REGISTER_SPACE);
    if (map == NULL)
        return 1;
    int refuseInput = 0;
    int next = 0;
    for (int i = 4; i < argc; ++i) {
        if (strcmp(argv[i], "--refuse-input") == 0) {
            refuseInput = 1;
        } else if (strcmp(argv[i], "--blocks") == 0 && i + 1 < argc) {
            blocksPath = argv[++i];
            for (int r = UPLOAD_TIME_REG; r < UPLOAD_TIME_REG + UPLOAD_TIME_REGS; ++r)
                defined[r] = 1;
        } else if (strcmp(argv[i], "--start") == 0 && i + 1 < argc) {
            next = (int)strtol(argv[++i], NULL, 0);
        } else if (next < REGISTER_SPACE) {
            const uint16_t value = (uint16_t)strtoul(argv[i], NULL, 0);
            map->tab_input_registers[next] = value;
            map->tab_registers[next] = value;
            defined[next++] = 1;
        }
    }
    modbus_t* ctx = modbus_new_rtu(argv[1], atoi(argv[3]), 'N', 8, 1);
    if (ctx == NULL || modbus_set_slave(ctx, atoi(argv[2])) != 0 || modbus_connect(ctx) != 0) {
        fprintf(stderr, "modbus: %s\n", modbus_strerror(errno));
        return 1;
    }
    /* A pause between bytes ends a frame, as the silence does on an RTU
     * line: a lone wake-up byte is dropped instead of swallowing the next
     * request. */
    modbus_set_byte_timeout(ctx, 0, 100000);
    /* libmodbus waits this long and flushes the line after a request for
     * another slave; kept short so that it does not swallow the next one. */
    modbus_set_response_timeout(ctx, 0, 50000);
    printf("READY\n");
    fflush(stdout);

    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        const int length = modbus_receive(ctx, request);
        if (length == 0)
            continue; /* for another slave */
        if (length < 0) {
            if (errno == EMBBADCRC || errno == ETIMEDOUT || errno == EMBBADDATA)
                continue;
            break;
        }
        printf("REQ %d %d\n", request[1], length);
        fflush(stdout);
        int first = 0;
        int count = 0;
        const int isRegisterRequest = RegisterRange(request, &first, &count);
        if (isRegisterRequest && ServeBlockRead(ctx, request, length, map, first, count)) {
            continue;
        } else if (refuseInput && request[1] == MODBUS_FC_READ_INPUT_REGISTERS) {
            modbus_reply_exception(ctx, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
        } else if (isRegisterRequest && !AllDefined(first, count)) {
            modbus_reply_exception(ctx, request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        } else {
            modbus_reply(ctx, request, length, map);
            if (isRegisterRequest && IsWrite(request)) {
                memcpy(map->tab_input_registers + first, map->tab_registers + first, (size_t)count * sizeof(uint16_t));
                PrintRegisters(map, first, count);
                if (blocksPath != NULL && first == UPLOAD_TIME_REG && count == UPLOAD_TIME_REGS)
                    TakeUploadTime(map);
            }
        }
    }
    modbus_mapping_free(map);
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
