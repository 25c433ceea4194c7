#!/usr/bin/env python3
"""Checks the packed-decimal operations against Python's decimal module.

A short model of the calculation rules, written with decimal: sums and differences are exact and
keep the fraction digits up to the last non-zero one; products are cut after fifteen fraction
digits (fourteen or fifteen of them give an improper value that only formats); quotients are cut
to fourteen digits with at most thirteen after the point, written through the calculation mask,
cut after the fraction digits asked for (thirteen, or a random count on a fifth line per pair) and
shortened one character at a time until a - b x q can be formed. Every result must fit
fourteen digits below 10^14. Random operand pairs (up to fourteen digits, scales 0 to 13, both
signs) go through the driver program, and each answer must equal the model's digit for digit,
failing exactly where the model fails.

usage: packed_decimal_oracle.py DRIVER [PAIRS]
"""
import random
import subprocess
import sys
from decimal import Decimal, Context, ROUND_DOWN

DIGITS = 14
MAX_SCALE = 13
LIMIT = Decimal(10) ** DIGITS
CTX = Context(prec=120, rounding=ROUND_DOWN)


class Refused(Exception):
    """The operation fails; `negative` says whether the error value is the negative one."""

    def __init__(self, negative=False):
        super().__init__()
        self.negative = negative


def stripped_scale(v):
    """Fraction digits up to the last non-zero one."""
    if v == 0:
        return 0
    return max(0, -v.normalize(CTX).as_tuple().exponent)


def packed(v, scale, negative):
    """The driver's text of a proper value with the given scale, or Refused when it does not fit."""
    n = int(CTX.multiply(abs(v), Decimal(10) ** scale))
    if scale > MAX_SCALE or n >= 10 ** DIGITS:
        raise Refused(negative)
    return f"{'-' if negative else '+'}{scale}:{n:0{DIGITS}d}"


def exact_result(v):
    """A sum, difference or in-range product: scale by its last non-zero digit, zero positive."""
    negative = v < 0
    if abs(v) >= LIMIT:
        raise Refused(negative)
    return packed(v, stripped_scale(v), negative)


def product(a, b):
    """(kind, text) of a x b: 'ok' with the packed value or 'improper' with its 15-digit text."""
    p = CTX.multiply(a, b)
    negative = p < 0
    cut = p.quantize(Decimal("1e-15"), rounding=ROUND_DOWN, context=CTX)
    if abs(cut) >= LIMIT:
        raise Refused(negative)
    negative = cut < 0
    scale = stripped_scale(cut)
    if scale <= MAX_SCALE:
        return "ok", packed(cut, scale, negative)
    fifteen = int(CTX.multiply(abs(cut), Decimal(10) ** 15))
    if (scale == 14 and fifteen >= 10 ** 15) or (scale == 15 and fifteen >= 10 ** 14):
        raise Refused(negative)
    return "improper", f"{'-' if negative else ''}0.{fifteen:015d}"


def calc_mask_text(v):
    """The calculation mask's text: whole digits, the point, at least one fraction digit."""
    whole, _, fraction = f"{abs(v):f}".partition(".")
    fraction = fraction.rstrip("0") or "0"
    return f"{'-' if v < 0 else ''}{whole}.{fraction}"


def read_back(text):
    """The value and scale that reading `text` gives: the scale counts the digits after '.'."""
    negative = "-" in text
    body = text.replace("-", "")
    whole, point, fraction = body.partition(".")
    scale = len(fraction) if point else 0
    digits = (whole + fraction) or "0"
    return Decimal(int(digits)).scaleb(-scale), scale, negative


def cut_fraction(text, fraction_digits):
    """The quotient text cut after the fraction digits asked for; with none, before the point."""
    whole, point, fraction = text.partition(".")
    if not point:
        return text
    if fraction_digits == 0:
        return whole
    return f"{whole}.{fraction[:fraction_digits]}"


