// The OpenGL functions the bench's reference program calls, looked up from
// the context SDL made (SDL_GL_GetProcAddress), as a bare OpenGL program
// does without a loader library. Only the reference uses OpenGL.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <type_traits>

#define POCKET_GL_FUNCTIONS(X)                                                  \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                           \
  X(void(APIENTRY*)(GLenum, GLuint), BindTexture)                             \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                                           \
  X(void(APIENTRY*)(GLbitfield), Clear)                                       \
  X(void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat), ClearColor)          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                     \
  X(PFNGLCREATESHADERPROC, CreateShader)                                       \
  X(void(APIENTRY*)(GLenum), Disable)                                         \
  X(void(APIENTRY*)(GLenum, GLint, GLsizei), DrawArrays)                      \
  X(void(APIENTRY*)(GLenum), Enable)                                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                 \
  X(void(APIENTRY*)(), Finish)                                                \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                           \
  X(void(APIENTRY*)(GLsizei, GLuint*), GenTextures)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                 \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                         \
  X(void(APIENTRY*)(GLenum, GLint), PixelStorei)                              \
  X(void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei), Scissor)                 \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                       \
  X(void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, \
                    const void*), TexImage2D)                                 \
  X(void(APIENTRY*)(GLenum, GLenum, GLint), TexParameteri)                    \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                         \
  X(void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei), Viewport)

struct GlFunctions {
// type_identity_t: a spelled-out pointer type such as void(APIENTRY*)(GLenum)
// cannot stand before the member's name as it is.
#define POCKET_GL_MEMBER(type, name) std::type_identity_t<type> name = nullptr;
  POCKET_GL_FUNCTIONS(POCKET_GL_MEMBER)
#undef POCKET_GL_MEMBER

  // Call with the context current; false when any function is missing.
  bool Load() {
    bool all = true;
#define POCKET_GL_LOAD(type, name)                                            \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));           \
  all = all && name != nullptr;
    POCKET_GL_FUNCTIONS(POCKET_GL_LOAD)
#undef POCKET_GL_LOAD
    return all;
  }
};
