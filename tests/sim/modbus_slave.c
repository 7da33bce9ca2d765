/* A Modbus RTU slave on a serial device, built on libmodbus, for tests that
 * need a Modbus implementation written by somebody else.
 *
 *   modbus_slave DEVICE SLAVE BAUD [--refuse-input] [--start ADDR] [REG...]
 *
 * Serves the given values as input registers and as holding registers from
 * register ADDR on (0 by default). With --refuse-input every input-register read is answered with the
 * illegal-function exception. Prints "READY" once it listens and
 * "REQ <function> <length>" for every request it received whole. */

#include <modbus.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s DEVICE SLAVE BAUD [--refuse-input] [REG...]\n", argv[0]);
        return 2;
    }
    int refuseInput = 0;
    int first = 4;
    if (argc > 4 && strcmp(argv[4], "--refuse-input") == 0) {
        refuseInput = 1;
        first = 5;
    }
    int start = 0;
    if (argc > first + 1 && strcmp(argv[first], "--start") == 0) {
        start = (int)strtol(argv[first + 1], NULL, 0);
        first += 2;
    }
    const int count = argc - first;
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
    modbus_mapping_t* map = modbus_mapping_new_start_address(0, 0, 0, 0, start, count, start, count);
    if (map == NULL)
        return 1;
    for (int i = 0; i < count; ++i) {
        const unsigned value = (unsigned)strtoul(argv[first + i], NULL, 0);
        map->tab_input_registers[i] = (uint16_t)value;
        map->tab_registers[i] = (uint16_t)value;
    }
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
        if (refuseInput && request[1] == MODBUS_FC_READ_INPUT_REGISTERS)
            modbus_reply_exception(ctx, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
        else
            modbus_reply(ctx, request, length, map);
    }
    modbus_mapping_free(map);
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
