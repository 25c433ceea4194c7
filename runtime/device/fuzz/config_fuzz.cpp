// Feeds arbitrary bytes to the font configuration reader as a configuration file: its setting
// lines are read in each text code, and a few faces and the fallback are looked up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "device/devicestate.h"
#include "device/fonts.h"

using namespace rpt::device;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/rpt_config_fuzz_" + std::to_string(::getpid()) + ".cfg";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    // The first word of the input is looked up as well, so that found lines are reached.
    std::string first(reinterpret_cast<const char*>(data), size);
    first = first.substr(0, first.find_first_of(",\r\n"));
    for (int charCode : {0, 1, 2}) {
        DeviceState d;
        d.errorFile = std::fopen("/dev/null", "w");
        d.charCode = charCode;
        d.configPath = path;
        int settings = 0;
        d.applySetting = [&settings](int, const char* value) { return value && ++settings > 100 ? -1 : 0; };
        g_intfunReadFontInfo(d);
        for (const std::string& face : {first, std::string("DEFAULT"), std::string("Gothic"), std::string()}) {
            std::string metrics, family, trueType;
            g_intfunGetFontInfo(d, face, metrics, family, trueType);
        }
        if (d.errorFile) std::fclose(d.errorFile);
    }
    std::remove(path.c_str());
    return 0;
}
