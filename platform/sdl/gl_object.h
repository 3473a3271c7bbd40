// Ownership of OpenGL object names: each wrapper deletes its object when it
// goes, with the context that made it still current, and can be moved but
// never copied (a copy would delete the object twice).
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace platform {

// How each kind of object is made and deleted.
struct GlTextureKind {
  static GLuint Create() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlBufferKind {
  static GLuint Create() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayKind {
  static GLuint Create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct GlFramebufferKind {
  static GLuint Create() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct GlProgramKind {
  static GLuint Create() { return glCreateProgram(); }
  static void Delete(GLuint id) { glDeleteProgram(id); }
};
struct GlShaderKind {
  static void Delete(GLuint id) { glDeleteShader(id); }
};

template <typename Kind>
class GlObject {
 public:
  GlObject() = default;
  // Takes over a name made elsewhere (0 owns nothing).
  explicit GlObject(GLuint id) : id_(id) {}
  ~GlObject() { Reset(); }
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  // A new object of this kind, in the current context.
  static GlObject Create() { return GlObject(Kind::Create()); }

  GLuint Id() const { return id_; }

  // Forgets the object without deleting it: for a context that is gone,
  // which took its objects with it.
  void Abandon() { id_ = 0; }

 private:
  void Reset() {
    if (id_ != 0) Kind::Delete(id_);
    id_ = 0;
  }

  GLuint id_ = 0;
};

using GlTextureName = GlObject<GlTextureKind>;
using GlBuffer = GlObject<GlBufferKind>;
using GlVertexArray = GlObject<GlVertexArrayKind>;
using GlFramebuffer = GlObject<GlFramebufferKind>;
using GlProgram = GlObject<GlProgramKind>;
using GlShader = GlObject<GlShaderKind>;

}  // namespace platform
