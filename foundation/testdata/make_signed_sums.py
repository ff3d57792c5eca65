#!/usr/bin/env python3
"""Writes signed_sums.txt: running sums of MBF doubles of both signs.

Each sum is worked out with exact rationals: the exact sum of the running
total and the next term, rounded once to a 56-bit mantissa, to nearest, ties
to even. Before writing, the rule is checked against mbf_sums.txt beside this
script. Run it from anywhere: python3 make_signed_sums.py
"""

import os
import random
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def decode(hex_text):
    b = bytes.fromhex(hex_text)
    if b[7] == 0:
        return Fraction(0)
    m = int.from_bytes(b[:7], "little")
    negative = m >> 55 & 1
    v = Fraction(m | 1 << 55) * Fraction(2) ** (b[7] - 184)
    return -v if negative else v


def encode(v):
    """The bytes of v, which must already be an MBF value."""
    if v == 0:
        return "00" * 8
    negative = v < 0
    v = abs(v)
    e = 184
    while v >= 2 ** 56:  # v = m * 2^(e - 184) with 2^55 <= m < 2^56
        v /= 2
        e += 1
    while v < 2 ** 55:
        v *= 2
        e -= 1
    assert v.denominator == 1 and 1 <= e <= 255, "not an MBF value"
    m = int(v) & ~(1 << 55) | (1 << 55 if negative else 0)
    return (m.to_bytes(7, "little") + bytes([e])).hex()


def round56(v):
    if v == 0:
        return v
    sign = -1 if v < 0 else 1
    v = abs(v)
    k = 0
    while v * Fraction(2) ** k >= 2 ** 56:
        k -= 1
    while v * Fraction(2) ** k < 2 ** 55:
        k += 1
    scaled = v * Fraction(2) ** k
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m & 1):
        m += 1
    return sign * Fraction(m) / Fraction(2) ** k


def running_sum(terms):
    """The sum, or None when a running total leaves MBF's range."""
    total = Fraction(0)
    for t in terms:
        total = round56(total + decode(t))
        if not in_range(total):
            return None
    return total


def in_range(v):
    return v == 0 or Fraction(2) ** -128 <= abs(v) < Fraction(2) ** 127


def check_rule():
    with open(os.path.join(HERE, "mbf_sums.txt")) as f:
        for line in f:
            terms, total = line.split("=")
            assert encode(running_sum(terms.split())) == total.strip(), line[:60]


def random_term(rng, exponent, negative):
    m = rng.getrandbits(55) | (1 << 55) if rng.random() < 0.8 else 1 << 55
    if rng.random() < 0.1:
        m |= 1  # an odd last bit makes ties and borrows likelier
    return encode((-1 if negative else 1) * Fraction(m) * Fraction(2) ** (exponent - 184))


def cents(rng, limit):
    c = rng.randint(1, limit)
    v = round56(Fraction(c, 100))
    return encode(-v if rng.random() < 0.5 else v)


def cases(rng):
    out = []
    # Typed-looking amounts of both signs, as a register's balance adds them.
    for _ in range(60):
        out.append([cents(rng, 999999999) for _ in range(rng.randint(2, 60))])
    # Two terms of opposite signs at every spread of exponent up to 70.
    for spread in range(0, 71):
        for _ in range(3):
            e = rng.randint(100, 200)
            out.append([random_term(rng, e, False), random_term(rng, e - spread, True)])
    # Near cancellation: a term and the same term one or a few units off.
    for _ in range(30):
        t = random_term(rng, rng.randint(60, 240), rng.random() < 0.5)
        v = decode(t)
        unit = Fraction(2) ** (bytes.fromhex(t)[7] - 184)
        out.append([t, encode(-round56(v + rng.randint(-3, 3) * unit))])
    # A power of two less a little: the result falls into the binade below.
    for spread in (1, 2, 55, 56, 57, 58, 63, 64, 65, 80):
        out.append([encode(Fraction(1)), encode(-round56(Fraction(2) ** -spread * Fraction(3, 2)))])
        out.append([encode(Fraction(-1)), random_term(rng, 129 - spread, False)])
    # Longer running sums mixing signs and exponents.
    for _ in range(20):
        out.append([random_term(rng, rng.randint(100, 170), rng.random() < 0.5)
                    for _ in range(rng.randint(3, 40))])
    return out


def main():
    check_rule()
    rng = random.Random(20240607)
    lines = []
    for terms in cases(rng):
        total = running_sum(terms)
        if total is None:
            continue
        lines.append(" ".join(terms) + " = " + encode(total))
    with open(os.path.join(HERE, "signed_sums.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
