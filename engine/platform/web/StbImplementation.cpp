// The host's stb package ships a compiled library for native builds only; the web
// build compiles the font baker's implementation itself.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
