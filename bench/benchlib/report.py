"""The report's figures: medians of the runs, their units, and the lines of a Markdown table."""

import statistics


def median(values):
    """The median of the values measured; None when no run measured one."""
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def seconds(value):
    return "" if value is None else f"{value:.3f}"


def milliseconds(value):
    return "-" if value is None else f"{value * 1000:.0f}"


def megabytes(value):
    return "" if value is None else f"{value / 1e6:.0f}"


def ratio(new, old):
    return "" if new is None or old is None or old <= 0 else f"{new / old:.2f}"


def table_row(cells):
    return "| " + " | ".join(str(cell) for cell in cells) + " |"


def table_rule(alignments):
    """The line under a table's titles; `alignments` holds "<" or ">" for each column."""
    return "|" + "".join("--:|" if alignment == ">" else "---|" for alignment in alignments)
