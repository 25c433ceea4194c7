/*
 * Splits a start-up command line into a file and an option, by quotes and blanks, with a leading
 * dash marking the option.
 */
#include "designer/core/shell/command_line.h"

namespace rpt::designer {

namespace {

// A later token of the same kind replaces the earlier one.
void takeToken(CommandLine& line, const QString& token) {
    if (token.startsWith(QLatin1Char('-')))
        line.option = token.mid(1).toLower();
    else
        line.file = token;
}

}  // namespace

// position counts from 1 and is moved to the next token. For "a b" -x, with those quotes, the
// first call returns a b and leaves 7, where the dash stands.
QString NextCommandToken(qsizetype& position, const QString& text) {
    QString token;
    bool quoted = false;
    qsizetype i = std::max<qsizetype>(position, 1) - 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(' ') && !quoted) {
            ++i;  // the blank is consumed
            break;
        } else {
            token += c;
        }
    }
    position = i + 1;
    return token;
}

CommandLine ParseCommandLine(const QString& line) {
    CommandLine result;
    // Without quotes the whole line is the file, so a path with blanks stays in one piece.
    if (!line.contains(QLatin1Char('"'))) {
        result.file = line;
        return result;
    }
    qsizetype position = 1;
    for (;;) {
        const QString token = NextCommandToken(position, line);
        if (token.isEmpty()) break;
        takeToken(result, token);
    }
    return result;
}

CommandLine ParseCommandArguments(const QStringList& arguments) {
    // A single argument may be a whole unsplit line; several have been split already.
    if (arguments.size() == 1) return ParseCommandLine(arguments.front());
    CommandLine result;
    for (const QString& argument : arguments)
        if (!argument.isEmpty()) takeToken(result, argument);
    return result;
}

}  // namespace rpt::designer
