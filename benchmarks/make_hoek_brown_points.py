#!/usr/bin/env python3
"""Writes N points of a Hoek-Brown rock (sigma-ci 120, m 12, s 1) at sigma3 0 to 40 with 5 % normal
scatter of sigma1, as a points file like make-points.py's (tab-separated, CR LF): the points the
Hoek-Brown fits are compared on, since random points give them no curve (m comes out at 0 or below).

usage: make_hoek_brown_points.py N FILE [SEED]"""
import math
import random
import sys

n, out = int(sys.argv[1]), sys.argv[2]
r = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
with open(out, 'wb') as f:
    for _ in range(n):
        sig3 = r.uniform(0, 40)
        sig1 = (sig3 + math.sqrt(12 * 120 * sig3 + 120 * 120)) * (1 + r.gauss(0, 0.05))
        f.write(('%.3f\t%.3f\t%s\r\n' % (sig1, sig3, r.choice('ibfx'))).encode())
