#include "platform/sdl/SdlLibraries.h"

#include <dlfcn.h>

#include <string>

#include "platform/core/Log.h"

namespace Platform::SdlLibraries {
namespace {

Core g_core;
Ttf g_ttf;
Image g_image;
Mixer g_mixer;

// The library stays open for the rest of the process, as a linked one would.
void* Open(const char* file) {
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = ::dlerror();
        Log::Error(std::string("Cannot load ") + file + ": " + (why ? why : "unknown error"));
    }
    return handle;
}

template <typename Fn>
bool Resolve(void* handle, const char* file, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!slot) Log::Error(std::string(file) + " has no " + name);
    return slot != nullptr;
}

}  // namespace

// Opens `soname` once and fills `table` from `list`; every missing function is named.
#define MIRELOCK_SDL_LOAD(list, functions, soname) \
    static const bool loaded = [] {                \
        auto& table = functions;                   \
        const char* file = soname;                 \
        void* handle = Open(file);                 \
        if (!handle) return false;                 \
        bool ok = true;                            \
        list(MIRELOCK_SDL_RESOLVE) return ok;      \
    }();                                           \
    return loaded;
#define MIRELOCK_SDL_RESOLVE(member, name) ok = Resolve(handle, file, #name, table.member) && ok;

// The run-time names of the SDL2 libraries whose headers the tables follow.
bool LoadCore() {
    MIRELOCK_SDL_LOAD(MIRELOCK_SDL_CORE, g_core, "libSDL2-2.0.so.0")
}

bool LoadTtf() {
    if (!LoadCore()) return false;
    MIRELOCK_SDL_LOAD(MIRELOCK_SDL_TTF, g_ttf, "libSDL2_ttf-2.0.so.0")
}

bool LoadImage() {
    if (!LoadCore()) return false;
    MIRELOCK_SDL_LOAD(MIRELOCK_SDL_IMAGE, g_image, "libSDL2_image-2.0.so.0")
}

bool LoadMixer() {
    if (!LoadCore()) return false;
    MIRELOCK_SDL_LOAD(MIRELOCK_SDL_MIXER, g_mixer, "libSDL2_mixer-2.0.so.0")
}

#undef MIRELOCK_SDL_RESOLVE
#undef MIRELOCK_SDL_LOAD

const Core& Sdl() {
    return g_core;
}
const Ttf& SdlTtf() {
    return g_ttf;
}
const Image& SdlImage() {
    return g_image;
}
const Mixer& SdlMixer() {
    return g_mixer;
}

}  // namespace Platform::SdlLibraries
