/* The stb readers and writers Debian ships compiled (libstb) and the browser build compiles
   here, from the same headers. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
