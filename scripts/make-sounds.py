#!/usr/bin/env python3
"""Writes the station's notification sounds into sounds/: short tones of our
own, made here from sine waves. The program plays them from its folder (the
build copies them beside it). Each is a WAV (16-bit PCM), which Qt plays
with its own libraries: the program names the lab-result alarm as an mp3 and
plays the WAV of that name.

    python3 scripts/make-sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'sounds')


def tone(freqs, seconds, volume=0.5):
    """Samples of the sum of the frequencies, faded in and out over 10 ms."""
    count = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = []
    for i in range(count):
        value = sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs)
        edge = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(value * volume * edge)
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write_wav(path, samples):
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b''.join(struct.pack('<h', int(s * 32767)) for s in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    # Panic values: three short high beeps, urgent but brief.
    panic = []
    for _ in range(3):
        panic += tone([1760], 0.12, 0.6) + silence(0.08)
    write_wav(os.path.join(OUT, 'PanicValue.wav'), panic)
    # Results to print: a soft two-tone ring, twice.
    ring = []
    for _ in range(2):
        ring += tone([440, 480], 0.4, 0.4) + silence(0.2)
    write_wav(os.path.join(OUT, 'ringout.wav'), ring)
    # Laboratory results to release: a rising three-note chime.
    chime = tone([660], 0.15) + tone([880], 0.15) + tone([1100], 0.3)
    write_wav(os.path.join(OUT, 'alarm-sound-37886.wav'), chime)


if __name__ == '__main__':
    main()
