#pragma once
// A shader program made from a vertex and a fragment file (content, found through the search
// paths). The backends draw with fixed colour transforms instead of compiling GLSL: the
// program stands for the transform its fragment file names ("gray.fsh" draws the luminance,
// "revert.fsh" and any other file draw normally).
//
// Names that shader content is written against:
//   attributes  a_position (location 0), a_color (1), a_texCoord (2)
//   uniforms    u_MVPMatrix (design space to clip space), u_texture (the first sampler)

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class ShaderProgram : public Ref {
public:
    static constexpr const char* kAttributePosition = "a_position";
    static constexpr const char* kAttributeColor = "a_color";
    static constexpr const char* kAttributeTexCoord = "a_texCoord";
    static constexpr const char* kUniformMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformSampler = "u_texture";

    // Null, with a logged error, when either file cannot be read.
    static ShaderProgram* createWithFiles(const std::string& vertexFile,
                                          const std::string& fragmentFile);

    // Any name may be bound to any location before linking; binding is recorded only.
    void bindAttribLocation(const std::string& name, int location);
    int getAttribLocation(const std::string& name) const;  // -1 when not bound
    bool link();
    bool isLinked() const { return linked_; }
    void updateUniforms() {}

    ColorFilter getColorFilter() const { return filter_; }
    const std::string& getVertexFile() const { return vertexFile_; }
    const std::string& getFragmentFile() const { return fragmentFile_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

private:
    ShaderProgram() = default;
    std::string vertexFile_, fragmentFile_;
    std::string vertexSource_, fragmentSource_;
    std::map<std::string, int> attributes_;
    ColorFilter filter_ = ColorFilter::None;
    bool linked_ = false;
};

}  // namespace engine
