// The test program's leak check ignores what the software renderer keeps until exit.
#include "kw/RendererLeaks.h"

KW_IGNORE_RENDERER_LEAKS()
