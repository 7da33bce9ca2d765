/* A Modbus RTU master on a serial device, built on libmodbus, for tests of
 * the program's own slaves: a Modbus implementation written by somebody else.
 *
 *   modbus_master DEVICE BAUD SLAVE [--pace MS] [--timeout MS] OP...
 *
 * Waits --pace milliseconds (default 80) before each request, so that every
 * request starts after a silent line longer than a slave's frame gap, and
 * waits --timeout milliseconds (default 1000) for each answer. Prints one
 * line per operation:
 *
 *   read:START:COUNT   holding registers: "OK v1 v2 ..." (decimal, unsigned)
 *   input:START:COUNT  input registers (function 04), printed as read:
 *   float:START        two registers as a float, most significant word first
 *                      (modbus_get_float_abcd): "FLOAT %.7g"
 *   long:START         two registers as a 32-bit number, most significant
 *                      word first: "LONG %u"
 *   write:ADDR:VALUE   function 06 (write one register): "OK"
 *   slave:N            later requests go to slave N (0: broadcast); no line
 *
 * A request that fails prints "EXC <code>" for a Modbus exception,
 * "NOREPLY" when no answer came in time, or "ERR <text>". */

#include <modbus.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void pause_ms(long ms)
{
    struct timespec pause;
    pause.tv_sec = ms / 1000;
    pause.tv_nsec = (ms % 1000) * 1000000L;
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

static void print_failure(void)
{
    if (errno > MODBUS_ENOBASE && errno < MODBUS_ENOBASE + 256)
        printf("EXC %d\n", errno - MODBUS_ENOBASE);
    else if (errno == ETIMEDOUT)
        printf("NOREPLY\n");
    else
        printf("ERR %s\n", modbus_strerror(errno));
}

static int run_op(modbus_t* ctx, const char* op)
{
    uint16_t regs[128];
    int start = 0;
    int count = 0;
    const int input = sscanf(op, "input:%i:%i", &start, &count) == 2;
    if (input || sscanf(op, "read:%d:%d", &start, &count) == 2) {
        if (count < 0 || count > 128) {
            printf("ERR count\n");
            return 0;
        }
        const int got = input ? modbus_read_input_registers(ctx, start, count, regs)
                              : modbus_read_registers(ctx, start, count, regs);
        if (got != count) {
            print_failure();
            return 0;
        }
        printf("OK");
        for (int i = 0; i < count; ++i)
            printf(" %u", (unsigned)regs[i]);
        printf("\n");
        return 0;
    }
    if (sscanf(op, "float:%d", &start) == 1) {
        if (modbus_read_registers(ctx, start, 2, regs) != 2) {
            print_failure();
            return 0;
        }
        printf("FLOAT %.7g\n", modbus_get_float_abcd(regs));
        return 0;
    }
    if (sscanf(op, "long:%d", &start) == 1) {
        if (modbus_read_registers(ctx, start, 2, regs) != 2) {
            print_failure();
            return 0;
        }
        printf("LONG %u\n", ((unsigned)regs[0] << 16) | regs[1]);
        return 0;
    }
    if (sscanf(op, "write:%d:%d", &start, &count) == 2) {
        if (modbus_write_register(ctx, start, (uint16_t)count) != 1)
            print_failure();
        else
            printf("OK\n");
        return 0;
    }
    if (sscanf(op, "slave:%d", &start) == 1) {
        modbus_set_slave(ctx, start);
        return 1;
    }
    printf("ERR unknown operation %s\n", op);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s DEVICE BAUD SLAVE [--pace MS] [--timeout MS] OP...\n", argv[0]);
        return 2;
    }
    long pace = 80;
    long timeout = 1000;
    int first_op = 4;
    while (first_op + 1 < argc && strncmp(argv[first_op], "--", 2) == 0) {
        if (strcmp(argv[first_op], "--pace") == 0)
            pace = atol(argv[first_op + 1]);
        else if (strcmp(argv[first_op], "--timeout") == 0)
            timeout = atol(argv[first_op + 1]);
        first_op += 2;
    }
    modbus_t* ctx = modbus_new_rtu(argv[1], atoi(argv[2]), 'N', 8, 1);
    if (ctx == NULL || modbus_set_slave(ctx, atoi(argv[3])) != 0 || modbus_connect(ctx) != 0) {
        fprintf(stderr, "cannot open %s: %s\n", argv[1], modbus_strerror(errno));
        return 1;
    }
    modbus_set_response_timeout(ctx, (uint32_t)(timeout / 1000), (uint32_t)((timeout % 1000) * 1000));
    for (int i = first_op; i < argc; ++i) {
        if (strncmp(argv[i], "slave:", 6) != 0)
            pause_ms(pace);
        run_op(ctx, argv[i]);
        fflush(stdout);
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
