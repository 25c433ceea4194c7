// Label sheets: the line format against Python's cp932 codec, the checks of a line before it is
// applied, the file read and rewritten in a real temporary folder, registering and deleting, the
// fitting of a label size and the preview on a recording painter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/dialogs/label_sample.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// The line as Python's cp932 codec writes it, with the CR LF that ends it.
QByteArray pythonCp932Line(const QString& text) { return pythonCp932(text + QStringLiteral("\r\n")); }

// A4 portrait in millimetres, 5-mm left and top margins, a 200 x 287 mm print area and 2 x 6 labels
// of 100 x 47.8 mm without gaps.
LabelSheetValues a4TwelveLabels() {
    // Lengths are whole twentieths of a point, 1440 to the inch, so millimetres round: 210 mm is
    // 210 / 25.4 * 1440 = 11905.5, kept as 11906, and 47.8 mm becomes 2710. The two labels across
    // take 2 * 5669 = 11338 of the 11339 available, and the six down take 16260 of 16271, so the
    // sheet fits its print area. Several tests spell these numbers out in expected lines, so a
    // change here has to be repeated there.
    LabelSheetValues v;
    v.paperSize = 5;
    v.userSizeIndex = 0;
    v.paperOrient = 1;
    v.unit = 0;
    v.paperWidth = 11906;
    v.paperHeight = 16838;
    v.drawWidth = 11339;
    v.drawHeight = 16271;
    v.drawMarginX = 283;
    v.drawMarginY = 283;
    v.labelSize = {5669, 2710};
    v.labelGap = {0, 0};
    v.labelNo = {2, 6};
    v.labelPrint = -1;
    return v;
}

// Empties the folder before creating it, so files left by an earlier run cannot affect a test that
// checks for a missing file or lists what is in the folder. Each test passes its own name, because
// a second call with the same name wipes what the first caller wrote.
QString folder(const QString& name) {
    const QString dir = testRoot() + QLatin1Char('/') + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// The ASSERT macros return from the function they stand in, which is why this helper returns void.
// A failure is recorded here, but the calling test goes on with its next statement. The file is
// closed when f goes out of scope, before the code under test opens the path.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The marker text keeps a file that cannot be opened apart from one that is empty. The test that
// deletes every sheet depends on this, since it expects an existing file of zero bytes.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Tests compare the whole request, so a changed icon, title or button set fails them just as a
// changed text does.
const MessageRequest kNotSetWarning{kLabelFileNotSetMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok};
const MessageRequest kWriteFailedError{kLabelFileWriteFailedMessage, kFormInfoTitle, MessageIcon::Critical, MessageButtons::Ok};

}  // namespace

TEST(LabelSheetLine, TheA4SheetIsWrittenAsPythonsCp932AndReadsBackToItsValues) {
    const QString name = QStringLiteral("A4 12面");
    const auto line = formatLabelSheetLine(name, a4TwelveLabels());
    ASSERT_TRUE(line.has_value());
    // The expected bytes come from Python's codec and not from the code under test, so an encoding
    // mistake made alike in writing and reading still shows. The line holds 18 fields: the name,
    // then 17 integers in the order in which a4TwelveLabels sets its members, with pairs written
    // across first and down second.
    EXPECT_EQ(joinLabelDefinitionFile({{*line, name}}),
              pythonCp932Line(QStringLiteral("A4 12面,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1")));
    EXPECT_EQ(parseLabelSheetLine(*line, 1), a4TwelveLabels());
    EXPECT_EQ(labelSheetName(*line), name);
    // A name with no exact CP932 form cannot make a line.
    EXPECT_FALSE(formatLabelSheetLine(QStringLiteral("ラベル😀"), a4TwelveLabels()).has_value());
}

