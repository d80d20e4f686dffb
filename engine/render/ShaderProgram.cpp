/*
 * Reads a pair of shader files as text and settles, from the fragment file's name alone, which
 * ColorFilter the program carries. The sources are kept but not compiled here, and link only sets
 * a flag.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

std::string baseName(const std::string& path) {
    // Both slash kinds count as separators, so "shaders\gray.fsh" gives "gray.fsh"; a path with
    // neither is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ColorFilter filterForFragment(const std::string& file) {
    return baseName(file) == "gray.fsh" ? ColorFilter::Gray : ColorFilter::None;
}

}  // namespace

ShaderProgram* ShaderProgram::createWithFiles(const std::string& vertexFile,
                                              const std::string& fragmentFile) {
    std::string vertexSource, fragmentSource;
    if (!Files::instance().readText(vertexFile, vertexSource)) {
        log("ShaderProgram: cannot read vertex shader \"%s\"", vertexFile.c_str());
        return nullptr;
    }
    if (!Files::instance().readText(fragmentFile, fragmentSource)) {
        log("ShaderProgram: cannot read fragment shader \"%s\"", fragmentFile.c_str());
        return nullptr;
    }
    // Created only after both reads succeed, so the failure returns above have nothing to release.
    auto* program = new ShaderProgram();
    program->vertexFile_ = vertexFile;
    program->fragmentFile_ = fragmentFile;
    program->vertexSource_ = std::move(vertexSource);
    program->fragmentSource_ = std::move(fragmentSource);
    program->filter_ = filterForFragment(fragmentFile);
    program->attributes_ = {{kAttributePosition, 0}, {kAttributeColor, 1}, {kAttributeTexCoord, 2}};
    program->autorelease();
    return program;
}

void ShaderProgram::bindAttribLocation(const std::string& name, int location) {
    // Rebinding a name replaces its location, the three defaults included; nothing stops two names
    // from sharing one location.
    attributes_[name] = location;
}

int ShaderProgram::getAttribLocation(const std::string& name) const {
    auto it = attributes_.find(name);
    return it == attributes_.end() ? -1 : it->second;
}

bool ShaderProgram::link() {
    linked_ = true;
    return true;
}

}  // namespace engine
