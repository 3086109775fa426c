// Only in a build under AddressSanitizer (make test-asan): dlclose keeps every shared library
// mapped until the process ends. SDL and the GL loader close the GL driver when the window goes;
// the allocations the driver never frees would then be reported from an "<unknown module>" that
// no suppression can name. Kept mapped, they are reported from the driver's own file, which
// tests/sanitizers/lsan.supp lets pass, while a leak of ours still fails.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