// The name is the text before the first comma, or the whole line if there is none. Quotes go
// before the blanks are trimmed: a quoted pair followed by a blank first leaves one blank and then
// nothing, which gives the empty name.
TEST(LabelSheetLine, NamesDropQuotesAndOuterBlanks) {
    const struct {
        QByteArray line;
        QString name;
    } cases[] = {
        {"\"Sheet\" ,5", QStringLiteral("Sheet")},
        {"  a \"b\" c  ,1,2", QStringLiteral("a b c")},
        {"no comma at all", QStringLiteral("no comma at all")},
        {"\"\" ,5,0", QString()},
        {"   ", QString()},
        {",5,0,1", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(labelSheetName(c.line), c.name) << c.line.toStdString();
}

// The second argument of the parser is the number of user-defined paper sizes, here 3, so indexes
// 0 to 2 name an existing one. Most refused lines differ from the good line in a single field, so
// a failure points at one rule. The limits are tested from both sides: 20 across and 40 down pass,
// while 21 or 41 fail.
TEST(LabelSheetLine, OnlyLinesTheDialogCanShowAreAccepted) {
    const QByteArray good = "n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1";
    const struct {
        QByteArray line;
        bool accepted;
    } cases[] = {
        {good, true},
        {good + ",extra,\"fields\"", true},
        {"n, 5 ,0, 1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,+2,6,-1", true},
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6", false},  // 17 fields
        {"n", false},
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,", false},       // empty field
        {"n,5,0,1,0,11906,1.5,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},       // not an integer
        {"n,\"5\",0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // quotes stay in fields
        {"n,5,0,1,0,+-1,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},
        {"n,5,0,1,0,2147483648,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // beyond 32 bits
        {"n,2,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},      // paper code
        {"n,13,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},
        {"n,5,0,3,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // orientation
        {"n,5,0,1,2,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // unit
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,0,6,-1", false},  // labels across
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,21,6,-1", false},
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,20,40,-1", true},
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,41,-1", false},  // labels down
        {"n,5,0,1,0,11906,16838,11339,16271,-283,283,5669,2710,0,0,2,6,-1", false},  // negative margin
        {"n,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,-1,2,6,-1", false},  // negative gap
        {"n,11,3,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // index beyond 3 sizes
        {"n,5,3,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", true},    // carried by a standard paper
        {"n,5,30,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // beyond any setting
        {"n,5,-2,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},
        {"n,5,-1,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", true},
        {"n,11,2,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", true},
        {"n,12,-1,1,1,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1", false},  // user size without one
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLabelSheetLine(c.line, 3).has_value(), c.accepted) << c.line.toStdString();
}

TEST(LabelDefinitionFile, LinesComeBackByteForByteAndSheetlessLinesDisappear) {
    const QString path = folder(QStringLiteral("labels_roundtrip")) + QStringLiteral("/labels.txt");
    // This line and the next hold things that formatting from parsed values would lose: quotes,
    // outer blanks and extra fields. They can only come back unchanged if the table keeps the
    // original bytes of each line.
    const QByteArray quoted = "\"Quoted\" ,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1";
    const QByteArray extra = "  Extra  ,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1,x,\"y\"";
    // The twins share a name but differ in orientation and label counts, so a lookup by name would
    // return the same values for both.
    const QByteArray twinA = "Twin,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,1,1,-1";
    const QByteArray twinB = "Twin,5,0,2,0,16838,11906,16271,11339,283,283,5669,2710,0,0,3,4,-1";
    const QByteArray sjis = QByteArray("\x83\x89\x83\x78\x83\x8b") + ",5,0,1,0,1,1,1,1,0,0,1,1,0,0,1,1,-1";  // ラベル
    // The line ends are mixed on purpose: CR LF, a lone CR, a lone LF, and none after the last
    // line. Between the sheets stand an empty line, a line of blanks and a line whose name is only
    // a pair of quotes. These three give no sheet, so five of the eight lines remain.
    writeBytes(path, quoted + "\r\n\r\n" + extra + "\r" + "\"\" ,5\r\n" + twinA + "\n   \r\n" + twinB + "\r\n" + sjis);

    RecordingMessages messages;
    LabelSheetTable table;
    EXPECT_EQ(table.read(path, messages), LabelSheetTable::ReadResult::Read);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(table.names(), (QStringList{QStringLiteral("Quoted"), QStringLiteral("Extra"), QStringLiteral("Twin"),
                                          QStringLiteral("Twin"), QStringLiteral("ラベル")}));
    // Each of two sheets of one name applies its own line.
    const auto first = table.valuesToApply(2, 1, messages), second = table.valuesToApply(3, 1, messages);
    // Both results must hold a value before they are dereferenced below, so this check has to stop
    // the test rather than merely report.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->labelNo, (std::array<std::int32_t, 2>{1, 1}));
    EXPECT_EQ(second->labelNo, (std::array<std::int32_t, 2>{3, 4}));

    EXPECT_EQ(table.write(path, messages), LabelSheetTable::WriteResult::Written);
    // Each kept line has its own bytes again, but every line end is now CR LF, including one after
    // the last line, which had none in the input.
    EXPECT_EQ(readBytes(path), quoted + "\r\n" + extra + "\r\n" + twinA + "\r\n" + twinB + "\r\n" + sjis + "\r\n");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("labels.txt")});
}

TEST(LabelDefinitionFile, RegisteringAppendsAndDeletingKeepsTheOrder) {
    const QString path = folder(QStringLiteral("labels_register")) + QStringLiteral("/labels.txt");
    writeBytes(path, "First,5,0,1,0,1,1,1,1,0,0,1,1,0,0,1,1,-1\r\nSecond,5,0,1,0,1,1,1,1,0,0,1,1,0,0,1,1,-1\r\n");
    RecordingMessages messages;
    LabelSheetTable table;
    table.read(path, messages);
    // Reading a file does not count as a change; the append below does.
    EXPECT_FALSE(table.changed());

    const MessageRequest missing{kLabelNameMissingMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok};
    const MessageRequest duplicate{kLabelNameDuplicateMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok};
    // An accepted name comes back trimmed and without a warning, and a refused one gives no name
    // and one warning. The same warning serves for blank names and for names that could not stand
    // in a line. Inner quotes survive the check, although labelSheetName drops them when it reads
    // a line. The last case is 33 single-byte characters, one more than the 32 that the key filter
    // lets a user type.
    const struct {
        QString typed;
        std::optional<QString> name;
        std::optional<MessageRequest> warning;
    } names[] = {
        {QStringLiteral("   "), std::nullopt, missing},
        {QStringLiteral("  First "), std::nullopt, duplicate},
        {QStringLiteral("first"), QStringLiteral("first"), std::nullopt},  // another case is another name
        {QStringLiteral("a,b"), std::nullopt, missing},                    // a pasted comma would shift the fields
        {QStringLiteral("a\r\nb"), std::nullopt, missing},
        {QStringLiteral(" \"A4\" 12面 "), QStringLiteral("\"A4\" 12面"), std::nullopt},
        {QString(33, u'x'), std::nullopt, missing},
    };
    // This loop has to run while First is still in the table, because the duplicate case depends
    // on it. The messages are cleared for each case so that front() belongs to the name being
    // checked.
    for (const auto& c : names) {
        messages.shown.clear();
        EXPECT_EQ(table.checkNewName(c.typed, messages), c.name) << c.typed.toStdString();
        EXPECT_EQ(messages.shown.empty() ? std::nullopt : std::optional(messages.shown.front()), c.warning)
            << c.typed.toStdString();
    }

    ASSERT_TRUE(table.append(QStringLiteral("Third"), a4TwelveLabels()));
    EXPECT_TRUE(table.changed());
    // The table now holds three sheets at indexes 0 to 2, so -1 and 3 lie just outside on either
    // side. Both calls must return false and leave the list as it is.
    EXPECT_FALSE(table.remove(-1));
    EXPECT_FALSE(table.remove(3));
    ASSERT_TRUE(table.remove(0));
    EXPECT_EQ(table.names(), (QStringList{QStringLiteral("Second"), QStringLiteral("Third")}));
    messages.shown.clear();
    ASSERT_EQ(table.write(path, messages), LabelSheetTable::WriteResult::Written);
    // Second keeps the line that was read, while Third gets the line formatted from its values
    // when it was appended.
    EXPECT_EQ(readBytes(path), "Second,5,0,1,0,1,1,1,1,0,0,1,1,0,0,1,1,-1\r\n"
                               "Third,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n");

    // Deleting every sheet leaves an empty file.
    table.remove(0);
    // Removing a sheet moves the later ones up, so Third is now at index 0 and the same call
    // empties the table.
    table.remove(0);
    ASSERT_EQ(table.write(path, messages), LabelSheetTable::WriteResult::Written);
    EXPECT_EQ(readBytes(path), QByteArray());
    EXPECT_TRUE(messages.shown.empty());
}

// The name alone decides whether a line is listed; its fields are checked only when the sheet is
// applied. A damaged line therefore stays visible to the user, who gets a warning on choosing it.
TEST(LabelDefinitionFile, AMalformedLineIsListedButRefusedWhenApplied) {
    LabelSheetTable table;
    RecordingMessages messages;
    const QString path = folder(QStringLiteral("labels_malformed")) + QStringLiteral("/labels.txt");
    writeBytes(path, "Short,5,0,1\r\nGood,5,0,1,0,1,1,1,1,0,0,1,1,0,0,1,1,-1\r\n");
    table.read(path, messages);
    ASSERT_EQ(table.names(), (QStringList{QStringLiteral("Short"), QStringLiteral("Good")}));
    EXPECT_FALSE(table.valuesToApply(0, 1, messages).has_value());
    EXPECT_EQ(messages.shown, (std::vector<MessageRequest>{
                                  {kLabelSheetInvalidMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok}}));
    // Cleared so that the checks for no message below speak only of the calls that follow.
    messages.shown.clear();
    EXPECT_TRUE(table.valuesToApply(1, 1, messages).has_value());
    // A standard paper applies whatever user sizes there are: its index is only carried along.
    EXPECT_TRUE(table.valuesToApply(1, 0, messages).has_value());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(table.valuesToApply(2, 1, messages).has_value());  // no entry chosen: nothing, no message
    EXPECT_TRUE(messages.shown.empty());
}

TEST(LabelDefinitionFile, NoSettingWarnsAtEveryReadAndWritesNothing) {
    RecordingMessages messages;
    LabelSheetTable table;
    EXPECT_EQ(table.read(QString(), messages), LabelSheetTable::ReadResult::NotSet);
    // The optional third argument replaces the title of the warning and leaves its text, icon and
    // buttons alone. Without it the title is kFormInfoTitle.
    EXPECT_EQ(table.read(QString(), messages, QStringLiteral("フォーム設定ウィザード")), LabelSheetTable::ReadResult::NotSet);
    MessageRequest wizardWarning = kNotSetWarning;
    wizardWarning.title = QStringLiteral("フォーム設定ウィザード");
    EXPECT_EQ(messages.shown, (std::vector<MessageRequest>{kNotSetWarning, wizardWarning}));
    // Gives the table something to save, so the result below comes from the empty path and not
    // from an empty table.
    table.append(QStringLiteral("New"), a4TwelveLabels());
    messages.shown.clear();
    EXPECT_EQ(table.write(QString(), messages), LabelSheetTable::WriteResult::NotSet);
    EXPECT_EQ(messages.shown, std::vector<MessageRequest>{kNotSetWarning});
}

// Which file the dialogs read and write: the setting; without it the user's own copy once it
// exists, else the installation's file, and changes always into the user's copy.
TEST(LabelDefinitionFile, TheSettingElseTheUsersCopyElseTheInstallationsFile) {
    // This folder is only named and not created here. The second case needs it to hold no label
    // file, or the user's copy would be chosen for reading instead of the installed file.
    const QString user = testRoot() + QStringLiteral("/label_files_user");
    const QString withCopy = testRoot() + QStringLiteral("/label_files_copy");
    ASSERT_TRUE(QDir().mkpath(withCopy));
    QFile copy(withCopy + QLatin1Char('/') + kInstalledLabelFileName);
    // Opening for writing creates the file, and it stays empty. Its existence alone selects the
    // user's copy, whatever it contains.
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    const QString installed = QStringLiteral("/opt/rpt/share/rptdesign/") + kInstalledLabelFileName;
    // With neither a setting nor a user folder, changes go to the installed file itself. If there
    // is no installation folder either, both paths are empty, and an empty path is what makes read
    // and write return NotSet.
    const struct {
        QString setting, userFolder, installDir, read, write;
    } cases[] = {
        {QStringLiteral("/home/u/labels.txt"), user, QStringLiteral("/opt/rpt/share/rptdesign"),
         QStringLiteral("/home/u/labels.txt"), QStringLiteral("/home/u/labels.txt")},
        {QString(), user, QStringLiteral("/opt/rpt/share/rptdesign"), installed, user + QLatin1Char('/') + kInstalledLabelFileName},
        {QString(), withCopy, QStringLiteral("/opt/rpt/share/rptdesign"), copy.fileName(), copy.fileName()},
        {QString(), QString(), QStringLiteral("/opt/rpt/share/rptdesign"), installed, installed},
        {QString(), QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        const LabelDefinitionFiles files = labelDefinitionFiles(c.setting, c.userFolder, c.installDir);
        EXPECT_EQ(files.read, c.read) << c.userFolder.toStdString();
        EXPECT_EQ(files.write, c.write) << c.userFolder.toStdString();
    }
}

TEST(LabelDefinitionFile, AMissingFileGivesAnEmptyListAndIsCreatedByTheWrite) {
    const QString path = folder(QStringLiteral("labels_missing")) + QStringLiteral("/new.txt");
    RecordingMessages messages;
    LabelSheetTable table;
    // Put in before the read so that the empty list below proves that the read cleared it, even
    // though there was no file to load.
    table.append(QStringLiteral("Left over"), a4TwelveLabels());
    EXPECT_EQ(table.read(path, messages), LabelSheetTable::ReadResult::Missing);
    EXPECT_TRUE(table.sheets().empty());  // reading empties the table first
    EXPECT_FALSE(table.changed());
    table.append(QStringLiteral("New"), a4TwelveLabels());
    // A missing file is an ordinary start: neither the read nor the write shows a message, and the
    // write creates the file.
    EXPECT_EQ(table.write(path, messages), LabelSheetTable::WriteResult::Written);
    EXPECT_EQ(readBytes(path), "New,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(LabelDefinitionFile, AFailedWriteReportsAndKeepsTheOldFile) {
    const QString dir = folder(QStringLiteral("labels_failed"));
    RecordingMessages messages;
    LabelSheetTable table;
    table.append(QStringLiteral("New"), a4TwelveLabels());

    // The target cannot be replaced (a folder stands in its place): what was there stays.
    const QString blocked = dir + QStringLiteral("/blocked.txt");
    // The inner folder keeps the target from being an empty directory, which some systems allow a
    // rename to replace, and it also serves as the content that has to survive the failed write.
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    EXPECT_EQ(table.write(blocked, messages), LabelSheetTable::WriteResult::Failed);
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());

    // A file too large to have been read is not overwritten with the few sheets that were seen.
    const QString huge = dir + QStringLiteral("/huge.txt");
    // One byte over the limit is the smallest size that has to be refused.
    const QByteArray hugeBytes(static_cast<qsizetype>(kMaxLabelDefinitionFileBytes) + 1, 'x');
    writeBytes(huge, hugeBytes);
    EXPECT_EQ(table.read(huge, messages), LabelSheetTable::ReadResult::Unreadable);
    EXPECT_TRUE(table.sheets().empty());
    // The table now holds one sheet while the file on disk holds content that was never loaded.
    // Saving here would replace all of it with that single line, so the write has to fail although
    // the path is an ordinary file.
    table.append(QStringLiteral("New"), a4TwelveLabels());
    EXPECT_EQ(table.write(huge, messages), LabelSheetTable::WriteResult::Failed);
    EXPECT_EQ(readBytes(huge), hugeBytes);

    // Two messages for three failures: each failed write reports itself, while the unreadable file
    // is told to the caller only through the result of read.
    EXPECT_EQ(messages.shown, (std::vector<MessageRequest>{kWriteFailedError, kWriteFailedError}));
    // Hidden entries are included so that a leftover temporary file with a leading dot would be
    // found too. Sorting by name makes the comparison independent of the order on disk.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("blocked.txt"), QStringLiteral("huge.txt")}));  // no temporary left
}

TEST(LabelSample, FittingShrinksOnlyWhenTheLabelsDoNotFit) {
    const struct {
        LabelAxisTexts axis;
        QString format;
        std::optional<QString> fitted;
    } cases[] = {
        {{QStringLiteral("70"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("200")}, kLabelFormatMm,
         QStringLiteral("66.7")},
        // 3 x 66.7 still exceeds 200 by the rounding: fitting again gives the same text.
        {{QStringLiteral("66.7"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("200")}, kLabelFormatMm,
         QStringLiteral("66.7")},
        {{QStringLiteral("60"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("200")}, kLabelFormatMm,
         std::nullopt},
        {{QStringLiteral("70"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("200")}, kLabelFormatMm,
         QStringLiteral("60.0")},
        // One label: the gap plays no part.
        {{QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("200")}, kLabelFormatMm,
         std::nullopt},
        {{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0.1"), QStringLiteral("7.5")}, kLabelFormatInch,
         QStringLiteral("3.70")},
        {{QStringLiteral("10"), QString(), QStringLiteral("0"), QStringLiteral("5")}, kLabelFormatMm, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedLabelSize(c.axis, c.format), c.fitted) << c.axis.size.toStdString() << " x " << c.axis.count.toStdString();
}

namespace {

// The default comparison tests the doubles for exact equality. It suits the white background,
// whose corners are whole numbers, while computed rectangles go through expectRect.
struct Drawn {
    enum Kind { White, Solid, Dotted } kind;
    SampleRect rect;
    bool operator==(const Drawn&) const = default;
};

// Keeps the calls in the order they were made, so the tests can check the drawing order by index:
// background, sheet, print area, then the labels. The order matters on a real surface because a
// white fill made later would cover the outlines.
class RecordingSamplePainter final : public LabelSamplePainter {
public:
    void fillWhite(const SampleRect& rect) override { drawn.push_back({Drawn::White, rect}); }
    void outline(const SampleRect& rect, Line line) override {
        drawn.push_back({line == Line::Solid ? Drawn::Solid : Drawn::Dotted, rect});
    }
    std::vector<Drawn> drawn;
};

// Allows for rounding, since the tests and the drawing code may work out the same position through
// differently ordered operations.
void expectRect(const SampleRect& actual, const SampleRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

}  // namespace

TEST(LabelSample, TheSheetIsCentredAtNinetyPercentAndLabelsStartAtTheAreasCorner) {
    LabelSampleValues a4;
    a4.paperWidth = 210;
    a4.paperHeight = 297;
    a4.marginLeft = 5;
    a4.marginTop = 10;
    a4.areaWidth = 200;
    a4.areaHeight = 277;
    a4.labelCount = {2, 3};
    a4.labelSize = {100, 50};
    a4.labelGap = {4, 6};
    RecordingSamplePainter painter;
    drawLabelSample(painter, 3540, 3510, a4);
    // Stops the test on a wrong count, because the indexes used below would otherwise run past the
    // end of the vector.
    ASSERT_EQ(painter.drawn.size(), 3u + 6u);
    // The height is the tighter side here: 3510 / 297 is about 11.8 units per millimetre against
    // 3540 / 210, about 16.9. The sheet is therefore 3159 high and about 2233.6 wide, k is about
    // 10.64, and the margins around it are about 653.2 and 175.5.
    const double sh = 0.9 * 3510, sw = sh * 210 / 297, k = sw / 210;
    const double ox = (3540 - sw) / 2, oy = (3510 - sh) / 2;
    EXPECT_EQ(painter.drawn[0], (Drawn{Drawn::White, {0, 0, 3540, 3510}}));
    EXPECT_EQ(painter.drawn[1].kind, Drawn::Solid);
    expectRect(painter.drawn[1].rect, {ox, oy, sw, sh});
    EXPECT_EQ(painter.drawn[2].kind, Drawn::Dotted);
    expectRect(painter.drawn[2].rect, {ox + 5 * k, oy + 10 * k, 200 * k, 277 * k});
    // Row by row, left to right; the third row lies beyond the print area and is drawn all the same.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // The labels follow the three leading rectangles, two to a row, so the last one (r =
            // 2, c = 1) has index 3 + 4 + 1 = 8. The step from label to label is size plus gap,
            // 104 across and 56 down. Two across reach 100 + 4 + 100 = 204, past the print area's
            // 200, and the second column is still expected at full width.
            const Drawn& label = painter.drawn[static_cast<std::size_t>(3 + r * 2 + c)];
            EXPECT_EQ(label.kind, Drawn::Solid);
            expectRect(label.rect, {ox + 5 * k + c * 104 * k, oy + 10 * k + r * 56 * k, 100 * k, 50 * k});
        }
    }
}

TEST(LabelSample, WideSquareAndEmptySheets) {
    RecordingSamplePainter wide;
    LabelSampleValues landscape;
    landscape.paperWidth = 297;
    landscape.paperHeight = 210;
    landscape.labelCount = {1, 1};
    landscape.labelSize = {10, 10};
    landscape.labelGap = {99, 99};  // one label each way: no gap
    drawLabelSample(wide, 1000, 1000, landscape);
    ASSERT_EQ(wide.drawn.size(), 4u);
    // Here the width sets the scale: 900 wide gives a height of about 636.4 and a top edge at
    // about 181.8. The label starts at the same corner because no margins are set, and its side is
    // 10 * 900 / 297, about 30.3.
    expectRect(wide.drawn[1].rect, {50, (1000 - 900 * 210.0 / 297) / 2, 900, 900 * 210.0 / 297});
    expectRect(wide.drawn[3].rect, {50, (1000 - 900 * 210.0 / 297) / 2, 10 * 900 / 297.0, 10 * 900 / 297.0});

    RecordingSamplePainter square;
    LabelSampleValues even;
    even.paperWidth = even.paperHeight = 100;
    // For a square sheet the surface decides. Scaling by the width would make it 1800 high on a
    // surface of 1000, so the height gives 900, centred at (2000 - 900) / 2 = 550.
    drawLabelSample(square, 2000, 1000, even);  // scaled by the height
    expectRect(square.drawn[1].rect, {550, 50, 900, 900});

    // A sheet without width or height has no usable proportions, so only the background is painted
    // and no outline follows.
    for (const auto& [w, h] : {std::pair{0.0, 297.0}, std::pair{210.0, 0.0}}) {
        RecordingSamplePainter blank;
        LabelSampleValues zero;
        zero.paperWidth = w;
        zero.paperHeight = h;
        drawLabelSample(blank, 300, 300, zero);
        EXPECT_EQ(blank.drawn, (std::vector<Drawn>{{Drawn::White, {0, 0, 300, 300}}}));
    }
}

TEST(LabelSheetLine, ApplyingFillsTheTextsInTheSheetsUnit) {
    const LabelSheetTexts a4 = labelSheetTexts(a4TwelveLabels());
    const auto q = [](const char* s) { return QString::fromUtf8(s); };
    // The texts keep the decimal point even when no digit follows it: 11906 is 210.01 mm and
    // becomes "210.". The margins run left, top, right, bottom. The last two are what the paper
    // leaves over: 11906 - 283 - 11339 = 284, which is 5.01 mm and shows as "5.".
    EXPECT_EQ(a4, (LabelSheetTexts{q("210."), q("297."), {q("5."), q("5."), q("5."), q("5.")}, {q("100."), q("47.8")},
                                   {q("0."), q("0.")}}));

    // 15 x 11 inch, 0.4-inch margins except a wider right one, 1.25 x 0.5-inch labels 0.1 inch apart.
    const auto inches = parseLabelSheetLine("Inch,9,-1,2,1,21600,15840,20304,14688,576,576,1800,720,144,144,4,9,-1", 0);
    ASSERT_TRUE(inches.has_value());
    // 21600 / 1440 is 15 inches. The right margin is 21600 - 576 - 20304 = 720, half an inch,
    // while the bottom one is 15840 - 576 - 14688 = 576, which is 0.4 inch.
    EXPECT_EQ(labelSheetTexts(*inches), (LabelSheetTexts{q("15."), q("11."), {q("0.4"), q("0.4"), q("0.5"), q("0.4")},
                                                         {q("1.25"), q("0.5")}, {q("0.1"), q("0.1")}}));

    // The largest lengths a line may hold still give texts, without overflow.
    const auto huge = parseLabelSheetLine("Huge,5,-1,1,0,2147483647,2147483647,0,0,0,0,2147483647,1,0,0,1,1,-1", 0);
    ASSERT_TRUE(huge.has_value());
    // With no left margin and no print width, the right margin is the whole paper: 2147483647 /
    // 1440 * 25.4 is about 37879225.4 mm. Scaling that length in 32-bit integers would overflow.
    EXPECT_EQ(labelSheetTexts(*huge).margins[2], QStringLiteral("37879225.4"));
}

TEST(LabelSheetKeys, NameAndLengthFiltersRefuseWhatWouldBreakTheLine) {
    const QString thirtyOne(31, u'x');
    // A filter returns the key to let it through and 0 to swallow it. The limit is 32 bytes in
    // CP932: after 31 characters a single-byte key still fits, but -32096, the double-byte code
    // 0x82A0 as a signed 16-bit number, would make 33. Backspace, key 8, passes even when the name
    // is full, or the user could not shorten it.
    const struct {
        QString text;
        std::int16_t key, accepted;
    } nameKeys[] = {
        {QString(), ',', 0}, {QString(), '@', 0}, {QString(), '\\', 0}, {QString(), '.', 0},
        {QString(), '"', '"'}, {QString(), ' ', ' '}, {QString(), 'a', 'a'},
        {thirtyOne, 'a', 'a'}, {thirtyOne + u'x', 'a', 0}, {thirtyOne + u'x', 8, 8},
        {thirtyOne, -32096, 0},  // a double-byte character needs two bytes
    };
    for (const auto& c : nameKeys)
        EXPECT_EQ(filterLabelNameKey(c.text, c.key), c.accepted) << c.text.size() << " " << c.key;

    // Pasting drops the refused characters one by one and keeps the rest, here losing the comma,
    // the line break and the parentheses.
    EXPECT_EQ(filterPastedLabelName(QString(), QStringLiteral("A4,12面\r\n(x)")), QStringLiteral("A412面x"));
    // 30 bytes typed leave room for one double-byte character, not two.
    EXPECT_EQ(filterPastedLabelName(QString(30, u'x'), QStringLiteral("面面")), QStringLiteral("面"));
    // A full name takes nothing more, so the pasted text shrinks to an empty string.
    EXPECT_EQ(filterPastedLabelName(QString(32, u'x'), QStringLiteral("a")), QString());

    // Lengths take no sign and no letters, and at most six characters. Backspace is exempt from
    // that limit, as it is for names.
    EXPECT_FALSE(acceptsLabelLengthKey(QString(), '-'));
    EXPECT_TRUE(acceptsLabelLengthKey(QStringLiteral("12.3"), '4'));
    EXPECT_FALSE(acceptsLabelLengthKey(QStringLiteral("123.45"), '6'));  // a seventh character
    EXPECT_TRUE(acceptsLabelLengthKey(QStringLiteral("123.45"), 8));
    EXPECT_FALSE(acceptsLabelLengthKey(QString(), 'a'));
}
