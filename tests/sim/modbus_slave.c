/* A Modbus RTU slave on a serial device, built on libmodbus, for tests that
 * need a Modbus implementation written by somebody else.
 *
 *   modbus_slave DEVICE SLAVE BAUD [--refuse-input] [REG...] [--start ADDR REG...]...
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
 * hexadecimal. */

#include <modbus.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define REGISTER_SPACE 65536

static unsigned char defined[REGISTER_SPACE];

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
        fprintf(stderr, "usage: %s DEVICE SLAVE BAUD [--refuse-input] [REG...] [--start ADDR REG...]...\n", argv[0]);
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
        if (refuseInput && request[1] == MODBUS_FC_READ_INPUT_REGISTERS) {
            modbus_reply_exception(ctx, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
        } else if (isRegisterRequest && !AllDefined(first, count)) {
            modbus_reply_exception(ctx, request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        } else {
            modbus_reply(ctx, request, length, map);
            if (isRegisterRequest && IsWrite(request)) {
                memcpy(map->tab_input_registers + first, map->tab_registers + first, (size_t)count * sizeof(uint16_t));
                PrintRegisters(map, first, count);
            }
        }
    }
    modbus_mapping_free(map);
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