def quotient(a, b, fraction_digits=MAX_SCALE):
    """'ok q r' for a / b with the given number of fraction digits asked for."""
    if b == 0:
        raise Refused(False)
    negative = (a < 0) != (b < 0)
    exact = CTX.divide(a, b)
    cut13 = exact.quantize(Decimal("1e-13"), rounding=ROUND_DOWN, context=CTX)
    whole = int(abs(cut13))
    if whole >= 10 ** DIGITS:
        raise Refused(negative)
    scale = min(MAX_SCALE, DIGITS - (len(str(whole)) if whole else 0))
    first = cut13.quantize(Decimal(1).scaleb(-scale), rounding=ROUND_DOWN, context=CTX)
    text = cut_fraction(calc_mask_text(first), fraction_digits)
    while True:
        q, q_scale, q_negative = read_back(text)
        if q_negative:
            q = -q
        try:
            kind, _ = product(b, q)
            if kind != "ok":
                raise Refused()
            p = CTX.multiply(b, q).quantize(Decimal("1e-15"), rounding=ROUND_DOWN, context=CTX)
            rest = exact_result(CTX.subtract(a, p))
            return f"ok {packed(q, q_scale, q_negative)} {rest}"
        except Refused:
            if len(text) <= 1:
                raise Refused(False)
            text = text[:-1]


def expected(op, a, b, fraction_digits=MAX_SCALE):
    try:
        if op == "+":
            return "ok " + exact_result(CTX.add(a, b))
        if op == "-":
            return "ok " + exact_result(CTX.subtract(a, b))
        if op == "*":
            kind, text = product(a, b)
            return f"{kind} {text}"
        return quotient(a, b, fraction_digits)
    except Refused as refused:
        return "fail F0" if refused.negative else "fail E0"


def random_operand(rng):
    """A valid operand: (driver text, Decimal)."""
    shape = rng.random()
    if shape < 0.05:
        coefficient = 0
    elif shape < 0.25:
        # near the top of the range, where sums and products overflow
        coefficient = 10 ** DIGITS - 1 - rng.randrange(10 ** rng.randint(1, 6))
    else:
        coefficient = rng.randrange(10 ** rng.randint(1, DIGITS))
    scale = rng.randint(0, MAX_SCALE) if rng.random() < 0.7 else rng.randint(0, 2)
    negative = rng.random() < 0.5
    value = Decimal(coefficient).scaleb(-scale)
    if negative:
        value = -value
    return f"{'-' if negative else '+'}{scale}:{coefficient:0{DIGITS}d}", value


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    rng = random.Random(20261217)
    lines, wanted = [], []
    for _ in range(pairs):
        (at, av), (bt, bv) = random_operand(rng), random_operand(rng)
        for op in "+-*/":
            lines.append(f"{op} {at} {bt}")
            wanted.append(expected(op, av, bv))
        # Divisions cut to fewer fraction digits, 0 among them.
        fraction_digits = rng.randint(0, MAX_SCALE)
        lines.append(f"/ {at} {bt} {fraction_digits}")
        wanted.append(expected("/", av, bv, fraction_digits))
    run = subprocess.run([driver], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        sys.exit(f"driver failed ({run.returncode}): {run.stderr}")
    got = run.stdout.splitlines()
    if len(got) != len(lines):
        sys.exit(f"driver answered {len(got)} lines for {len(lines)}")
    mismatches = [(l, w, g) for l, w, g in zip(lines, wanted, got) if w != g]
    for line, want, answer in mismatches[:20]:
        print(f"{line}\n  model:  {want}\n  engine: {answer}")
    # The random pairs must reach every kind of outcome, or the comparison proves little.
    outcomes = {}
    for line, want in zip(lines, wanted):
        key = (line[0], want.split()[0])
        outcomes[key] = outcomes.get(key, 0) + 1
    print(" ".join(f"{op}{kind}={n}" for (op, kind), n in sorted(outcomes.items())))
    missing = [k for k in [("+", "ok"), ("+", "fail"), ("-", "ok"), ("-", "fail"), ("*", "ok"),
                           ("*", "fail"), ("*", "improper"), ("/", "ok"), ("/", "fail")]
               if k not in outcomes]
    if missing:
        sys.exit(f"the random pairs never produced {missing}")
    if mismatches:
        sys.exit(f"{len(mismatches)} of {len(lines)} operations differ from the model")
    print(f"{len(lines)} operations on {pairs} pairs agree with the model")


if __name__ == "__main__":
    main()
