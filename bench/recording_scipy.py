#!/usr/bin/python3
"""The same processing of one recording with numpy and scipy, side by side with bench_recording.

Reads recording.wav, stimulus.wav, result.txt and time.txt that bench_recording wrote into
FOLDER and does what the program does: the peak and noise checks of both inputs, the latency
from the cross-correlation of input L with the sweep, and the ratio of the inputs as the cross
spectrum over L's power spectrum summed over 1/48 octave around each point of the same grid
(two neighbouring bins weighted by nearness where the band holds fewer than two). Prints both
times, their ratio and the largest difference of the two ratios.

    bench/recording_scipy.py FOLDER [ROUNDS]
"""
import sys
import time

import numpy as np
from scipy import fft
from scipy.io import wavfile

folder = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
rate, recording = wavfile.read(f"{folder}/recording.wav")
_, played = wavfile.read(f"{folder}/stimulus.wav")
ours = np.loadtxt(f"{folder}/result.txt")
our_seconds, lead, our_latency = np.loadtxt(f"{folder}/time.txt")
lead = int(lead)
grid = ours[:, 0]
sweep = played[:, 0].astype(float)


def process(recording):
    left = recording[:, 0].astype(float)
    right = recording[:, 1].astype(float)
    for x in (left, right):
        assert np.max(np.abs(x)) < 0.999
        noise = np.sqrt(np.mean(x[:lead] ** 2))
        signal = np.sqrt(np.mean(x[lead:] ** 2))
        assert noise == 0 or 20 * np.log10(signal / noise) >= 20
    n = fft.next_fast_len(len(left) + len(sweep), real=True)
    correlation = fft.irfft(fft.rfft(left, n) * np.conj(fft.rfft(sweep, n)), n)
    latency = int(np.argmax(np.abs(correlation[: len(left)])))
    n = fft.next_fast_len(len(left), real=True)
    l = fft.rfft(left, n)
    r = fft.rfft(right, n)
    cross = r * np.conj(l)
    power = np.abs(l) ** 2
    width = rate / n
    half = 2 ** (1 / 96)
    first = np.ceil(grid / half / width).astype(int)
    last = np.minimum(np.floor(grid * half / width).astype(int), len(l) - 1)
    # Prefix sums make every band two lookups.
    cross_sum = np.concatenate([[0], np.cumsum(cross)])
    power_sum = np.concatenate([[0], np.cumsum(power)])
    wide = last >= first + 1
    ratio = np.empty(len(grid), dtype=complex)
    ratio[wide] = (cross_sum[last[wide] + 1] - cross_sum[first[wide]]) / (
        power_sum[last[wide] + 1] - power_sum[first[wide]])
    below = np.minimum((grid[~wide] / width).astype(int), len(l) - 2)
    t = grid[~wide] / width - below
    ratio[~wide] = ((1 - t) * cross[below] + t * cross[below + 1]) / (
        (1 - t) * power[below] + t * power[below + 1])
    return latency, ratio


seconds = []
for _ in range(rounds):
    start = time.perf_counter()
    latency, ratio = process(recording)
    seconds.append(time.perf_counter() - start)
theirs = np.median(seconds)
difference = np.max(np.abs(ratio - (ours[:, 1] + 1j * ours[:, 2])) / np.abs(ratio))
print(f"numpy/scipy: {1000 * theirs:.2f} ms per recording (median of {rounds}), "
      f"latency {latency} samples")
print(f"time ratio vufelor / numpy-scipy: {our_seconds / theirs:.2f}")
print(f"largest relative difference of the ratios: {difference:.2e}")
