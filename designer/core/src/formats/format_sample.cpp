/*
 * Renders a date picture for a given moment and uses that as a validity test: a date format is
 * accepted when its codes can all be rendered for the sample date. FormatDatePicture cuts the
 * picture into runs of one letter, and codeText turns each run into text or rejects it. Era codes
 * go through eraOf, whose table must stay sorted newest first.
 */
#include "designer/core/formats/format_sample.h"

#include <array>

#include "designer/core/formats/edit_format_check.h"

namespace rpt::designer {
namespace {

struct Era {
    int firstDay;  // yyyymmdd
    char16_t initial;
    const char16_t* name;
};

// Newest first.
constexpr std::array<Era, 5> kEras = {{
    {20190501, u'R', u"令和"},
    {19890108, u'H', u"平成"},
    {19261225, u'S', u"昭和"},
    {19120730, u'T', u"大正"},
    {18680908, u'M', u"明治"},
}};

const Era* eraOf(const QDate& date) {
    // The date becomes a number of the form yyyymmdd, so comparing integers compares dates:
    // 19890107 is below 19890108 and falls through to 昭和.
    const int day = date.year() * 10000 + date.month() * 100 + date.day();
    for (const Era& era : kEras)
        if (day >= era.firstDay) return &era;
    return nullptr;
}

QString padded(int value, qsizetype width) { return QStringLiteral("%1").arg(value, static_cast<int>(width), 10, QLatin1Char('0')); }

// One code run: the letter (upper case) repeated `run` times.
std::optional<QString> codeText(char16_t letter, qsizetype run, const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    const auto number = [&](int value) -> std::optional<QString> {
        if (run > 2) return std::nullopt;
        // The run is a minimum width: 5 gives "5" for one letter and "05" for two, while 10 gives
        // "10" for both.
        return padded(value, run);
    };
    switch (letter) {
        case u'Y':
            if (run == 4) return padded(date.year(), 4);
            if (run == 2) return padded(date.year() % 100, 2);
            return std::nullopt;
        case u'M': return number(date.month());
        case u'D': return number(date.day());
        case u'H': return number(time.hour());
        case u'N': return number(time.minute());
        case u'S': return number(time.second());
        case u'E': {
            const Era* era = eraOf(date);
            if (!era) return std::nullopt;
            // The year in which an era begins is its year 1: 2001 in 平成 is 2001 - 1989 + 1 = 13.
            return number(date.year() - era->firstDay / 10000 + 1);
        }
        case u'G': {
            const Era* era = eraOf(date);
            if (!era) return std::nullopt;
            const QString name = QString::fromUtf16(era->name);
            if (run == 1) return QString(QChar(era->initial));
            if (run == 2) return name.left(1);
            if (run == 3) return name;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QDateTime FormatSampleDateTime() { return QDateTime(QDate(2001, 10, 10), QTime(10, 23, 45)); }

std::optional<QString> FormatDatePicture(QStringView picture, const QDateTime& when) {
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c.unicode() >= 0x80 || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        // Case is ignored and a run ends where the letter changes, so "yyyymmdd" on the sample
        // date gives "20011010".
        const char16_t letter = c.toUpper().unicode();
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run].toUpper() == QChar(letter)) ++run;
        const std::optional<QString> text = codeText(letter, run, when);
        if (!text) return std::nullopt;
        out += *text;
        i += run;
    }
    return out;
}

bool CheckFormatWithSample(QStringView format) {
    // Picture formats pass here at once; the order of their characters is left to CheckEditFormat.
    if (HasPictureCharacters(format)) return true;
    return FormatDatePicture(format, FormatSampleDateTime()).has_value();
}

}  // namespace rpt::designer
