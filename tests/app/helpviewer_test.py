#!/usr/bin/env python3
# A stand-in help viewer for the client tests. It keeps the viewer's
# contract (-server, the port on the first output line, one page name per
# line over a loopback connection) and records what it saw in the file
# HELPVIEWER_RECORD. HELPVIEWER_MODE picks a behaviour:
#   serve          the contract
#   junk           a line that is no port first, then the port with CR LF
#   closeafterone  closes the connection after the first page
#   exit           ends at once, before printing anything
#   silent         prints nothing and waits
import os
import socket
import sys
import time

mode = os.environ.get("HELPVIEWER_MODE", "serve")
record = os.environ.get("HELPVIEWER_RECORD")


def note(text):
    if record:
        with open(record, "a", encoding="utf-8") as f:
            f.write(text + "\n")


if sys.argv[1:] != ["-server"]:
    note("bad arguments %r" % sys.argv[1:])
    sys.exit(2)
note("started %d" % os.getpid())
if mode == "exit":
    sys.exit(0)
if mode == "silent":
    time.sleep(120)
    sys.exit(0)

server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(1)
port = server.getsockname()[1]
if mode == "junk":
    sys.stdout.write("starting up\n%d\r\n" % port)
else:
    sys.stdout.write(" %d\n" % port)
sys.stdout.flush()

connection, _ = server.accept()
for line in connection.makefile("r", encoding="utf-8"):
    note("page " + line.rstrip("\n"))
    if mode == "closeafterone":
        break
connection.close()
note("closed")
