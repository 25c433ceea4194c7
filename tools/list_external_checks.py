#!/usr/bin/env python3
"""Writes tests/external_checks.txt: the test cases that drive an external program (a PDF checker or
renderer, ImageMagick, a barcode reader, fontTools, Python) directly or through a test helper of
their file or of a test support file. ./run test runs them in the sanitizer build only; the build
without sanitizers leaves them out, since they would read the same output a second time. The cases
of tests/timed_checks.txt run in the build without sanitizers only, so they are never listed here.

A case the scan misses runs in both builds, which costs time and nothing else.
Usage: tools/list_external_checks.py > tests/external_checks.txt
"""
import glob
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# A call that starts an external program, or names one in a command line.
TOOL_CALL = re.compile(
    r'toolOutput\(|EXPECT_TOOL_OK|runTool\(|expectBarcodeReads|RunCommand\(|runCommand\(|EXPECT_PDF_VALID|'
    r'qpdfCheck|RequireTool|\bsystem\(|popen\(|mutoolDrawWarnings|pdfPageSizePoints|'
    r'"(pdftoppm|qpdf|zbarimg|ZXingReader|convert|compare|pdftotext|pdfinfo|pdffonts|mutool|python3|gs|java|'
    r'zint|identify|djpeg)\b')
TEST = re.compile(r'^(TEST|TEST_F|TEST_P)\((\w+),\s*(\w+)\)', re.M)
FUNCTION = re.compile(r'^[\w:<>&*, ]+?\b(\w+)\([^;{]*\)\s*(const\s*)?\{', re.M)
# Names too common to stand for a helper that runs a program.
TOO_COMMON = {'run', 'convert', 'fixtureFontDir', 'fontFileOf', 'streamOf', 'numbersFrom'}


def sources(pattern):
    return [f for f in glob.glob(os.path.join(ROOT, pattern), recursive=True) if '/build/' not in f]


def helpers_in(text):
    """The functions defined in text whose body runs an external program."""
    found = set()
    for m in FUNCTION.finditer(text):
        body = text[m.end():]
        end = body.find('\n}')
        if TOOL_CALL.search(body[:end if end > 0 else 4000]):
            found.add(m.group(1))
    return found - TOO_COMMON


def patterns(path):
    """The filter patterns in a list file (one a line, # comments)."""
    with open(path) as f:
        return {line.strip() for line in f if line.strip() and not line.startswith('#')}


support = set()
for f in sources('**/tests/**/*.h') + sources('**/tests/**/*.cpp') + sources('tests/support/*.h'):
    if not f.endswith('_test.cpp'):
        support |= helpers_in(open(f, errors='replace').read())

timed = patterns(os.path.join(ROOT, 'tests', 'timed_checks.txt'))
listed = []
for f in sources('**/*_test.cpp'):
    text = open(f, errors='replace').read()
    tests = list(TEST.finditer(text))
    helpers = support | helpers_in(text[:tests[0].start()] if tests else text)
    helper_call = re.compile(r'\b(' + '|'.join(map(re.escape, sorted(helpers))) + r')\(')
    for i, m in enumerate(tests):
        body = text[m.end():tests[i + 1].start() if i + 1 < len(tests) else len(text)]
        if not (TOOL_CALL.search(body) or helper_call.search(body)):
            continue
        kind, suite, case = m.groups()
        if f'{suite}.*' in timed or f'{suite}.{case}' in timed:
            continue
        listed.append(f'*{suite}.{case}/*' if kind == 'TEST_P' else f'{suite}.{case}')

print('# Written by tools/list_external_checks.py; see there.')
for name in sorted(set(listed)):
    print(name)
