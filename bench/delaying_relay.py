"""A TCP relay that holds every chunk for a one-way delay, for a slow link without netem.

Each direction of each connection has a reader and a writer: the reader takes what arrives at
once (so the sender is never slowed by the relay's own window) and stamps it, the writer sends it
on when its delay has passed, in order. Throughput is otherwise not limited, unless --rate-mbit
is given (for machines without tbf): then the writer also paces what it sends. A new connection's
first request is held one round trip longer, for the TCP handshake the relay answers at once.

  delaying_relay.py --listen HOST:PORT --to UNIX_SOCKET_OR_HOST:PORT --delay-ms MS [--rate-mbit R]

Prints "ready" on standard output once it listens; ends on SIGTERM.
"""

import argparse
import collections
import signal
import socket
import sys
import threading
import time

CHUNK_BYTES = 256 * 1024


class DelayedPipe:
    """Carries one direction of a connection: from `source` to `target`, `delay` seconds late."""

    def __init__(self, source, target, delay, bytes_per_second, first_extra):
        self.source, self.target = source, target
        self.delay, self.bytes_per_second, self.first_extra = delay, bytes_per_second, first_extra
        self.queue = collections.deque()
        self.ready = threading.Condition()
        self.ended = False

    def start(self):
        threading.Thread(target=self.read, daemon=True).start()
        threading.Thread(target=self.write, daemon=True).start()

    def read(self):
        extra = self.first_extra
        while True:
            try:
                chunk = self.source.recv(CHUNK_BYTES)
            except OSError:
                chunk = b""
            with self.ready:
                self.queue.append((time.monotonic() + self.delay + extra, chunk))
                self.ready.notify()
            extra = 0.0
            if not chunk:
                return

    def write(self):
        paced_until = 0.0
        while True:
            with self.ready:
                while not self.queue:
                    self.ready.wait()
                due, chunk = self.queue.popleft()
            wait = max(due, paced_until) - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            if not chunk:
                shut(self.target, socket.SHUT_WR)
                return
            try:
                self.target.sendall(chunk)
            except OSError:
                shut(self.source, socket.SHUT_RDWR)
                return
            if self.bytes_per_second:
                sending_time = len(chunk) / self.bytes_per_second
                paced_until = max(paced_until, time.monotonic()) + sending_time


def shut(connection, how):
    try:
        connection.shutdown(how)
    except OSError:
        pass


def connect(target):
    if target.startswith("/"):
        upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        upstream.connect(target)
    else:
        host, port = target.rsplit(":", 1)
        upstream = socket.create_connection((host, int(port)))
        upstream.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return upstream


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", required=True)
    parser.add_argument("--to", required=True)
    parser.add_argument("--delay-ms", type=float, required=True)
    parser.add_argument("--rate-mbit", type=float, default=0.0)
    arguments = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    delay = arguments.delay_ms / 1000.0
    bytes_per_second = arguments.rate_mbit * 1e6 / 8

    host, port = arguments.listen.rsplit(":", 1)
    listener = socket.create_server((host, int(port)), reuse_port=False)
    print("ready", flush=True)
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            upstream = connect(arguments.to)
        except OSError:
            client.close()
            continue
        DelayedPipe(client, upstream, delay, bytes_per_second, 2 * delay).start()
        DelayedPipe(upstream, client, delay, bytes_per_second, 0.0).start()


if __name__ == "__main__":
    main()
