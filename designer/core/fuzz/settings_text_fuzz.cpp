// The settings file reader: any bytes are read line by line without a crash; an untouched file
// is written back byte for byte (but for a final line end); every value read, and the input's
// own text given as a value, is written so that it reads back the same.
#include <cstdint>
#include <cstdlib>

#include "designer/core/shell/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rpt::designer::IniDocument;
    if (size > 1 << 16) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument doc(input);
    QByteArray expected = input;
    if (!expected.isEmpty() && !expected.endsWith('\n')) expected += '\n';
    if (doc.text() != expected) std::abort();

    const auto keys = doc.keys();
    for (const auto& [section, key] : keys) {
        const std::optional<QString> value = doc.value(section, key);
        if (!value) std::abort();
        doc.setValue(section, key, *value);
    }
    const QString odd = QString::fromUtf8(input.left(200));
    doc.setValue(QStringLiteral("Startup"), QStringLiteral("FuzzValue"), odd);
    const IniDocument again(doc.text());
    for (const auto& [section, key] : keys)
        if (again.value(section, key) != doc.value(section, key)) std::abort();
    if (again.value(QStringLiteral("Startup"), QStringLiteral("FuzzValue")) != odd) std::abort();
    return 0;
}
