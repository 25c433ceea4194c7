// Sanitizer defaults of the test programs.

// Fontconfig keeps caches for the life of the process that the leak checker reports at exit;
// they are not ours to free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The sanitizer runtime of GCC 12 records the thread-local block of every dlopen()ed library from
// its __tls_get_addr interceptor, and takes a block that starts 16 bytes past a page boundary for
// the old glibc layout with a {size, start} header in front of it. Since glibc 2.25 those 16 bytes
// belong to the allocator, so the leak checker then scans a bogus range and its tracer crashes at
// exit ("Tracer caught signal 11"). Whether the block lands there depends on how many allocations
// of its size came before, so any test that loads librptc (36 bytes of thread-locals) could hit it.
// Without the interception nothing is lost: blocks the dynamic linker allocates are leak roots.
// The environment's ASAN_OPTIONS still override this.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
