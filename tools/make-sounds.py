#!/usr/bin/env python3
"""Writes the tally's sounds into src/app/sounds/ (short mono 16-bit WAV files, made here, none
downloaded): a log counted (one short high tone), a refusal (two low tones), a log taken away (a
falling pair). Run it again after changing a sound:  tools/make-sounds.py"""
import math
import os
import struct
import wave

RATE = 22050


def write(name, tones):
    """tones: (frequency in Hz, milliseconds) in turn; 0 Hz is a pause."""
    frames = bytearray()
    for frequency, ms in tones:
        n = int(RATE * ms / 1000)
        for i in range(n):
            # Soft edges: 5 ms up, 10 ms down, so that no tone clicks.
            envelope = min(1.0, i / (RATE * 0.005), (n - i) / (RATE * 0.010))
            value = 0 if frequency == 0 else 11000 * envelope * math.sin(
                2 * math.pi * frequency * i / RATE)
            frames += struct.pack('<h', int(value))
    path = os.path.join(os.path.dirname(__file__), '..', 'src', 'app', 'sounds', name)
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


write('log-counted.wav', [(1320, 50)])
write('refusal.wav', [(330, 110), (0, 40), (262, 160)])
write('log-removed.wav', [(880, 60), (0, 20), (587, 90)])
