#pragma once
// OpenGL 3.3 core on the desktop (Mesa's libGL exports every core entry point), OpenGL ES 3.0 /
// WebGL2 in the browser. Code above this header uses only what both have.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define MORLATCH_GLES 1
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#define MORLATCH_GLES 0
#endif
