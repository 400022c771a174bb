// Mesa's software renderer keeps framebuffer and compiler state for the life of the process and never
// frees it; a leak check at exit would report that as ours. A program that renders offscreen names
// those libraries once, in one of its own source files, with KW_IGNORE_RENDERER_LEAKS(); the leak
// checker asks the program itself, so a library cannot do this for it.
#pragma once

#define KW_IGNORE_RENDERER_LEAKS()                                                                           \
    extern "C" const char* __lsan_default_suppressions();                                                    \
    extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {      \
        return "leak:libOSMesa.so\nleak:libLLVM\nleak:libglapi.so\n";                                        \
    }                                                                                                        \
    extern "C" const char* __lsan_default_options();                                                         \
    extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {           \
        return "print_suppressions=0";                                                                       \
    }
