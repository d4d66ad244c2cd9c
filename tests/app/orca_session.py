#!/usr/bin/python3
"""Runs Orca, the screen reader, as a whole-program test needs it:
  orca_session.py ORCA-ARGUMENTS...
It is the system's Orca (/usr/bin/orca) with two changes to how it is started. Its debug file is
written line by line, so that a test can follow what Orca says while it runs. And it starts even
while Orcas of this user run elsewhere: the test's Orca reads a desktop of its own (a private
display and session bus), where no other Orca is.
"""
import sys

ORCA = "/usr/bin/orca"


def main():
    with open(ORCA) as script:
        source = script.read()
    launcher = {"__name__": "orca_launcher", "__file__": ORCA}
    exec(compile(source, ORCA, "exec"), launcher)
    launcher["otherOrcas"] = lambda: []
    launcher["open"] = lambda path, mode="r": open(path, mode, buffering=1)
    sys.argv = [ORCA] + sys.argv[1:]
    return launcher["main"]()


sys.exit(main())
