// The designer's command line: the form file to open and the one option. A single argument is the
// whole line as typed (quotes and all); several arguments are one token each, the shell having
// removed their quotes already.
#pragma once

#include <QString>
#include <QStringList>

namespace rpt::designer {

struct CommandLine {
    QString file;    // g_strCommandFile: empty when none
    QString option;  // g_strCommandOption: lower case, without the "-"
    // "-h" starts without the splash; no other option has an effect.
    bool hideSplash() const { return option == QLatin1String("h"); }
};

// The token of `text` from the 1-based `position` on: a double quote toggles quoting and is
// dropped, a blank outside quotes ends the token and is consumed, the end of the text ends it.
// `position` is left behind the last character read. Empty at a blank or at the end.
QString NextCommandToken(qsizetype& position, const QString& text);

// A line without a double quote is the file name as it stands (an option alone included);
// otherwise tokens are read until one comes back empty.
CommandLine ParseCommandLine(const QString& line);

// The program's arguments without its name: one argument is a whole line, several are one token
// each (an empty one names nothing). "-x" sets the option, anything else the file; the last wins.
CommandLine ParseCommandArguments(const QStringList& arguments);

}  // namespace rpt::designer
