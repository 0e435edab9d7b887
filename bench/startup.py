#!/usr/bin/env python3
"""Start-up time to the first painted frame and peak memory: the program's
window against a bare Qt Widgets window and against the same window with one
label (the least that showing text costs), many runs each, medians and ratios.
Usage: bench/startup.py [BENCH_STARTUP_BINARY] [RUNS]
Runs under Xvfb when it is installed and DISPLAY is unset, else offscreen."""
import os, shutil, statistics, subprocess, sys, time

here = os.path.dirname(os.path.abspath(__file__))
binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'bench', 'bench_startup')
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
if 'DISPLAY' not in os.environ and shutil.which('Xvfb'):
    os.execv(os.path.join(here, '..', 'scripts', 'with-xvfb'), ['with-xvfb', sys.executable] + sys.argv)
env = dict(os.environ)
if 'DISPLAY' in env:
    env.pop('QT_QPA_PLATFORM', None)
    platform = 'xcb on ' + env['DISPLAY']
else:
    env.setdefault('QT_QPA_PLATFORM', 'offscreen')
    platform = env['QT_QPA_PLATFORM']


def once(mode):
    start = time.time_ns()
    out = subprocess.run([binary, mode], env=env, capture_output=True, text=True, timeout=30).stdout.split()
    return (int(out[0]) - start) / 1e6, int(out[1]) / 1e6


results = {}
modes = ('bare', 'label', 'vektoria')
for mode in modes:
    once(mode)  # warm the caches
samples = {mode: [] for mode in modes}
for _ in range(runs):  # interleaved, so that drift hits both alike
    for mode in samples:
        samples[mode].append(once(mode))
for mode, values in samples.items():
    results[mode] = (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values))
    print('%-9s median start-up %7.1f ms, median peak RSS %6.1f MB (%d runs, %s)'
          % (mode, results[mode][0], results[mode][1], runs, platform))
# The window with one label is the floor for any window that shows text
# (the fonts are set up there too): the goal is measured against it; the
# bare window is printed for comparison.
for peer in ('label', 'bare'):
    for what, i in (('time  ', 0), ('memory', 1)):
        r = results['vektoria'][i] / results[peer][i]
        goal = ' (goal <= 1.1: %s)' % ('met' if r <= 1.1 else 'missed') if peer == 'label' else ''
        print('against %-5s ratio %s %.2f%s' % (peer, what, r, goal))
