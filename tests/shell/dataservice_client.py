#!/usr/bin/env python3
"""A client of the program's data service on a D-Bus bus, through
python3-dbus (a library that shares nothing with the program's Qt D-Bus).

    dataservice_client.py watch ADDRESS TOPIC ITEM
        links to the item (AdviseStart), prints "linked", then waits for one
        Advise signal and prints "advise TOPIC|ITEM|VALUE"; exit 1 when none
        comes within the deadline.
    dataservice_client.py poke-pair ADDRESS TOPIC ITEM VALUE
        two clients link to the item; the first pokes VALUE; prints what
        each received as "first: ..." and "second: ..." lines once the
        second has its signal (or the deadline passed).
    dataservice_client.py big-poke ADDRESS TOPIC ITEM BYTES
        pokes a value of BYTES bytes; prints the D-Bus error name, or "ok".
    dataservice_client.py request ADDRESS TOPIC ITEM
        prints the item's value, or the D-Bus error name.
    dataservice_client.py huge ADDRESS METHOD TOPIC BYTES
        calls Request (an item of BYTES bytes) or Execute (a command of
        BYTES bytes) on TOPIC; prints the D-Bus error name, or "ok".
    dataservice_client.py flood ADDRESS CLIENTS REQUESTS TOPIC ITEM
        CLIENTS connections send REQUESTS requests each, all at once
        without waiting; prints "answered N errors M" once every call has
        its answer, or at the deadline.
"""

import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

SERVICE = "org.quorix.Quorix"
PATH = "/DataService"
INTERFACE = "org.quorix.Quorix.DataService"
DEADLINE_MS = 60000


def connect(address):
    loop = dbus.mainloop.glib.DBusGMainLoop()
    bus = dbus.bus.BusConnection(address, mainloop=loop)
    return bus, dbus.Interface(bus.get_object(SERVICE, PATH), INTERFACE)


def listen(bus, received):
    bus.add_signal_receiver(
        lambda topic, item, value: received.append("%s|%s|%s" % (topic, item, value)),
        signal_name="Advise", dbus_interface=INTERFACE, path=PATH)


def run_until(condition):
    loop = GLib.MainLoop()
    timer = GLib.timeout_add(DEADLINE_MS, loop.quit)

    def check():
        if condition():
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, check)
    loop.run()
    # A deadline that passed has removed its timer already.
    if condition():
        GLib.source_remove(timer)


def drain():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def watch(address, topic, item):
    bus, service = connect(address)
    received = []
    listen(bus, received)
    service.AdviseStart(topic, item)
    print("linked", flush=True)
    run_until(lambda: received)
    if not received:
        print("no advise within the deadline", flush=True)
        return 1
    print("advise " + received[0], flush=True)
    return 0


def poke_pair(address, topic, item, value):
    first_bus, first = connect(address)
    second_bus, second = connect(address)
    first_got, second_got = [], []
    listen(first_bus, first_got)
    listen(second_bus, second_got)
    first.AdviseStart(topic, item)
    second.AdviseStart(topic, item)
    first.Poke(topic, item, value)
    run_until(lambda: second_got)
    # The service sends its signals before it answers the poke: a signal
    # for the first client would be queued by now.
    first.Request(topic, item)
    drain()
    print("first: " + ";".join(first_got))
    print("second: " + ";".join(second_got))
    return 0


def big_poke(address, topic, item, size):
    _, service = connect(address)
    try:
        service.Poke(topic, item, "7" * int(size))
    except dbus.exceptions.DBusException as error:
        print(error.get_dbus_name())
        return 0
    print("ok")
    return 0


def request(address, topic, item):
    _, service = connect(address)
    try:
        print(service.Request(topic, item))
    except dbus.exceptions.DBusException as error:
        print(error.get_dbus_name())
    return 0


def huge(address, method, topic, size):
    _, service = connect(address)
    text = "x" * int(size)
    try:
        if method == "Execute":
            service.Execute(topic, text, timeout=DEADLINE_MS / 1000)
        else:
            service.Request(topic, text, timeout=DEADLINE_MS / 1000)
    except dbus.exceptions.DBusException as error:
        print(error.get_dbus_name())
        return 0
    print("ok")
    return 0


def flood(address, clients, requests, topic, item):
    services = [connect(address)[1] for _ in range(int(clients))]
    expected = int(clients) * int(requests)
    answers = {"answered": 0, "errors": 0}

    def answered(_value):
        answers["answered"] += 1

    def failed(_error):
        answers["errors"] += 1

    for _ in range(int(requests)):
        for service in services:
            service.Request(topic, item, reply_handler=answered, error_handler=failed,
                            timeout=DEADLINE_MS / 1000)
    run_until(lambda: answers["answered"] + answers["errors"] >= expected)
    print("answered %d errors %d" % (answers["answered"], answers["errors"]))
    return 0


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "watch":
        return watch(*args)
    if command == "poke-pair":
        return poke_pair(*args)
    if command == "big-poke":
        return big_poke(*args)
    if command == "request":
        return request(*args)
    if command == "huge":
        return huge(*args)
    if command == "flood":
        return flood(*args)
    sys.exit("dataservice_client.py: unknown command " + command)


if __name__ == "__main__":
    sys.exit(main())
