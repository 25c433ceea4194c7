// The Qt 6 implementations of the platform services.
#include <cstdio>

#include <QByteArray>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QString>

#include "platform/services.h"
#include "platform/sjis.h"

namespace rpt::platform {
namespace {

// The clipboard keeps the engine's own bytes next to the Unicode text, so that a copy and paste
// inside the designer returns exactly what was copied even where Shift-JIS has no Unicode twin.
constexpr const char* kSjisMime = "application/x-rptforms-sjis";

// The engine may run before (or without) the designer's application object; clipboard, fonts
// and screens need one, so a plain one is made on first use and kept for the process.
QGuiApplication* ensureApplication() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return app;
    if (QCoreApplication::instance()) return nullptr;  // a core application cannot give GUI services
    static int argc = 1;
    static char name[] = "rptedcore";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}

}  // namespace

int qtShowMessage(const std::string& text, const std::string& caption, int style) {
    // The library draws no windows of its own: the designer installs a handler that shows a real
    // message box. Without one the message goes to standard error and the answer is the one that
    // changes nothing.
    const std::string t = sjisToUtf8(text).value_or(text);
    const std::string c = sjisToUtf8(caption).value_or(caption);
    std::fprintf(stderr, "%s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    switch (style) {
        case kMsgOkCancel: case kMsgYesNoCancel: return kAnswerCancel;
        case kMsgYesNo: return kAnswerNo;
        default: return kAnswerOk;
    }
}

bool qtSetClipboardText(std::string_view bytes) {
    if (!ensureApplication()) return false;
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    auto* data = new QMimeData;
    data->setData(kSjisMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (auto utf8 = sjisToUtf8(bytes)) data->setText(QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size())));
    cb->setMimeData(data);  // the clipboard owns it
    return true;
}

std::optional<std::string> qtClipboardText() {
    if (!ensureApplication()) return std::nullopt;
    QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data) return std::nullopt;
    if (data->hasFormat(kSjisMime)) {
        const QByteArray raw = data->data(kSjisMime);
        return std::string(raw.constData(), static_cast<std::size_t>(raw.size()));
    }
    if (!data->hasText()) return std::nullopt;
    const QByteArray utf8 = data->text().toUtf8();
    return utf8ToSjis(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::vector<FontFamily> qtFontFamilies() {
    std::vector<FontFamily> out;
    if (!ensureApplication()) return out;
    constexpr int kMaxFaceBytes = 31;  // a face field holds 31 bytes and its terminator
    for (const QString& family : QFontDatabase::families()) {
        const QByteArray utf8 = family.toUtf8();
        auto face = utf8ToSjis(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        if (!face || face->empty() || face->size() > kMaxFaceBytes) continue;
        FontFamily f;
        f.face = std::move(*face);
        f.trueType = QFontDatabase::isScalable(family);
        const bool fixed = QFontDatabase::isFixedPitch(family);
        f.pitchAndFamily = fixed ? 0x31 : 0x02;  // fixed pitch, modern; or variable pitch
        f.charSet = QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) ? 128 : 0;
        out.push_back(std::move(f));
    }
    return out;
}

Resolution qtScreenResolution() {
    Resolution r;
    if (!ensureApplication()) return r;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        r.x = static_cast<int>(s->logicalDotsPerInchX() + 0.5);
        r.y = static_cast<int>(s->logicalDotsPerInchY() + 0.5);
    }
    return r;
}

std::string qtSystemDirectory() {
    // Help files are installed next to the program that shows them.
    if (!ensureApplication()) return {};
    const QByteArray dir = QCoreApplication::applicationDirPath().toUtf8();
    return std::string(dir.constData(), static_cast<std::size_t>(dir.size()));
}

bool qtShowHelp(const std::string&) {
    return false;  // compiled help files have no viewer on this platform
}

}  // namespace rpt::platform
