"""The sample files the benchmarks run the program on, made with the sample tool."""

import os
import subprocess

TINY_ORDERS = 10  # the table whose figures are taken away to leave those of the rows


def sample_file(tool, orders):
    """The sample file the in-process benchmarks use too, made once."""
    path = f"/tmp/orders-bench-{orders}.mdb"
    if not os.path.exists(path):
        subprocess.run([tool, "--output", path, "--orders", str(orders)], check=True,
                       stdout=subprocess.DEVNULL)
    return path


def order_counts(text):
    """Order counts as the options take them: comma-separated, `_` allowed between digits."""
    return [int(item.replace("_", "")) for item in text.split(",") if item.strip()]
