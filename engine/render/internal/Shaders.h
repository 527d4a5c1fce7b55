#pragma once
// GLSL 3.30 sources of the engine's shaders, and compiling them into programs.

#include <epoxy/gl.h>

#include <string>

namespace engine::internal {

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

const ShaderSource& SimpleLitSource();
const ShaderSource& FullLitSource();
const ShaderSource& UnlitSource();
const ShaderSource& SkySource();
const ShaderSource& WaterSource();
const ShaderSource& ParticleSource();
const ShaderSource& LineSource();
const ShaderSource& PostProcessSource();

/// Compiles and links; 0 with `error` holding the driver's log on failure.
GLuint BuildProgram(const ShaderSource& source, std::string& error);

/// Index of the per-frame uniform block every scene shader declares.
inline constexpr GLuint kFrameBlockBinding = 0;
/// Point lights in the per-frame block.
inline constexpr int kMaxPointLights = 8;

} // namespace engine::internal
