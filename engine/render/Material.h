#pragma once
// How a surface is drawn: which of the engine's shaders, its colour, shine,
// texture and blending. Materials are shared between renderers through
// std::shared_ptr; copying one (a paint scheme made from a template's material)
// gives an independent material.
//
// Shaders:
//   SimpleLit  per-vertex sun, ambient and point lights; the cheap one.
//   FullLit    per-pixel sun with a specular highlight, ambient and point lights.
//              At quality level 0 it is drawn as SimpleLit.
//   Unlit      colour × vertex colour × texture, no lighting (fog still applies).
//   Sky        a dome around the camera at infinite distance, vertex colours plus
//              the sun's disc; drawn behind everything.
//   Water      a sea surface: moving waves in its normals, the sky's reflection by
//              the Fresnel law and the sun's glint; colour's alpha is the water's
//              opacity looking straight down. At quality level 0 it is SimpleLit.
// Particle systems and line renderers use a material for its colour, texture and
// blending only.

#include "engine/math/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Material {
public:
    enum class Shader { SimpleLit, FullLit, Unlit, Sky, Water };
    enum class Blend { Opaque, Alpha, Additive };

    Material() = default;
    Material(std::string name, Shader shader, const Vector4& color = Vector4(1.0f));

    static std::shared_ptr<Material> Create(std::string name, Shader shader, const Vector4& color = Vector4(1.0f))
    {
        return std::make_shared<Material>(std::move(name), shader, color);
    }

    std::string name;
    Shader shader = Shader::FullLit;
    /// RGBA 0…1, multiplied with the vertex colour and the texture.
    Vector4 color{1.0f};
    /// RGB added after lighting (glowing surfaces).
    Vector3 emission{0.0f};
    /// 0 (matt) … 1 (mirror-like): sharpness and strength of the FullLit highlight.
    float smoothness = 0.2f;
    /// Null: white.
    std::shared_ptr<Texture> mainTexture;
    /// Texture coordinate = uv × textureScale + textureOffset.
    Vector2 textureScale{1.0f};
    Vector2 textureOffset{0.0f};
    Blend blend = Blend::Opaque;
    /// Draw both faces of each triangle.
    bool doubleSided = false;
    /// Blend toward the fog colour with distance.
    bool fog = true;
    /// Order among transparent draws of equal distance, and among opaque ones
    /// before sorting by state (lower first).
    int renderQueue = 0;

    /// The shader actually used at a quality level.
    Shader EffectiveShader(int qualityLevel) const
    {
        if (shader == Shader::Water && qualityLevel <= 0) return Shader::SimpleLit;
        return (shader == Shader::FullLit && qualityLevel <= 0) ? Shader::SimpleLit : shader;
    }
};

} // namespace engine
