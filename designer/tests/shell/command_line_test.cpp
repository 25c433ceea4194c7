// The designer's command line: a whole line with quoted stretches, and the arguments the shell
// already split.
#include <gtest/gtest.h>

#include "designer/core/shell/command_line.h"

using namespace rpt::designer;

TEST(CommandLine, AWholeLineGivesTheFileAndTheOption) {
    const struct {
        QString line, file, option;
    } cases[] = {
        // A quoted path with a blank and the upper-case option, in either order.
        {QStringLiteral("\"/forms/my form.tfm\" -H"), QStringLiteral("/forms/my form.tfm"), QStringLiteral("h")},
        {QStringLiteral("-H \"/forms/my form.tfm\""), QStringLiteral("/forms/my form.tfm"), QStringLiteral("h")},
        // No double quote: the whole line is the file, an option alone included.
        {QStringLiteral("-h"), QStringLiteral("-h"), QString()},
        {QStringLiteral("/forms/a b.tfm -h"), QStringLiteral("/forms/a b.tfm -h"), QString()},
        // Two blanks: the empty token between them ends the list, the option is never read.
        {QStringLiteral("\"/forms/a.tfm\"  -h"), QStringLiteral("/forms/a.tfm"), QString()},
        // A leading blank ends the list at once.
        {QStringLiteral(" \"/forms/a.tfm\""), QString(), QString()},
        // A quoted stretch inside a token: the quotes go, the blank stays.
        {QStringLiteral("/forms/my\" \"form.tfm -x\"\""), QStringLiteral("/forms/my form.tfm"), QStringLiteral("x")},
        {QString(), QString(), QString()},
        // The last of each kind wins.
        {QStringLiteral("\"a.tfm\" -X \"b.tfm\" -Abc"), QStringLiteral("b.tfm"), QStringLiteral("abc")},
        // An unbalanced quote runs to the end of the line, blanks included.
        {QStringLiteral("\"/forms/open end.tfm -h"), QStringLiteral("/forms/open end.tfm -h"), QString()},
        // Only quotes: the first token is empty.
        {QStringLiteral("\"\""), QString(), QString()},
        // Characters that decoding left as replacement characters or control characters stay in the name.
        {QStringLiteral("\"f\uFFFD\u0001.tfm\""), QStringLiteral("f\uFFFD\u0001.tfm"), QString()},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.file, c.file) << c.line.toStdString();
        EXPECT_EQ(parsed.option, c.option) << c.line.toStdString();
    }
}

TEST(CommandLine, TheTokenReaderLeavesThePositionBehindWhatItRead) {
    const QString line = QStringLiteral("ab \"c d\"  e");
    qsizetype position = 1;
    EXPECT_EQ(NextCommandToken(position, line), QStringLiteral("ab"));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(NextCommandToken(position, line), QStringLiteral("c d"));
    EXPECT_EQ(position, 10);
    EXPECT_EQ(NextCommandToken(position, line), QString());
    EXPECT_EQ(position, 11);
    EXPECT_EQ(NextCommandToken(position, line), QStringLiteral("e"));
    EXPECT_EQ(position, 12);
    // At or past the end the token is empty and nothing is read out of range.
    EXPECT_EQ(NextCommandToken(position, line), QString());
    position = 0;
    EXPECT_EQ(NextCommandToken(position, line), QStringLiteral("ab"));
}

TEST(CommandLine, ArgumentsAreOneTokenEachUnlessThereIsOnlyOne) {
    const struct {
        QStringList args;
        QString file, option;
        bool hidden;
    } cases[] = {
        // One argument is a whole line: "-h" alone names a file.
        {{QStringLiteral("-h")}, QStringLiteral("-h"), QString(), false},
        {{QStringLiteral("\"/forms/my form.tfm\" -H")}, QStringLiteral("/forms/my form.tfm"), QStringLiteral("h"), true},
        {{QStringLiteral("/forms/my form.tfm"), QStringLiteral("-H")}, QStringLiteral("/forms/my form.tfm"), QStringLiteral("h"), true},
        {{QStringLiteral("-H"), QStringLiteral("/forms/my form.tfm")}, QStringLiteral("/forms/my form.tfm"), QStringLiteral("h"), true},
        // The shell removed the quotes already: a quote left in a word stays in the name.
        {{QStringLiteral("a\"b.tfm"), QStringLiteral("-x")}, QStringLiteral("a\"b.tfm"), QStringLiteral("x"), false},
        // The last file and the last option win; empty words name nothing.
        {{QStringLiteral("a.tfm"), QString(), QStringLiteral("-h"), QStringLiteral("b.tfm"), QStringLiteral("-Q")},
         QStringLiteral("b.tfm"), QStringLiteral("q"), false},
        {{}, QString(), QString(), false},
        {{QString()}, QString(), QString(), false},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandArguments(c.args);
        EXPECT_EQ(parsed.file, c.file) << c.args.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(parsed.option, c.option) << c.args.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(parsed.hideSplash(), c.hidden) << c.args.join(QLatin1Char('|')).toStdString();
    }
}
