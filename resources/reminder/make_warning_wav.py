#!/usr/bin/env python3
"""Writes warning.wav, the reminder's warning sound: RIFF WAVE, PCM, mono, 22050 Hz, 16 bit,
0.36 s. Two short rising chime tones with soft edges, so it is noticed without being shrill.
Run it again only to change the sound: the file it writes is kept in the repository."""
import math
import struct
import sys

RATE = 22050
LENGTH = 0.36
TONES = [(0.00, 0.16, 880.0), (0.18, 0.36, 1174.7)]  # start, end (s), frequency (Hz)
FADE = 0.012  # seconds of fade-in and fade-out per tone


def sample(t):
    value = 0.0
    for start, end, freq in TONES:
        if start <= t < end:
            local = t - start
            span = end - start
            envelope = min(1.0, local / FADE, (span - local) / FADE)
            decay = math.exp(-3.0 * local / span)
            # fundamental with a little of the octave for a bell-like colour
            value += envelope * decay * (0.8 * math.sin(2 * math.pi * freq * local)
                                         + 0.2 * math.sin(4 * math.pi * freq * local))
    return value


def main(path):
    count = round(RATE * LENGTH)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, sample(i / RATE) * 0.7)) * 32767)))
                      for i in range(count))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as out:
        out.write(header + frames)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "warning.wav")
