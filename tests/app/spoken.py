"""What Orca says, read from its debug file as it writes it (tests/app/orca_session.py)."""
import re
import sys
import time

# `SPEECH OUTPUT: 'text'`, then the voice: a name and its settings, or the settings alone.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{.*\})?$")


def utterances(log_path):
    try:
        log = open(log_path, encoding="utf-8", errors="replace")
    except FileNotFoundError:  # Orca has not started yet
        return []
    with log:
        return [match.group(1).strip() for line in log
                if (match := UTTERANCE.search(line)) is not None]


def same(utterance, text):
    """Orca ends what it speaks with a full stop, as a pause."""
    return utterance in (text, text + ".")


class Speech:
    """Follows what Orca says: each wait looks only at what was said after the last match."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.heard = 0  # utterances already matched or passed

    def wait_for(self, what, texts, seconds=30):
        """Waits until Orca says `texts`, one utterance each, one after the other."""
        deadline = time.monotonic() + seconds
        said = []
        while time.monotonic() < deadline:
            said = utterances(self.log_path)[self.heard:]
            for start in range(len(said) - len(texts) + 1):
                if all(same(said[start + offset], text) for offset, text in enumerate(texts)):
                    self.heard += start + len(texts)
                    return
            time.sleep(0.1)
        print(f"FAILED: Orca did not say {what}: {texts}; it said {said}", file=sys.stderr)
        sys.exit(1)
