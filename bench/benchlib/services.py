"""What a benchmark starts and must stop again: one stopper for all of it, the virtual display,
and the environment a program is started in on that display."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile


def script_name():
    return os.path.splitext(os.path.basename(sys.argv[0]))[0]


def fail(message):
    raise SystemExit(f"{script_name()}: {message}")


class Services:
    def __init__(self):
        self.stoppers = []

    def add(self, stopper):
        self.stoppers.append(stopper)

    def stop(self):
        while self.stoppers:
            stopper = self.stoppers.pop()
            try:
                stopper()
            except Exception as problem:  # one failed stop must not keep the others running
                print(f"{script_name()}: while stopping: {problem}", file=sys.stderr)


def start_services(scratch_prefix):
    """The stopper, and a scratch folder it removes. The system's request to end runs the
    callers' `finally`, which stops what was started."""
    services = Services()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    scratch = tempfile.mkdtemp(prefix=scratch_prefix)
    services.add(lambda: shutil.rmtree(scratch, ignore_errors=True))
    return services, scratch


def run_quietly(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: {result.stderr.strip()}")
    return result.stdout


def start_display():
    """Xvfb on a display number of its own choosing: the process and the display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 30)
        if not ready:
            server.kill()
            fail("the virtual display did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def start_display_service(services):
    """A virtual display stopped with the other services: its name."""
    server, display_name = start_display()
    services.add(lambda: (server.terminate(), server.wait()))
    return display_name


def program_environment(display_name):
    """No session or accessibility bus and no toolkit settings of the caller's: the program on
    the display alone."""
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("DBUS_", "QT_", "AT_SPI"))}
    environment.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1")
    return environment
