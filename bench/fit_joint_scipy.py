#!/usr/bin/python3
"""The joint fit of the LS10-44 pair (free, and with 100 g) with scipy.optimize.least_squares,
for comparison with bench_fit_models' row "LS10-44 free + 100 g (joint), semi-inductance".

Same model (Re held, semi-inductance coil, the weight scaling Cmes by (Mms + m)/Mms), same
residuals (complex, relative to the measured |Z|), same logarithmic parameters, same two coil
starts from the same readings, MINPACK's Levenberg-Marquardt with forward differences and the
same tolerances. Prints the CPU time (median of ROUNDS) and the parameters.

    bench/fit_joint_scipy.py FOLDER_OF_REAL_CURVES [ROUNDS]
"""
import sys
import time

import numpy as np
from scipy.optimize import least_squares

folder = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
re, mass = 7.41, 100.0


def curve(name):
    f, magnitude, radians = np.loadtxt(f"{folder}/{name}", skiprows=1, unpack=True)
    return f, magnitude * np.exp(1j * radians), magnitude


free = curve("dayton-ls10-44-free.txt")
loaded = curve("dayton-ls10-44-m100g.txt")
# The readings bench_fit_models starts from (vufelor-cli fit prints them).
fs, rmax, f1, f2, fs_loaded = 41.7684, 97.4839, 31.6754, 52.1184, 31.3719


def impedance(x, f, factor):
    le, r2, l2, k, res, qms, fres, mms = np.exp(x)
    s = 2j * np.pi * f
    ws = 2 * np.pi * fres
    coil = s * le + 1 / (1 / r2 + 1 / (s * l2) + 1 / (k * np.sqrt(s)))
    cmes = qms / (ws * res) * factor(mms)
    lces = res / (ws * qms)
    return re + coil + 1 / (1 / res + 1 / (s * lces) + s * cmes)


def residuals(x):
    parts = []
    for (f, z, magnitude), factor in ((free, lambda m: 1.0), (loaded, lambda m: 1 + mass / m)):
        d = (impedance(x, f, factor) - z) / magnitude
        parts += [d.real, d.imag]
    return np.concatenate(parts)


def starts():
    f, z, magnitude = free
    omega = 2 * np.pi * f[-1]
    reactance = max(1e-3 * re, z[-1].imag)
    inductance = min(max(reactance / omega, 1e-7), 1.0)
    loss = max(magnitude[-1] - re, 0.05 * re)
    qms = np.sqrt(rmax / re) * fs / (f2 - f1)
    ratio = fs / fs_loaded
    mms = mass / (ratio * ratio - 1)
    for share in (0.3, 0.7):
        yield np.log([share * inductance, max(loss, 0.2), 4 * inductance,
                      2 * (1 - share) * reactance / np.sqrt(omega), rmax - re, qms, fs, mms])


def fit():
    best = None
    for x0 in starts():
        # gtol as small as scipy allows (the program's is 0); steps of 1e-7, as epsfcn = 1e-14
        # gives MINPACK; scaling by the Jacobian's columns (MINPACK's mode 1).
        r = least_squares(residuals, x0, method="lm", ftol=1e-12, xtol=1e-12, gtol=1e-15,
                          diff_step=1e-7, x_scale="jac", max_nfev=300 * 9)
        if best is None or r.cost < best.cost:
            best = r
    return best


seconds = []
for _ in range(rounds):
    begin = time.process_time()
    result = fit()
    seconds.append(time.process_time() - begin)
le, r2, l2, k, res, qms, fres, mms = np.exp(result.x)
rms = np.sqrt(np.mean(result.fun ** 2))
print(f"scipy: {1000 * np.median(seconds):.0f} ms CPU (median of {rounds}), "
      f"{result.nfev} evaluations of the last start")
print(f"Fs {fres:.4f} Hz, Qms {qms:.4f}, Qes {qms * re / res:.5f}, Mms {mms:.3f} g, "
      f"residual {100 * rms:.3f} %")
