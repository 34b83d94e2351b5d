#!/usr/bin/python3
"""The same fit with scipy.optimize.least_squares, side by side with bench_fit's.

Reads curve.txt, start.txt, result.txt and time.txt that bench_fit wrote into FOLDER, fits the
same model (Re, Le, Res, Qms, Fs; complex residuals relative to the measured |Z|) from the same
start with MINPACK's Levenberg-Marquardt (method='lm', the analytic Jacobian, the same
tolerances) and prints both times and the largest relative difference of the parameters.

    bench/fit_scipy.py FOLDER [ROUNDS]
"""
import sys
import time

import numpy as np
from scipy.optimize import least_squares

folder = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21

f, magnitude, phase = np.loadtxt(f"{folder}/curve.txt", unpack=True)
start = np.loadtxt(f"{folder}/start.txt")
ours = np.loadtxt(f"{folder}/result.txt")
our_seconds, our_evaluations = np.loadtxt(f"{folder}/time.txt")

measured = magnitude * np.exp(1j * np.radians(phase))
omega = 2 * np.pi * f


def residuals(x):
    re, le, res, qms, fs = x
    z = re + 1j * omega * le + res / (1 + 1j * qms * (f / fs - fs / f))
    d = (z - measured) / magnitude
    return np.concatenate([d.real, d.imag])


def jacobian(x):
    re, le, res, qms, fs = x
    detuning = f / fs - fs / f
    denominator = 1 + 1j * qms * detuning
    square = denominator * denominator
    columns = [
        np.ones_like(f, dtype=complex),
        1j * omega,
        1 / denominator,
        -res * 1j * detuning / square,
        -res * 1j * qms * (-f / fs**2 - 1 / f) / square,
    ]
    dz = np.stack(columns, axis=1) / magnitude[:, None]
    return np.concatenate([dz.real, dz.imag])


def timed(**options):
    """The median CPU time of the fit (as bench_fit measures it: the machine is shared) and
    the fit itself."""
    seconds = []
    for _ in range(rounds):
        begin = time.process_time()
        result = least_squares(residuals, start, **options)
        seconds.append(time.process_time() - begin)
    return float(np.median(seconds)), result


# The strongest way to call it: MINPACK's Levenberg-Marquardt, as ours, with the analytic
# Jacobian; and the way it is usually called: its default trust-region method with the
# Jacobian by finite differences.
configurations = {
    "lm, analytic Jacobian": dict(jac=jacobian, method="lm", x_scale="jac", ftol=1e-12,
                                  xtol=1e-12, gtol=1e-15, max_nfev=400),
    "trf, 2-point Jacobian (default)": dict(ftol=1e-12, xtol=1e-12, gtol=1e-12, x_scale="jac"),
}
names = ["Re", "Le", "Res", "Qms", "Fs"]
ok = True
for label, options in configurations.items():
    scipy_seconds, theirs = timed(**options)
    print(f"== scipy {label}")
    print(f"{'':4} {'vufelor':>22} {'scipy':>22} {'relative difference':>20}")
    for name, a, b in zip(names, ours, theirs.x):
        print(f"{name:4} {a:22.15g} {b:22.15g} {abs(a - b) / abs(b):20.2e}")
    largest = float(np.max(np.abs(ours - theirs.x) / np.abs(theirs.x)))
    print(f"evaluations: vufelor {int(our_evaluations)}, scipy {theirs.nfev}"
          f" (+ {theirs.njev} Jacobians)")
    ratio = scipy_seconds / our_seconds
    print(f"median CPU time: vufelor {our_seconds * 1e3:.3f} ms, scipy {scipy_seconds * 1e3:.3f} ms,"
          f" ratio {ratio:.1f}")
    print(f"largest relative difference of the parameters: {largest:.2e}")
    met = largest <= 1e-6 and ratio >= 10
    print("within the targets (1e-6, 10x)" if met else "TARGET MISSED")
    ok = ok and met
sys.exit(0 if ok else 1)
