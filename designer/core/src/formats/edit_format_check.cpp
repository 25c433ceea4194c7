/*
 * Decides whether a typed format may stand, by scanning its characters once and remembering which
 * kinds have appeared. A format without picture characters passes CheckEditFormat unexamined, so
 * date codes need a check of their own. BreaksInfoString answers a separate question, and a caller
 * that stores the format needs both answers.
 */
#include "designer/core/formats/edit_format_check.h"

namespace rpt::designer {
namespace {

bool isPictureCharacter(QChar c) {
    switch (c.unicode()) {
        case u'.': case u',': case u'0': case u'#': case u'&': case u'@': case u'!': case u'\r': case u'\n':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HasPictureCharacters(QStringView format) {
    for (const QChar c : format)
        if (isPictureCharacter(c)) return true;
    return false;
}

// Tab separates the items of the info string and NUL ends it, so either character inside a format
// would shift or cut what follows.
bool BreaksInfoString(QStringView format) {
    return format.contains(QLatin1Char('\t')) || format.contains(QChar(u'\0'));
}

bool CheckEditFormat(QStringView format) {
    if (!HasPictureCharacters(format)) return true;
    // Once a picture character appears every character must belong to the picture; what has been seen
    // so far decides which may come next.
    bool point = false, comma = false, zero = false, hash = false, ampersand = false, atSign = false;
    for (const QChar c : format) {
        const bool textMode = ampersand || atSign;
        const bool numberSeen = point || comma || zero || hash;
        switch (c.unicode()) {
            case u'.':
                if (textMode || point) return false;
                point = true;
                break;
            case u',':
                if (textMode) return false;
                comma = true;
                break;
            case u'0':
                if (textMode) return false;
                zero = true;
                break;
            case u'#':
                // Optional digits come before forced ones left of the point and may follow them
                // right of it: "#0" and "0.#" pass, "0#" fails.
                if (textMode || (zero && !point)) return false;
                hash = true;
                break;
            case u'&':
                if (numberSeen || atSign) return false;
                ampersand = true;
                break;
            case u'@':
                if (numberSeen || ampersand) return false;
                atSign = true;
                break;
            case u'!':
                // This character sets no flag, so "!&&" and "&&!" both pass while "0!" fails.
                if (numberSeen || atSign) return false;
                break;
            case u'\r': case u'\n':
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace rpt::designer
