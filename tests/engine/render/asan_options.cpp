// The software GL driver allocates from its JIT-compiled shader code and never frees it; those frames have
// no module, so no suppression can name them. Leak checking is off for this GL test program only; ASan's
// other checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
