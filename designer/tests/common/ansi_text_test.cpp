// Byte lengths and byte-limited cuts of texts in code page 932, checked against Python's cp932 codec.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "designer/core/common/ansi_text.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Every BMP character Python's cp932 codec encodes, with its byte length: "codepoint length" lines.
std::vector<std::pair<char32_t, int>> pythonCp932Lengths() {
    const std::string out = testRootStd() + "/cp932.txt";
    const std::string script =
        "import sys\n"
        "with open(sys.argv[1], 'w') as f:\n"
        "    for cp in range(0x10000):\n"
        "        if 0xD800 <= cp <= 0xDFFF: continue\n"
        "        try: b = chr(cp).encode('cp932')\n"
        "        except UnicodeEncodeError: continue\n"
        "        f.write('%d %d\\n' % (cp, len(b)))\n";
    const std::string scriptPath = testRootStd() + "/cp932.py";
    std::ofstream(scriptPath) << script;
    EXPECT_TOOL_OK("python3 " + scriptPath + " " + out);
    std::vector<std::pair<char32_t, int>> table;
    std::ifstream in(out);
    unsigned cp = 0;
    int length = 0;
    while (in >> cp >> length) table.emplace_back(static_cast<char32_t>(cp), length);
    return table;
}

QString fromCodePoint(char32_t cp) { return QString::fromUcs4(&cp, 1); }

}  // namespace

TEST(AnsiText, LenAnsiMatchesPythonCp932ForEveryBmpCharacter) {
    const auto table = pythonCp932Lengths();
    ASSERT_GT(table.size(), 9000u);
    int compared = 0;
    QString all;
    std::int32_t total = 0;
    for (const auto& [cp, length] : table) {
        const QString c = fromCodePoint(cp);
        // Python encodes five code points that glibc's CP932 has no character for (U+0080, U+F8F0-3);
        // the designer counts such a character as the one byte of "?", which is their length too.
        EXPECT_EQ(LenAnsi(c), length) << std::hex << static_cast<unsigned>(cp);
        all += c;
        total += length;
        ++compared;
    }
    EXPECT_EQ(LenAnsi(all), total);
    EXPECT_GT(compared, 9000);
}

TEST(AnsiText, LeftAnsiNeverEndsInALeadByte) {
    const QString text = QStringLiteral("aあbいｱ漢字c①ⅰ");  // 1+2+1+2+1+2+2+1+2+2 bytes
    ASSERT_EQ(LenAnsi(text), 16);
    for (int n = 0; n <= 17; ++n) {
        const QString cut = LeftAnsi(text, n);
        const QByteArray bytes = toCp932Lenient(cut);
        EXPECT_LE(bytes.size(), n) << n;
        EXPECT_TRUE(text.startsWith(cut)) << n;
        // One byte more would have split a character or gone past the end.
        if (n < 16) { EXPECT_GT(LenAnsi(text.left(cut.size() + 1)), n) << n; }
    }
    EXPECT_EQ(LeftAnsi(text, 0), QString());
    EXPECT_EQ(LeftAnsi(text, -3), QString());
    EXPECT_EQ(LeftAnsi(text, 2), QStringLiteral("a"));  // "あ" would need bytes 2 and 3
    EXPECT_EQ(LeftAnsi(text, 3), QStringLiteral("aあ"));
    EXPECT_EQ(LeftAnsi(text, 100), text);
}

TEST(AnsiText, LengthsOfTheExamplesAndTheLineBreakSets) {
    EXPECT_EQ(LenAnsi(QStringLiteral("漢字かAB")), 8);  // three double-byte and two single-byte
    const QString head = QStringLiteral(
        "、。，．・：；？！゛゜ヽヾゝゞ々ー’）〕］｝〉》」』】°'′″℃￠％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!%),.:;?]}｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ");
    const QString tail = QStringLiteral("‘（〔［｛〈《「『【￥＄$([\\{｢");
    EXPECT_EQ(head.size(), 82);
    EXPECT_EQ(tail.size(), 18);
    EXPECT_EQ(LenAnsi(head), 137);
    EXPECT_EQ(LenAnsi(tail), 30);
    EXPECT_TRUE(toCp932Lossless(head));
    EXPECT_TRUE(toCp932Lossless(tail));
}

TEST(AnsiText, LosslessConversionRefusesWhatWouldComeBackChanged) {
    struct Case {
        QString text;
        bool lossless;
    } cases[] = {
        {QStringLiteral("ページ1"), true},
        {QStringLiteral("~\\"), true},             // ASCII bytes stay as they are
        {QString(QChar(0x00A5)), false},         // yen sign: would come back as "\"
        {QString(QChar(0x2014)), false},         // em dash: CP932 has the horizontal bar instead
        {QStringLiteral("😀"), false},             // outside the BMP
        {QStringLiteral("한국어"), false},
        {QString(QChar(0xD800)), false},         // a lone surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(toCp932Lossless(c.text).has_value(), c.lossless) << c.text.toStdString();
    // The lenient form writes "?" for each character it cannot write, as lengths count them.
    EXPECT_EQ(toCp932Lenient(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(fromCp932(QByteArray("\x82\xa0\x82", 3)), QStringLiteral("あ\uFFFD"));
}
