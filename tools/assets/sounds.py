"""Synthesises the game's sounds with sox; MP3s are encoded with lame.

All sounds are 44.1 kHz mono 16-bit, normalised to peaks of -3 dBFS, with short
fades at both ends so they never click. sox runs in repeatable mode (-R: fixed
seed for its noise) and without dither (-D), so the output is the same on every
run.
"""

import os
import shutil
import subprocess
import tempfile

RATE = "44100"
PEAK_DB = "-3"


def _sox(*args):
    subprocess.run(["sox", "-R", "-D", *args], check=True)


class _Voices:
    """Parts of one sound, each made on its own and mixed at the end."""

    def __init__(self, folder):
        self.folder = folder
        self.parts = []

    def add(self, length, delay, synth, effects=()):
        path = os.path.join(self.folder, f"part{len(self.parts)}.wav")
        # synth makes full-scale audio: leave headroom before filters and mixing
        _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path,
             "synth", str(length), *synth, "gain", "-12", *effects, "pad", str(delay))
        self.parts.append(path)

    def mix(self, out, length, fade_out, volumes=None):
        inputs = []
        for i, path in enumerate(self.parts):
            if volumes is not None:
                inputs += ["-v", str(volumes[i])]
            inputs.append(path)
        mix = ["-m"] if len(self.parts) > 1 else []
        _sox(*mix, *inputs, "-r", RATE, "-c", "1", "-b", "16", out,
             "trim", "0", str(length), "fade", "q", "0.002", str(length), str(fade_out),
             "gain", "-n", PEAK_DB)


def _decay(length, attack=0.003):
    """A smooth onset of attack seconds, then a fall to silence over length."""
    return ["fade", "q", str(attack), "fade", "l", "0", str(length), str(length)]


def _click(v):
    # a soft tick: a falling blip over a tiny high noise transient
    v.add(0.07, 0, ["sine", "1500-800"], _decay(0.07, 0.001))
    v.add(0.015, 0, ["whitenoise"], ["highpass", "3000", *_decay(0.015, 0.001)])
    return 0.07, 0.03, [1.0, 0.35]


def _pings(v, offsets_and_freqs, length):
    for delay, freq in offsets_and_freqs:
        v.add(length, delay, ["sine", str(freq)], _decay(length))


def _glass_smash(v):
    v.add(0.4, 0, ["whitenoise"], ["highpass", "2500", *_decay(0.4, 0.002)])
    _pings(v, [(0.0, 3520), (0.04, 4870), (0.09, 6230), (0.14, 5110)], 0.25)
    return 0.4, 0.15, [1.0, 0.5, 0.45, 0.4, 0.35]


def _stage_break(v):
    v.add(0.3, 0, ["sine", "110-40"], _decay(0.3))
    v.add(0.8, 0, ["whitenoise"], ["sinc", "1500-9000", *_decay(0.8, 0.002)])
    _pings(v, [(0.0, 2960), (0.05, 4180), (0.11, 5590), (0.19, 3730), (0.27, 6650),
               (0.36, 4980)], 0.4)
    return 0.8, 0.25, [0.9, 1.0, 0.55, 0.5, 0.45, 0.4, 0.35, 0.3]


def _game_over(v):
    v.add(0.9, 0, ["triangle", "440-110"], ["lowpass", "3000"])
    v.add(0.9, 0, ["square", "220-55"], ["lowpass", "1200"])
    return 0.9, 0.4, [1.0, 0.35]


def _success(v):
    notes = ["C5", "E5", "G5", "C6"]
    for i, note in enumerate(notes):
        length = 0.4 if i < len(notes) - 1 else 0.46
        v.add(length, 0.08 * i, ["pluck", note], _decay(length, 0.002))
    return 0.7, 0.3, [0.8, 0.85, 0.9, 1.0]


# sound file -> the voices that make it
SOUNDS = {
    "buttonpress.wav": _click,
    "buttonpress.mp3": _click,
    "glass_smash.wav": _glass_smash,
    "glassbreak2.mp3": _stage_break,
    "game_over.wav": _game_over,
    "success1.mp3": _success,
}


def make_sounds(out_dir):
    for name, recipe in SOUNDS.items():
        with tempfile.TemporaryDirectory() as folder:
            voices = _Voices(folder)
            length, fade_out, volumes = recipe(voices)
            wav = os.path.join(folder, "mixed.wav")
            voices.mix(wav, length, fade_out, volumes)
            target = os.path.join(out_dir, name)
            if name.endswith(".mp3"):
                subprocess.run(["lame", "--quiet", "-m", "m", "-b", "96", "--noreplaygain",
                                wav, target], check=True)
            else:
                shutil.copyfile(wav, target)
