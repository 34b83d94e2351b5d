#!/usr/bin/python3
"""The same processing of one recording with numpy and scipy, side by side with bench_recording.

Reads recording.wav, stimulus.wav, result.txt and time.txt that bench_recording wrote into
FOLDER and does what the program does: the peak and noise checks of both inputs, the latency
from the cross-correlation of input L with the sweep, and the ratio of the inputs as the cross
spectrum over L's power spectrum summed over 1/48 octave around each point of the same grid
(the spectra as straight lines between bins, so each bin weighs its triangle's share of the
band). Prints both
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
    last_bin = len(l) - 1
    low = np.clip(grid / half / width, 0, last_bin)
    high = np.clip(grid * half / width, 0, last_bin)
    # Prefix sums make the bins of weight 1 two lookups; the few at each edge get their
    # triangle's share.
    cross_sum = np.concatenate([[0], np.cumsum(cross)])
    power_sum = np.concatenate([[0], np.cumsum(power)])
    ratio = np.empty(len(grid), dtype=complex)
    for k in range(len(grid)):
        a, b = low[k], high[k]
        inner_first = int(np.ceil(a + 1))
        inner_last = int(np.floor(b - 1))
        c = p = 0.0
        if inner_last >= inner_first:
            c = cross_sum[inner_last + 1] - cross_sum[inner_first]
            p = power_sum[inner_last + 1] - power_sum[inner_first]
            edges = set(range(int(np.floor(a)), inner_first)) | set(
                range(inner_last + 1, min(last_bin, int(np.ceil(b))) + 1))
        else:
            edges = set(range(int(np.floor(a)), min(last_bin, int(np.ceil(b))) + 1))
        for i in edges:
            w = 0.0
            x0, x1 = max(a, i - 1), min(b, i)
            if x1 > x0:
                w += ((x1 - (i - 1)) ** 2 - (x0 - (i - 1)) ** 2) / 2
            x0, x1 = max(a, i), min(b, i + 1)
            if x1 > x0:
                w += ((i + 1 - x0) ** 2 - (i + 1 - x1) ** 2) / 2
            c += w * cross[i]
            p += w * power[i]
        ratio[k] = c / p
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
