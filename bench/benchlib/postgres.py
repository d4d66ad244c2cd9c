"""The PostgreSQL server a benchmark starts for itself (scripts/postgres-cluster.sh), its sample
orders, and the slow link to it: a delaying relay (bench/delaying_relay.py), behind tbf in a
network namespace where there is one."""

import os
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass

from benchlib.services import fail, run_quietly, script_name

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@dataclass
class Server:
    folder: str  # the server's socket folder
    port: int


def start_server(services, scratch):
    state = os.path.join(scratch, "postgres-state")
    cluster = os.path.join(ROOT, "scripts", "postgres-cluster.sh")
    services.add(lambda: subprocess.run([cluster, "stop", state], check=False))
    run_quietly([cluster, "start", state])
    with open(os.path.join(state, "conninfo")) as conninfo:
        settings = dict(item.split("=", 1) for item in conninfo.read().split())
    return Server(settings["host"], int(settings["port"]))


def server_conninfo(server, orders, host=None, port=None):
    # The throwaway server has no certificate; over TCP the program asks for one unless told not to.
    tls = " sslmode=disable" if host else ""
    return (f"host={host or server.folder} port={port or server.port} user=orders "
            f"dbname=orders_{orders}{tls}")


def write_server_orders(server, sample_tool, orders):
    psql = shutil.which("psql") or fail("psql is missing (package postgresql-client)")
    run_quietly([psql, "-X", "-q", "-h", server.folder, "-p", str(server.port), "-U", "orders",
                 "-d", "postgres", "-c", f"CREATE DATABASE orders_{orders}"])
    started = time.monotonic()
    run_quietly([sample_tool, "--postgres", server_conninfo(server, orders), "--orders",
                 str(orders)])
    print(f"wrote {orders} orders to the server in {time.monotonic() - started:.0f} s", flush=True)


@dataclass
class Link:
    name: str  # how the table names it
    host: str = ""  # where the program connects; empty: the server's own socket
    port: int = 0
    note: str = ""


def start_slow_link(services, server, delay_ms, rate_mbit):
    """A relay in a network namespace behind tbf; failing that, a relay that paces itself."""
    socket_path = os.path.join(server.folder, f".s.PGSQL.{server.port}")
    name = f"{2 * delay_ms:g} ms / {rate_mbit:g} Mbit"
    pid = os.getpid()
    namespace, outside, inside = f"ordersbench{pid}", f"obr{pid}a", f"obr{pid}b"
    subnet = f"10.{200 + pid % 50}.{(pid // 50) % 250}"
    tbf = ["root", "tbf", "rate", f"{rate_mbit:g}mbit", "burst", "256kb", "latency", "50ms"]
    try:
        if os.geteuid() != 0:
            raise RuntimeError("not root")
        run_quietly(["ip", "netns", "add", namespace])
        services.add(lambda: subprocess.run(["ip", "netns", "del", namespace], check=False))
        inside_ns = ["ip", "netns", "exec", namespace]
        for command in (
                ["ip", "link", "add", outside, "type", "veth", "peer", "name", inside],
                ["ip", "link", "set", inside, "netns", namespace],
                ["ip", "addr", "add", f"{subnet}.1/30", "dev", outside],
                ["ip", "link", "set", outside, "up"],
                inside_ns + ["ip", "addr", "add", f"{subnet}.2/30", "dev", inside],
                inside_ns + ["ip", "link", "set", inside, "up"],
                inside_ns + ["ip", "link", "set", "lo", "up"],
                ["tc", "qdisc", "add", "dev", outside] + tbf,
                inside_ns + ["tc", "qdisc", "add", "dev", inside] + tbf):
            run_quietly(command)
        start_relay(services, inside_ns, f"{subnet}.2:5433", socket_path, delay_ms, 0)
        return Link(name, f"{subnet}.2", 5433, "namespace, veth with tbf both ways, delaying relay")
    except (RuntimeError, OSError) as problem:
        print(f"{script_name()}: no namespace with tbf ({problem}); the relay paces the link "
              "itself", file=sys.stderr)
        port = 20000 + pid % 20000
        start_relay(services, [], f"127.0.0.1:{port}", socket_path, delay_ms, rate_mbit)
        return Link(name, "127.0.0.1", port, "delaying relay that paces itself (no tbf)")


def start_relay(services, prefix, listen, target, delay_ms, rate_mbit):
    relay = subprocess.Popen(
        prefix + [sys.executable, os.path.join(ROOT, "bench", "delaying_relay.py"), "--listen",
                  listen, "--to", target, "--delay-ms", str(delay_ms), "--rate-mbit",
                  str(rate_mbit)], stdout=subprocess.PIPE, text=True)
    services.add(lambda: (relay.terminate(), relay.wait()))
    if relay.stdout.readline().strip() != "ready":
        raise RuntimeError("the delaying relay did not start")
    return relay

