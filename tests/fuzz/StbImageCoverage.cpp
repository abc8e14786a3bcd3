// The image decoder's own code, compiled into the image fuzz target so that the fuzzer sees its
// branches (the system's shared library is built without coverage); the program's definitions
// take the place of the library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
