#!/usr/bin/env python3
"""Regenerates src/pdf417_patterns.cpp: the bar-space patterns of the three PDF417 codeword
clusters and the MicroPDF417 row address patterns.

The patterns are read back from symbols that the zint command-line tool draws (--dump), for
data whose codewords this script predicts: numeric compaction for the data codewords,
Reed-Solomon modulo 929 for the correction codewords. Every pattern must map to exactly one
value per cluster, which checks the prediction as it goes.
"""
import random
import subprocess
import sys

P = 929


def generator(k):
    poly = [1]  # lowest order first
    root = 1
    for _ in range(k):
        root = root * 3 % P
        new = [0] * (len(poly) + 1)
        for i, c in enumerate(poly):
            new[i + 1] = (new[i + 1] + c) % P
            new[i] = (new[i] - root * c) % P
        poly = new
    return poly[:k]


def ecc(data, k):
    a = generator(k)
    c = [0] * k
    for d in data:
        t = (d + c[k - 1]) % P
        for j in range(k - 1, 0, -1):
            c[j] = (c[j - 1] - t * a[j]) % P
        c[0] = (-t * a[0]) % P
    return [(P - c[k - 1 - i]) % P for i in range(k)]


def dump(args, data):
    out = subprocess.run(["zint", "--dump", "-d", data] + args, capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        # Two hex digits per 8 modules; a final single digit carries 4.
        bits = "".join(format(int(h, 16), f"0{4 * len(h)}b") for h in line.split())
        rows.append(bits)
    return rows


def numeric_group(values):
    """44 digits whose group codewords end in the 14 given values (each below 900)."""
    v = 500
    for x in values:
        v = v * 900 + x
    digits = str(v - 10 ** 44)
    assert len(digits) <= 44
    return digits.rjust(44, "0")


def group_codewords(digits):
    v = int("1" + digits)
    out = []
    while v:
        out.append(v % 900)
        v //= 900
    return out[::-1]


def harvest_pdf417(rng):
    table = [dict() for _ in range(3)]  # cluster -> pattern -> value

    def record(cluster, pattern, value):
        old = table[cluster].setdefault(pattern, value)
        if old != value:
            sys.exit(f"conflict in cluster {cluster}: {pattern} is {old} and {value}")

    def covered():
        return all(len(t) == P for t in table)

    attempt = 0
    while not covered() and attempt < 200:
        attempt += 1
        missing = [v for c in range(3) for v in range(900) if v not in set(table[c].values())]
        groups = rng.randint(4, 20)
        digits = ""
        for _ in range(groups):
            pool = missing if missing else list(range(900))
            digits += numeric_group([rng.choice(pool) for _ in range(14)])
        cols = rng.randint(3, 20)
        level = rng.randint(3, 8)
        k = 2 ** (level + 1)
        if (2 + 15 * groups + k) > 90 * cols or (2 + 15 * groups + k) > 928:
            continue
        rows = dump(["-b", "PDF417", f"--cols={cols}", f"--secure={level}"], digits)
        width = 17 * cols + 69
        if rows[0].rfind("111111101000101001") != width - 18:
            sys.exit(f"unexpected symbol width for {cols} columns")
        assert all(r.startswith("11111111010101000") for r in rows)
        data = [902]
        for g in range(groups):
            data += group_codewords(digits[44 * g:44 * g + 44])
        total = cols * len(rows)
        body = [total - k] + data
        body += [900] * (total - k - len(body))
        words = body + ecc(body, k)
        nrows = len(rows)
        for i, bits in enumerate(rows):
            bits = bits[:width]
            c = i % 3
            d = 30 * (i // 3)
            left = [d + (nrows - 1) // 3, d + 3 * level + (nrows - 1) % 3, d + cols - 1][c]
            right = [d + cols - 1, d + (nrows - 1) // 3, d + 3 * level + (nrows - 1) % 3][c]
            record(c, bits[17:34], left)
            for j in range(cols):
                record(c, bits[34 + 17 * j:51 + 17 * j], words[i * cols + j])
            record(c, bits[34 + 17 * cols:51 + 17 * cols], right)
    if not covered():
        sys.exit("PDF417 clusters not covered")
    for c in range(3):
        for pattern in table[c]:
            widths = [len(run) for run in pattern.replace("01", "0 1").replace("10", "1 0").split()]
            if len(widths) != 8 or (widths[0] - widths[2] + widths[4] - widths[6] + 9) % 9 != 3 * c:
                sys.exit(f"pattern {pattern} does not belong to cluster {3 * c}")
    return [{v: p for p, v in t.items()} for t in table]


# MicroPDF417 versions: columns, rows, first left, centre and right row address patterns.
MICRO = {
    1: (1, 11, 1, 0, 9), 2: (1, 14, 8, 0, 8), 3: (1, 17, 36, 0, 36), 4: (1, 20, 19, 0, 19),
    5: (1, 24, 9, 0, 17), 6: (1, 28, 25, 0, 33), 7: (2, 8, 1, 0, 1), 8: (2, 11, 1, 0, 9),
    9: (2, 14, 8, 0, 8), 10: (2, 17, 36, 0, 36), 11: (2, 20, 19, 0, 19), 12: (2, 23, 9, 0, 17),
    13: (2, 26, 27, 0, 35), 14: (3, 6, 1, 1, 1), 15: (3, 8, 7, 7, 7), 16: (3, 10, 15, 15, 15),
    17: (3, 12, 25, 25, 25), 18: (3, 15, 37, 37, 37), 19: (3, 20, 1, 17, 33), 20: (3, 26, 1, 9, 17),
    21: (3, 32, 21, 29, 37), 22: (3, 38, 15, 31, 47), 23: (3, 44, 1, 25, 49), 24: (4, 4, 47, 19, 43),
    25: (4, 6, 1, 1, 1), 26: (4, 8, 7, 7, 7), 27: (4, 10, 15, 15, 15), 28: (4, 12, 25, 25, 25),
    29: (4, 15, 37, 37, 37), 30: (4, 20, 1, 17, 33), 31: (4, 26, 1, 9, 17), 32: (4, 32, 21, 29, 37),
    33: (4, 38, 15, 31, 47), 34: (4, 44, 1, 25, 49),
}


def harvest_micro_raps():
    side = {}
    centre = {}

    def record(table, number, pattern):
        old = table.setdefault(number, pattern)
        if old != pattern:
            sys.exit(f"row address pattern {number} read as {old} and {pattern}")

    seen = set()
    for cols in (1, 2, 3, 4):
        for length in range(1, 200, 1):
            rows = dump(["-b", "MICROPDF417", f"--cols={cols}"], "1" * length)
            nrows = len(rows)
            actual = {38: 1, 55: 2, 82: 3, 99: 4}.get(rows[0].rfind("1") + 1)
            version = next((v for v, m in MICRO.items() if m[0] == actual and m[1] == nrows), None)
            if version is None or version in seen:
                continue
            seen.add(version)
            vcols, _, left, mid, right = MICRO[version]
            for i, bits in enumerate(rows):
                record(side, (left - 1 + i) % 52 + 1, bits[0:10])
                pos = 10
                for j in range(vcols):
                    pos += 17
                    if (vcols == 3 and j == 0) or (vcols == 4 and j == 1):
                        record(centre, (mid - 1 + i) % 52 + 1, bits[pos:pos + 10])
                        pos += 10
                record(side, (right - 1 + i) % 52 + 1, bits[pos:pos + 10])
    if len(side) != 52 or len(centre) != 52:
        sys.exit(f"row address patterns not covered: {len(side)} side, {len(centre)} centre")
    return side, centre


def main():
    rng = random.Random(417)
    clusters = harvest_pdf417(rng)
    side, centre = harvest_micro_raps()
    out = []
    out.append("// Generated by tools/pdf417_gen_tables.py: bar-space patterns of the PDF417 codeword clusters")
    out.append("// and the MicroPDF417 row address patterns, leftmost module in the top bit.")
    out.append('#include "pdf417_patterns.h"')
    out.append("")
    out.append("namespace rpt::barcode {")
    out.append("")
    out.append("const std::uint32_t kPdf417Clusters[3][929] = {")
    for c in range(3):
        out.append("    {")
        values = [int(clusters[c][v], 2) for v in range(P)]
        for k in range(0, P, 10):
            out.append("        " + " ".join(f"0x{x:05X}," for x in values[k:k + 10]))
        out.append("    },")
    out.append("};")
    out.append("")
    for name, table in (("kMicroPdf417SideRap", side), ("kMicroPdf417CentreRap", centre)):
        out.append(f"const std::uint16_t {name}[52] = {{")
        values = [int(table[n], 2) for n in range(1, 53)]
        for k in range(0, 52, 13):
            out.append("    " + " ".join(f"0x{x:03X}," for x in values[k:k + 13]))
        out.append("};")
        out.append("")
    out.append("}  // namespace rpt::barcode")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
