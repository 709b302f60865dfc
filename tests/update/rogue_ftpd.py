#!/usr/bin/env python3
"""A misbehaving FTP server on 127.0.0.1 for the update tests.

    rogue_ftpd.py MODE ROOT [FILE]

Prints its port, then every command it receives as "CMD <line>". MODE:
  flood    an endless multi-line greeting, as fast as the client reads
  trickle  a greeting of one byte every 200 ms that never ends
  no-tls   refuses AUTH TLS / AUTH SSL, otherwise a plain server
  drop     a plain server that closes both connections half-way through FILE
Otherwise it serves the files under ROOT read-only, to any user.
"""
import os
import socket
import sys
import threading
import time

mode, root = sys.argv[1], os.path.realpath(sys.argv[2])
drop_file = sys.argv[3] if len(sys.argv) > 3 else None


def say(line):
    print(line, flush=True)


def send(conn, text):
    conn.sendall(text.encode() + b"\r\n")


def flood(conn):
    send(conn, "220-Welcome")
    line = b"220-" + b"x" * 200 + b"\r\n"
    while True:
        conn.sendall(line * 50)


def trickle(conn):
    while True:
        for ch in b"220-Hos geldiniz ":
            conn.sendall(bytes([ch]))
            time.sleep(0.2)


def serve(conn):
    reader = conn.makefile("rb")
    send(conn, "220 Rogue FTP")
    cwd = "/"
    passive = None
    while True:
        raw = reader.readline(4096)
        if not raw:
            return
        line = raw.decode(errors="replace").rstrip("\r\n")
        say("CMD " + line)
        verb, _, arg = line.partition(" ")
        verb = verb.upper()
        if verb == "AUTH":
            send(conn, "502 Not implemented")
        elif verb == "USER":
            send(conn, "331 Password please")
        elif verb == "PASS":
            send(conn, "230 Logged in")
        elif verb == "PWD":
            send(conn, '257 "%s"' % cwd)
        elif verb == "CWD":
            target = os.path.normpath(os.path.join(cwd, arg))
            if os.path.isdir(root + target):
                cwd = target
                send(conn, "250 OK")
            else:
                send(conn, "550 No such folder")
        elif verb in ("TYPE", "MODE", "STRU"):
            send(conn, "200 OK")
        elif verb in ("EPSV", "PASV"):
            if passive:
                passive.close()
            passive = socket.socket()
            passive.bind(("127.0.0.1", 0))
            passive.listen(1)
            port = passive.getsockname()[1]
            if verb == "EPSV":
                send(conn, "229 Entering Extended Passive Mode (|||%d|)" % port)
            else:
                send(conn, "227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port // 256, port % 256))
        elif verb in ("SIZE", "RETR"):
            path = root + os.path.normpath(os.path.join(cwd, arg))
            if not os.path.isfile(path):
                send(conn, "550 No such file")
                continue
            if verb == "SIZE":
                send(conn, "213 %d" % os.path.getsize(path))
                continue
            data = open(path, "rb").read()
            send(conn, "150 Opening BINARY mode data connection")
            dconn, _ = passive.accept()
            if drop_file and arg == drop_file:
                dconn.sendall(data[: len(data) // 2])
                dconn.close()
                conn.close()
                say("DROPPED")
                return
            dconn.sendall(data)
            dconn.close()
            send(conn, "226 Transfer complete")
        elif verb == "QUIT":
            send(conn, "221 Bye")
            return
        else:
            send(conn, "502 Not implemented")


def client(conn):
    try:
        {"flood": flood, "trickle": trickle}.get(mode, serve)(conn)
    except OSError:
        pass
    finally:
        conn.close()


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(5)
say(str(listener.getsockname()[1]))
while True:
    c, _ = listener.accept()
    threading.Thread(target=client, args=(c,), daemon=True).start()
