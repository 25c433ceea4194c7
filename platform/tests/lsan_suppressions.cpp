// Fontconfig keeps caches for the life of the process that the leak checker reports at exit;
// they are not ours to free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
