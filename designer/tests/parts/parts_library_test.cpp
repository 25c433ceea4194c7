// The parts library without a window: the scanners, the font bookkeeping, the parts file and the
// File commands over a fake engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "designer/core/parts/parts_file.h"
#include "designer/core/parts/parts_layout.h"
#include "designer/core/parts/parts_library.h"
#include "designer/core/parts/parts_scan.h"
#include "designer/core/parts/parts_table.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"
#include "test_paths.h"

namespace rpt::designer::parts {
namespace {

// A grid line whose fonts are given per column: n columns, the font of column a at TAB item
// 5n + 10a, the other items edit formats that hold commas.
QByteArray gridLine(const std::vector<QByteArray>& columnFonts) {
    const auto n = static_cast<int>(columnFonts.size());
    // There are 15n + 1 items, so that the last index, 5n + 10n, is the font of the last column.
    // With two columns that makes 31 items, with the fonts at 20 and 30.
    std::vector<QByteArray> items(static_cast<std::size_t>(5 * n + 10 * n + 1), QByteArray("#,##0"));
    items[1] = QByteArray::number(n);
    for (int a = 1; a <= n; ++a) items[static_cast<std::size_t>(5 * n + 10 * a)] = columnFonts[static_cast<std::size_t>(a - 1)];
    QByteArray info;
    for (std::size_t i = 0; i < items.size(); ++i) info += (i ? "\t" : "") + items[i];
    // The byte length of the TAB text stands ahead of it. The text holds commas of its own, so a
    // reader cannot find its end by splitting the line at commas.
    return "9,-1,100,100,2000,400," + QByteArray::number(info.size()) + ",0,0,0,0,10,100,0,16777215," + info + "\r\n";
}

// A text object, with the font number as its second word. The length is counted in bytes, which
// matters for the CP932 text some tests pass.
QByteArray textLine(int font, const QByteArray& text = "T") {
    return "19," + QByteArray::number(font) + ",1,1,0,100,0,0,10,0,0,0,0,0,0,0,0,0,0,0,100,100,500,300,0,16777215,0,0," +
           QByteArray::number(text.size()) + ",0,0,0,0,0,0,0,0," + text + "\r\n";
}

// A part is its header line, with position and size in the last four words, followed by object
// lines that each bring their own CR LF.
QByteArray part(const QByteArray& lines, int x = 100, int y = 200, int w = 1000, int h = 500) {
    return "23015,0,0," + QByteArray::number(x) + ',' + QByteArray::number(y) + ',' + QByteArray::number(w) + ',' +
           QByteArray::number(h) + "\r\n" + lines;
}

// An empty clip leaves the line count empty as well. With a caption that is a caption-only slot,
// and without one it is an empty slot, which the parts file drops. The count is a fixed 1 even for
// parts of several lines, so it is not a measure of the lines held.
PartsTable tableOf(const std::vector<std::pair<QString, QByteArray>>& entries) {
    PartsTable t;
    t.resize(static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        t.g_strPartsCaption[i] = entries[i].first;
        t.g_strPartsClip[i] = entries[i].second;
        if (!entries[i].second.isEmpty()) t.g_strPartsLineCount[i] = "1";
    }
    return t;
}

TEST(PartsScan, LinesAndWordsFollowTheClipTextRules) {
    // Positions count from 1, so the line after the CR LF starts at 4, where the B stands. A
    // result of -1 means there is no further line.
    EXPECT_EQ(nextLine("A\r\nB", 1), 4);
    EXPECT_EQ(nextLine("A\r\nB", 4), -1);
    EXPECT_EQ(nextLine("A\r\n", 1), -1);        // the line break ends the text
    EXPECT_EQ(nextLine("A\r", 1), -1);          // a CR at the end
    EXPECT_EQ(nextLine("A\rB\r\nC", 1), 6);     // a lone CR goes with the character after it
    EXPECT_EQ(nextLine("A\r\r\nC", 1), -1);     // ... even when that is the CR of the next CR LF
    EXPECT_EQ(nextLine("", 1), -1);

    // Word 0 is 19, word 1 is the quoted a,b and word 2 is x. The CR LF ends the line, so the 9
    // after it belongs to no word here.
    const QByteArray line = "19,\"a,b\",x\r\n9";
    QByteArray word;
    std::int32_t stop = 0;
    // The result is the length of the word without its quotes, 3 here, and stop is the position of
    // the separator that ended it.
    EXPECT_EQ(getWord(1, 1, line.size(), line, word, stop), 3);
    EXPECT_EQ(word, "a,b");
    EXPECT_EQ(stop, 9);  // the comma after the word
    // A word past the end of the line is empty with length 0, and only a negative index gives -1.
    EXPECT_EQ(getWord(3, 1, line.size(), line, word, stop), 0);
    EXPECT_EQ(word, "");
    EXPECT_EQ(stop, 11);  // the CR
    EXPECT_EQ(getWord(-1, 1, line.size(), line, word, stop), -1);
    EXPECT_EQ(getWord(0, 1, 2, "1,2", word, stop), 1);
    // With a length of 2 the scan sees just the 1 and its comma, so the second word is empty and
    // stop is one past that length.
    EXPECT_EQ(getWord(1, 1, 2, "1,2", word, stop), 0);  // textLen bounds the scan
    EXPECT_EQ(stop, 3);
    EXPECT_EQ(getWordTab(1, 1, 7, "a\t\"b\tc", word, stop), 2);
    EXPECT_EQ(word, "\"b");  // quotes are ordinary between TABs

    // Blanks around a number and leading zeros are accepted. Anything else in the word, an empty
    // word or a value outside 32 bits gives no number, not a partial one. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int literal.
    for (const auto& [text, value] : std::vector<std::pair<QByteArray, std::optional<std::int32_t>>>{
             {"12", 12}, {" -1 ", -1}, {"0003", 3}, {"", std::nullopt}, {"1a", std::nullopt}, {"-", std::nullopt},
             {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483648", -2147483647 - 1}})
        EXPECT_EQ(wordNumber(text), value) << text.constData();
}

TEST(PartsFonts, UsedFontsInFirstUseOrderWithGridColumns) {
    // The first part brings 5, then 3 from the grid, whose second column repeats 5. The last part
    // repeats 3 and adds 12, and its line of type 1 brings no font although a 7 follows. That
    // leaves 5,3,12 in the order of first use.
    const auto t = tableOf({{"a", part(textLine(5) + gridLine({"0003", "0005"}))},
                            {"", {}},
                            {"b", part(textLine(3) + "20,12,rest\r\n" + "1,7,group\r\n")}});
    const auto fonts = GetAccessFontCount(t);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->list, "5,3,12,");

    // The bad words are a line type, a text font and a grid font. One of them is enough to fail
    // the whole count, and partFontsReadable has to refuse the same parts.
    for (const QByteArray& bad : {QByteArray("x,1\r\n"), QByteArray("19,z\r\n"), gridLine({"00a3"})}) {
        EXPECT_FALSE(GetAccessFontCount(tableOf({{"", part(bad)}}))) << bad.constData();
        EXPECT_FALSE(partFontsReadable(part(bad)));
    }
}

TEST(PartsFonts, RenumberingLooksEachNumberUpOnce) {
    // The list holds pairs of old and new number. Font 3 becomes 7 in the text line and in the
    // grid, where it keeps its four digits, and font 4 has no pair and stays.
    auto t = tableOf({{"", part(textLine(3) + textLine(4) + gridLine({"0003", "0004"}))}});
    PartsFontNoChange(t, 1, "3,7,");
    EXPECT_EQ(t.g_strPartsClip[0], part(textLine(7) + textLine(4) + gridLine({"0007", "0004"})));

    // The new number of the first pair is the old number of the second. Applying the pairs one
    // after the other over the text would turn 1 into 2 and then into 3, so each number may be
    // looked up just once.
    auto chain = tableOf({{"", part(textLine(1) + textLine(2) + gridLine({"0001", "0002"}))}});
    PartsFontNoChange(chain, 1, "1,2,2,3,");
    EXPECT_EQ(chain.g_strPartsClip[0], part(textLine(2) + textLine(3) + gridLine({"0002", "0003"})));

    EXPECT_EQ(readFontPairs("1,2,3,"), (std::vector<std::pair<int, int>>{{1, 2}}));  // partner missing
    // The empty word ends the list, so the pair 3,4 behind it is not read.
    EXPECT_EQ(readFontPairs("1,2,,3,4,"), (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST(PartsClipboard, APartNeedsItsHeaderAndOneObjectLine) {
    // The 77 and the 3 in the header come back as zeros, while position and size are kept and also
    // handed out as numbers.
    const auto good = GetClipboardParts("23015,77,3,10,20,300,400\r\n19,1,x\r\n20,1,y");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->lineCount, 2);  // the last line counts without its CR LF
    EXPECT_EQ(good->text, "23015,0,0,10,20,300,400\r\n19,1,x\r\n20,1,y");
    EXPECT_EQ((std::array{good->x, good->y, good->width, good->height}), (std::array{10, 20, 300, 400}));
    // In order: no text, a header one number short, a width that is not a number, another first
    // word, a header without a line break, and a header with nothing after it.
    for (const QByteArray& bad : {QByteArray(""), QByteArray("23015,0,0,1,2,3\r\n19\r\n"),
                                  QByteArray("23015,0,0,1,2,x,4\r\n19\r\n"), QByteArray("23016,0,0,1,2,3,4\r\n19\r\n"),
                                  QByteArray("23015,0,0,1,2,3,4"), QByteArray("23015,0,0,1,2,3,4\r\n")})
        EXPECT_FALSE(GetClipboardParts(bad)) << bad.constData();
}

TEST(PartsRecent, AListedPathKeepsItsPlaceAndTheSeventhDropsTheOldest) {
    std::array<QString, 8> recent{};
    // New paths go to the front, so after six of them the list runs from 6 down to 1 and path 3
    // stands at index 3.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(AddLastFileName(recent, QStringLiteral("/p/%1.tpt").arg(i)));
    // False means that nothing changed: the path is already listed and is not moved to the front.
    EXPECT_FALSE(AddLastFileName(recent, QStringLiteral("/p/3.tpt")));
    EXPECT_EQ(recent[3], QStringLiteral("/p/3.tpt"));
    EXPECT_TRUE(AddLastFileName(recent, QStringLiteral("/p/7.tpt")));
    EXPECT_EQ(recent[0], QStringLiteral("/p/7.tpt"));
    EXPECT_EQ(recent[5], QStringLiteral("/p/2.tpt"));  // 1 fell out
    // The array has eight places but the list uses the first six, so the path pushed out does not
    // move on into the seventh.
    EXPECT_TRUE(recent[6].isEmpty());
    EXPECT_TRUE(AddLastFileName(recent, QStringLiteral("/p/7.TPT")));  // letter case makes another entry
}

TEST(PartsLayout, GridScrollAndThumbnailPlacement) {
    // 15 twips a pixel: thumbnails 1215 × 1095, captions 435: pitches 1335 and 1650.
    PartsGridInput in{3 * 1335 + 10, 2 * 1650 + 10, 1215, 1095, 435, 12};
    // 4015 / 1335 gives 3 columns and 3310 / 1650 gives 2 rows. Twelve slots need 4 rows, so 2 of
    // them lie below and the scroll bar runs from 0 to 2.
    const auto grid = layOutPartsGrid(in);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_TRUE(grid.scrollVisible);
    EXPECT_EQ(grid.scrollMaximum, 2);
    // Scrolling by 2 rows skips 2 × 3 = 6 slots. Of 12 that leaves 6, and of 11 it leaves 5, so
    // the last place stays free.
    EXPECT_EQ(shownAtScroll(grid, 12, 2), 6);
    EXPECT_EQ(shownAtScroll(grid, 11, 2), 5);
    in.usableHeight = 1000;  // too low for a row
    EXPECT_EQ(layOutPartsGrid(in).rows, 0);
    EXPECT_EQ(layOutPartsGrid(in).shown, 0);
    EXPECT_EQ(layOutPartsGrid(in).scrollMaximum, 4);  // every row of slots lies below
    in.usableWidth = 100;  // too narrow still has one column
    EXPECT_EQ(layOutPartsGrid(in).columns, 1);
    in = {5000, 5000, 1215, 1095, 435, 2};
    // Two parts fit into the first row of three, so no scroll bar is needed, and shown is the
    // number of parts and not of places.
    EXPECT_FALSE(layOutPartsGrid(in).scrollVisible);
    EXPECT_EQ(layOutPartsGrid(in).shown, 2);

    struct Case {
        int w, h, zoom, offX, offY;
    };
    // A large part is zoomed so that it fills at most 80 percent of the thumbnail, taking the
    // smaller ratio of its two sides, and is then centred. The second case is drawn at 40 percent
    // as 972 × 438, which leaves (1215 - 972) / 2 = 121.5 and (1095 - 438) / 2 = 328.5. Halves
    // round to the even number, giving 122 and 328.
    for (const Case& c : {Case{500, 400, 100, 358, 348},       // small: real size, centred
                          Case{2430, 1095, 40, 122, 328},      // wide: 1215 × 80 / 2430; 121.5, 328.5 to even
                          Case{1000, 5475, 16, 528, 110},      // tall: 1095 × 80 / 5475 = 16
                          Case{1944, 100, 50, 122, 522}}) {    // 97200 / 1944 = 50; 522.5 to even
        const auto p = placeInThumbnail(1215, 1095, c.w, c.h);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->zoom, c.zoom) << c.w << "x" << c.h;
        EXPECT_EQ(p->offsetX, c.offX) << c.w << "x" << c.h;
        EXPECT_EQ(p->offsetY, c.offY) << c.w << "x" << c.h;
    }
    // A width or height of 0 gives no placement at all, which also keeps the zoom from dividing by
    // it.
    EXPECT_FALSE(placeInThumbnail(1215, 1095, 0, 300));  // a line: nothing drawn
    EXPECT_FALSE(placeInThumbnail(1215, 1095, 300, 0));
}

class PartsFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(testRoot()).filePath(name); }
    // A file that cannot be opened reads as empty, so a test that expects contents fails on the
    // comparison.
    static QByteArray fileBytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed assertion leaves just this helper, not the test that called it. The file is closed
    // on return, so its bytes are on disk for the next reader.
    static void writeBytes(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(PartsFileTest, EmptySlotsVanishAndItemsComeBackTrimmed) {
    const QByteArray a = part(textLine(0, "\"inch\" mark"));
    const QByteArray c = part(textLine(1));
    // Of the five entries the two without caption and clip vanish. The one with a caption alone is
    // kept, with an empty clip and an empty line count.
    auto t = tableOf({{QStringLiteral("  箱 "), a}, {"", {}}, {QStringLiteral("only \"caption\""), {}}, {"", {}}, {"c", c}});
    const QByteArray bytes = writePartsFile(t, 2, "0,ＭＳ ゴシック,1,49,128,1,Arial,1,34,0,");
    const auto read = parsePartsFile(bytes);
    ASSERT_TRUE(std::holds_alternative<PartsFileContent>(read));
    const auto& got = std::get<PartsFileContent>(read);
    // Captions lose the blanks around them, and the quotes inside a caption come back although
    // items are themselves quoted.
    EXPECT_EQ(got.captions, (std::vector<QString>{QStringLiteral("箱"), QStringLiteral("only \"caption\""), "c"}));
    EXPECT_EQ(got.clips, (std::vector<QByteArray>{a, {}, c}));  // CR LF kept, quotes whole
    EXPECT_EQ(got.lineCounts, (std::vector<QByteArray>{"1", {}, "1"}));
    EXPECT_EQ(got.fontCount, 2);
    // The font text is handed back without the NUL that ends it in the file.
    EXPECT_EQ(got.fontInfo, "0,ＭＳ ゴシック,1,49,128,1,Arial,1,34,0,");
    // The clip text's closing quote stands at the start of a line, and the font text ends in NUL.
    EXPECT_TRUE(bytes.contains("\r\n\"\r\n"));
    // The length is given because a QByteArray made from a plain literal would stop at the NUL.
    EXPECT_TRUE(bytes.endsWith(QByteArray("0,\0\"\r\n", 6)));
    // Files without quotes in their items are as they always were.
    auto plain = tableOf({{"p", c}});
    // The layout in full: the first number with the count of parts, then caption, line count and
    // clip for each part, then the font count and the font text. Without fonts the last item is an
    // empty pair of quotes with no NUL.
    EXPECT_EQ(writePartsFile(plain, 0, {}), "20239,1\r\n\"p\"\r\n\"1\"\r\n\"" + c + "\"\r\n0\r\n\"\"\r\n");
}

TEST_F(PartsFileTest, PythonReadsTheFileByItsLayout) {
    // The caption is a QString that the writer must encode, while the clip text is already in
    // CP932 and has to pass through byte for byte.
    auto t = tableOf({{QStringLiteral("部品"), part(textLine(0, pythonCp932(QStringLiteral("部品テキスト"))))}});
    const QString file = path(QStringLiteral("python.tpt"));
    {
        // The block closes the file before Python opens it; otherwise the bytes might still sit in
        // the buffer.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(writePartsFile(t, 1, pythonCp932(QStringLiteral("0,ＭＳ ゴシック,1,49,128,"))));
    }
    // A reader written from the layout alone, decoding with Python's own cp932 codec.
    const QString reader = QStringLiteral(R"(
import sys
t = open(sys.argv[1], 'rb').read().decode('cp932')
head, rest = t.split('\r\n', 1)
magic, n = map(int, head.split(','))
items = []
for _ in range(3 * n):
    assert rest[0] == '"'
    end = rest.index('"', 1)
    items.append(rest[1:end])
    rest = rest[rest.index('\r\n', end) + 2:]
f, rest = rest.split('\r\n', 1)
assert rest[0] == '"' and rest.endswith('\x00"\r\n')
print(magic, n, items[0], items[1], '部品テキスト' in items[2], items[2].endswith('\r\n'), f, rest[1:-4])
)");
    // The script goes to Python as an argument and through no shell, so its quotes need no
    // escaping. It looks for the next quote to end an item, which works because the items written
    // here hold none.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), reader, file});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The two True values say that the decoded text is found in the clip and that the clip still
    // ends in CR LF.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("20239 1 部品 1 True True 1 0,ＭＳ ゴシック,1,49,128,"));
    EXPECT_TRUE(fileBytes(file).contains(pythonCp932(QStringLiteral("部品テキスト"))));
}

TEST_F(PartsFileTest, BrokenFilesAreRefusedWithTheirReason) {
    // The whole file is checked first, so the refusals below come from the cuts and not from the
    // file itself.
    const QByteArray good = writePartsFile(tableOf({{"a", part(textLine(2) + gridLine({"0001"}))}}), 1, "2,Arial,1,34,0,");
    ASSERT_TRUE(std::holds_alternative<PartsFileContent>(parsePartsFile(good)));
    // Every cut of a whole file before its last quote is refused, wherever it falls.
    for (qsizetype n = 0; n < good.size() - 2; ++n)
        EXPECT_TRUE(std::holds_alternative<PartsFileError>(parsePartsFile(good.first(n)))) << "cut at " << n;

    // Gives the reason of a refusal, or nothing when the file was read, so one comparison covers
    // both outcomes.
    const auto error = [](const QByteArray& bytes) {
        const auto r = parsePartsFile(bytes);
        return std::holds_alternative<PartsFileError>(r) ? std::optional(std::get<PartsFileError>(r)) : std::nullopt;
    };
    // One whole part as it stands in a file: caption, line count and clip, each in quotes. The
    // cases put their own start and end around it, so that each has a single fault.
    const QByteArray body = "\"a\"\r\n\"1\"\r\n\"" + part(textLine(2)) + "\"\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        PartsFileError error;
    };
    const QByteArray face40(40, 'F');
    const QByteArray end = QByteArray(1, '\0') + "\"\r\n";  // the font text's NUL and closing quote
    // The reason depends on where the reading stops. With three parts announced and one held, the
    // reader meets the unquoted 0 where the next caption should stand and reports a bad item. The
    // count of 2147483647 has to be answered as truncated. A face name of 40 bytes is refused and
    // so is one with a comma, since the comma separates the entries of the font text.
    for (const Case& c : std::vector<Case>{
             {"other magic", "20240,1\r\n" + body + "0\r\n\"\"\r\n", PartsFileError::NotPartsFile},
             {"no count", "20239\r\n" + body, PartsFileError::NotPartsFile},
             {"zero parts", "20239,0\r\n0\r\n\"\"\r\n", PartsFileError::NoParts},
             {"more announced than held", "20239,3\r\n" + body + "0\r\n\"\"\r\n", PartsFileError::BadItem},
             {"huge count", "20239,2147483647\r\n" + body, PartsFileError::Truncated},
             {"unquoted caption", "20239,1\r\na\r\n", PartsFileError::BadItem},
             {"line count not a number", "20239,1\r\n\"a\"\r\n\"x\"\r\n\"" + part(textLine(2)) + "\"\r\n0\r\n\"\"\r\n",
              PartsFileError::BadPart},
             {"part without header", "20239,1\r\n\"a\"\r\n\"1\"\r\n\"19,1\r\n\"\r\n0\r\n\"\"\r\n", PartsFileError::BadPart},
             {"font word not a number", "20239,1\r\n\"a\"\r\n\"1\"\r\n\"" + part("19,F,x\r\n") + "\"\r\n0\r\n\"\"\r\n",
              PartsFileError::BadPart},
             {"font count not a number", "20239,1\r\n" + body + "x\r\n\"\"\r\n", PartsFileError::BadItem},
             {"fewer fonts than counted", "20239,1\r\n" + body + "2\r\n\"2,Arial,1,34,0," + end, PartsFileError::BadFontInfo},
             {"face of 40 bytes", "20239,1\r\n" + body + "1\r\n\"2," + face40 + ",1,34,0," + end, PartsFileError::BadFontInfo},
             {"face with a comma", "20239,1\r\n" + body + "1\r\n\"2,A,b,1,34,0," + end, PartsFileError::BadFontInfo},
             {"charset out of range", "20239,1\r\n" + body + "1\r\n\"2,Arial,1,34,300," + end, PartsFileError::BadFontInfo},
         })
        EXPECT_EQ(error(c.bytes), c.error) << c.what;
    // A face of 33 bytes, the most a font entry holds, is taken.
    EXPECT_EQ(error("20239,1\r\n" + body + "1\r\n\"2," + QByteArray(33, 'F') + ",1,34,0," + end), std::nullopt);
}

// The window as the file commands see it: FormCreate sizes the table, the rest is recorded.
class RecordingPartsView final : public PartsWindowView {
public:
    // The view works on the same table as the library, by reference, so the table has to outlive
    // it.
    explicit RecordingPartsView(PartsTable& t) : table(t) {}
    // The table gets its size here and not in the library call itself, so a view that left out the
    // resize would give the library no slots to fill.
    void FormCreate(std::int32_t n) override {
        table.resize(n);
        created.push_back(n);
    }
    void setFileLabel(const QString& p) override { label = p; }
    void setRecentFiles(const std::array<QString, 6>& e) override { recent = e; }
    void bringToFront() override { ++fronts; }
    PartsTable& table;
    std::vector<std::int32_t> created;
    QString label;
    std::array<QString, 6> recent{};
    int fronts = 0;
};

// The commands run over two engines: the document, whose answers are scripted, and the parts
// context, which is created so that it has a handle. The table is declared before the view and the
// log before the panels, because the later members are built from the earlier ones.
class PartsCommandsTest : public PartsFileTest {
protected:
    PartsCommandsTest() { partsEngine.create(); }
    // Each call makes a new library over the same members. What must last from one command to the
    // next therefore lives in the table and the state.
    PartsLibrary library() {
        return PartsLibrary(table, state, document, partsEngine, view,
                            PartsLibraryServices{messages, &files, &panels});
    }
    PartsTable table;
    DesignerState state;
    FakeEngineApi document, partsEngine;
    RecordingPartsView view{table};
    RecordingMessages messages;
    FakeFileDialog files;
    CallLog log;
    FakeSidePanelServices panels{log};
};

TEST_F(PartsCommandsTest, SavingWarnsWhenTheDocumentLacksAFontAndWritesFewer) {
    table = tableOf({{"a", part(textLine(2) + textLine(9))}});
    // The part uses fonts 2 and 9, but the document answers with one font, so one of the two is
    // lacking.
    document.scriptText("zevGetFontInfo", "2,Arial,1,34,0,");
    document.scriptResult("zevGetFontInfo", 1);  // font 9 is not in the document
    const QString file = path(QStringLiteral("fewer.tpt"));
    // The lack of a font is reported, yet the result is 0 and the file is written.
    EXPECT_EQ(library().PartsFileWrite(file), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, kPartsTitle);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    // The document is asked for the numbers the parts use, in the order of their first use.
    EXPECT_EQ(document.calls().back().bytes[0], "2,9,");
    const auto read = readPartsFile(file);
    ASSERT_TRUE(std::holds_alternative<PartsFileContent>(read));
    // The count in the file is the number of fonts the document gave, 1, and not the 2 that were
    // asked for. A count of 2 over one entry would be refused on reading.
    EXPECT_EQ(std::get<PartsFileContent>(read).fontCount, 1);
}

TEST_F(PartsCommandsTest, ReadingRenumbersByTheDocumentAndCopiesItsFontsOnlyWhenSomeWereAdded) {
    const QString file = path(QStringLiteral("fonts.tpt"));
    writeBytes(file, writePartsFile(tableOf({{"a", part(textLine(3) + gridLine({"0003", "0004"}))}}), 2,
                                    "3,Alpha,1,34,0,4,Beta,1,34,0,"));
    // The document takes font 3 of the file under its own number 7 and reports one font added.
    // Font 4 is not in the answer, so it keeps its number.
    document.scriptText("zevCheckFontInfo", "3,7,");
    document.scriptResult("zevCheckFontInfo", 1);
    EXPECT_EQ(library().OpenPartsFile(file), 0);
    EXPECT_EQ(table.g_strPartsClip[0], part(textLine(7) + gridLine({"0007", "0004"})));
    // The number of added fonts is passed on to the side panels, so their font list can follow.
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("AddFileFonts(1)")});
    // The check comes first, because the copy into the parts context is made only when it has
    // added something.
    EXPECT_EQ(document.callNames(), (std::vector<std::string>{"zevCheckFontInfo", "zevCopyFontInfo"}));
    EXPECT_EQ(document.calls().back().numbers[1], partsEngine.handle());
    EXPECT_EQ(table.g_strPartsFile, file);
    EXPECT_EQ(view.label, file);
    EXPECT_EQ(view.created, std::vector<std::int32_t>{1});

    // Fonts all known under their numbers: nothing appended, nothing copied, nothing changed.
    document.clearCalls();
    document.scriptText("zevCheckFontInfo", "");
    EXPECT_EQ(library().OpenPartsFile(file), 0);
    EXPECT_EQ(document.callNames(), std::vector<std::string>{"zevCheckFontInfo"});
    // The file still holds 3 and 4, as the renumbering of the first reading was made in the table
    // and not on disk.
    EXPECT_EQ(table.g_strPartsClip[0], part(textLine(3) + gridLine({"0003", "0004"})));

    // A failed copy into the parts context: reported, and the table stays as it was.
    table.g_strPartsCaption[0] = QStringLiteral("kept");
    // The check reports two added fonts, which makes the copy necessary, and the copy then fails.
    document.scriptResult("zevCheckFontInfo", 2);
    document.scriptResult("zevCopyFontInfo", -1);
    EXPECT_EQ(library().OpenPartsFile(file), -1);
    // Two messages appear for the one failure: first the font copy as the cause, then the general
    // one that no parts were read.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, kFontCopyFailedText);
    EXPECT_EQ(messages.shown[1].text, kNoPartsText);
    EXPECT_EQ(table.g_strPartsCaption[0], QStringLiteral("kept"));
}

TEST_F(PartsCommandsTest, ARefusedFileLeavesTableFileAndFlag) {
    const QString good = path(QStringLiteral("good.tpt"));
    writeBytes(good, writePartsFile(tableOf({{"a", part(textLine(0))}, {"b", part(textLine(0))}}), 0, {}));
    const QByteArray whole = fileBytes(good);
    const QString cut = path(QStringLiteral("cut.tpt"));
    // The last nine bytes are the line break after the clip, the font count and the empty font
    // text. What is left ends exactly at the clip's closing quote, so the part is whole and the
    // file is still refused.
    writeBytes(cut, whole.first(whole.size() - 9));
    EXPECT_EQ(library().OpenPartsFile(good), 0);
    // The flag is set by hand after the good file was read, so the loop can show that a refusal
    // does not clear it.
    table.g_lngPartsModified = 1;
    // A cut file and one that does not exist give the same message, and both leave the earlier
    // table in use.
    for (const QString& bad : {cut, path(QStringLiteral("missing.tpt"))}) {
        EXPECT_EQ(library().OpenPartsFile(bad), -1);
        EXPECT_EQ(messages.shown.back().text, kNoPartsText);
        EXPECT_EQ(messages.shown.back().icon, MessageIcon::Exclamation);
        EXPECT_EQ(table.g_lngPartsCount, 2);
        EXPECT_EQ(table.g_strPartsCaption[1], QStringLiteral("b"));
        EXPECT_EQ(table.g_strPartsFile, good);
        EXPECT_EQ(table.g_lngPartsModified, 1);
    }
}

TEST_F(PartsCommandsTest, FileCommandsAskBeforeDroppingAndKeepTheRecentList) {
    state.PartsDir = QStringLiteral("/parts");
    // Its line is of type 1, which names no font, so the saves below need no scripted font answer.
    table = tableOf({{"a", part("1,100,100,50,50\r\n")}});  // a part without fonts
    table.g_lngPartsModified = 1;
    // One library serves the whole sequence, and each step builds on the file, the flag and the
    // recent list the step before left behind.
    auto lib = library();

    // New with unsaved parts asks; No keeps them.
    messages.answers = {MessageAnswer::No};
    lib.mnuFileNew_Click();
    EXPECT_EQ(messages.shown.back().text, kUnsavedText);
    EXPECT_EQ(table.g_strPartsCaption[0], QStringLiteral("a"));

    // Save under a new name: the dialog's request, then the program's own question over an
    // existing file; No writes nothing and brings the window to the front.
    const QString target = path(QStringLiteral("saved.tpt"));
    // The target exists already, with contents that show whether the refused save has touched it.
    writeBytes(target, "old");
    files.answer = target;
    messages.answers = {MessageAnswer::No};
    lib.mnuFileOverWrite_Click();  // no current file: saves under a new name
    ASSERT_EQ(files.saved.size(), 1u);
    EXPECT_EQ(files.saved[0].filter, kPartsSaveFilter);
    EXPECT_EQ(files.saved[0].initialFolder, QStringLiteral("/parts"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("ファイル(") + target + QStringLiteral(")に上書きしてもよろしいですか。"));
    EXPECT_EQ(fileBytes(target), "old");
    EXPECT_EQ(view.fronts, 1);
    messages.answers = {MessageAnswer::Yes};
    // The same target again, now with Yes: the old contents are replaced, the flag is cleared, and
    // the path becomes the current file and the first recent one.
    lib.mnuFileSave_Click();
    EXPECT_TRUE(fileBytes(target).startsWith("20239,1\r\n"));
    EXPECT_EQ(table.g_lngPartsModified, 0);
    EXPECT_EQ(table.g_strPartsFile, target);
    EXPECT_EQ(state.g_strLastParts[0], target);
    EXPECT_EQ(view.recent[0], target);

    // Open with unsaved changes overwrites the current file first, without a question.
    table.g_strPartsCaption[0] = QStringLiteral("changed");
    table.g_lngPartsModified = 1;
    // The number of messages is kept, so that the open can be shown to ask nothing.
    const auto asked = messages.shown.size();
    files.answer = target;
    lib.mnuFileOpen_Click();
    EXPECT_EQ(messages.shown.size(), asked);
    EXPECT_EQ(files.opened.back().filter, kPartsFilter);
    EXPECT_EQ(table.g_strPartsCaption[0], QStringLiteral("changed"));  // saved, then read back
    EXPECT_EQ(table.g_lngPartsModified, 0);
    EXPECT_EQ(state.g_strLastParts[1], QString());  // a listed path keeps its place

    // A recent file with unsaved parts asks first; Yes opens it.
    table.g_strPartsCaption[0] = QStringLiteral("dropped");
    table.g_lngPartsModified = 1;
    messages.answers = {MessageAnswer::Yes};
    // Entry 0 is the saved target. It still holds the caption changed, because after Yes the
    // caption dropped is given up and not saved first, unlike with the Open command above.
    lib.mnuFileLastFile_Click(0);
    EXPECT_EQ(messages.shown.back().text, kUnsavedText);
    EXPECT_EQ(table.g_strPartsCaption[0], QStringLiteral("changed"));
}

}  // namespace
}  // namespace rpt::designer::parts
