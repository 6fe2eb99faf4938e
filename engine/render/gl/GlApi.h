// The GL functions the renderer calls: desktop OpenGL 3.3 core through libepoxy, or WebGL 2
// through the GLES 3 headers in a browser build, where the browser itself is the loader.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
