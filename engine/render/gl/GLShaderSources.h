#pragma once
#include <string>

namespace engine::gl {

// The renderer's shaders, written once; only the version header differs between desktop GL 3.3
// core and GLES 3.0 / WebGL2.
std::string VersionHeader(bool es);
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl
