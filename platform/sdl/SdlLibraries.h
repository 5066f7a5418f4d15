// The SDL2 libraries, opened on first use instead of by the program loader: a headless run that never opens a
// window, plays a sound or writes a picture never loads them, nor the eighty libraries behind them.
// Process-wide tables of functions; the desktop backend, its renderer, its audio output and the screenshots call
// SDL through them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace Platform::SdlLibraries {

// Each list names a function by the table's member and by SDL's own name.
#define MIRELOCK_SDL_CORE(X)                                      \
    X(GetError, SDL_GetError)                                     \
    X(SetHint, SDL_SetHint)                                       \
    X(InitSubSystem, SDL_InitSubSystem)                           \
    X(QuitSubSystem, SDL_QuitSubSystem)                           \
    X(CreateWindow, SDL_CreateWindow)                             \
    X(DestroyWindow, SDL_DestroyWindow)                           \
    X(GetWindowSize, SDL_GetWindowSize)                           \
    X(CreateRenderer, SDL_CreateRenderer)                         \
    X(CreateSoftwareRenderer, SDL_CreateSoftwareRenderer)         \
    X(DestroyRenderer, SDL_DestroyRenderer)                       \
    X(GetRendererOutputSize, SDL_GetRendererOutputSize)           \
    X(RenderReadPixels, SDL_RenderReadPixels)                     \
    X(RenderTargetSupported, SDL_RenderTargetSupported)           \
    X(GetRenderTarget, SDL_GetRenderTarget)                       \
    X(SetRenderTarget, SDL_SetRenderTarget)                       \
    X(RenderPresent, SDL_RenderPresent)                           \
    X(RenderFlush, SDL_RenderFlush)                               \
    X(RenderClear, SDL_RenderClear)                               \
    X(RenderFillRect, SDL_RenderFillRect)                         \
    X(RenderSetClipRect, SDL_RenderSetClipRect)                   \
    X(RenderGeometry, SDL_RenderGeometry)                         \
    X(RenderCopyExF, SDL_RenderCopyExF)                           \
    X(SetRenderDrawBlendMode, SDL_SetRenderDrawBlendMode)         \
    X(SetRenderDrawColor, SDL_SetRenderDrawColor)                 \
    X(CreateTexture, SDL_CreateTexture)                           \
    X(CreateTextureFromSurface, SDL_CreateTextureFromSurface)     \
    X(DestroyTexture, SDL_DestroyTexture)                         \
    X(UpdateTexture, SDL_UpdateTexture)                           \
    X(QueryTexture, SDL_QueryTexture)                             \
    X(SetTextureBlendMode, SDL_SetTextureBlendMode)               \
    X(SetTextureScaleMode, SDL_SetTextureScaleMode)               \
    X(SetTextureColorMod, SDL_SetTextureColorMod)                 \
    X(SetTextureAlphaMod, SDL_SetTextureAlphaMod)                 \
    X(CreateRGBSurfaceWithFormat, SDL_CreateRGBSurfaceWithFormat) \
    X(ConvertSurfaceFormat, SDL_ConvertSurfaceFormat)             \
    X(FreeSurface, SDL_FreeSurface)                               \
    X(IntersectRect, SDL_IntersectRect)                           \
    X(PollEvent, SDL_PollEvent)                                   \
    X(PushEvent, SDL_PushEvent)                                   \
    X(GetKeyFromName, SDL_GetKeyFromName)                         \
    X(StartTextInput, SDL_StartTextInput)                         \
    X(GetPerformanceCounter, SDL_GetPerformanceCounter)           \
    X(GetPerformanceFrequency, SDL_GetPerformanceFrequency)       \
    X(Delay, SDL_Delay)                                           \
    X(Malloc, SDL_malloc)                                         \
    X(Strlcpy, SDL_strlcpy)

#define MIRELOCK_SDL_TTF(X)                             \
    X(WasInit, TTF_WasInit)                             \
    X(Init, TTF_Init)                                   \
    X(OpenFont, TTF_OpenFont)                           \
    X(CloseFont, TTF_CloseFont)                         \
    X(SetFontKerning, TTF_SetFontKerning)               \
    X(SetFontHinting, TTF_SetFontHinting)               \
    X(GlyphMetrics32, TTF_GlyphMetrics32)               \
    X(RenderGlyph32_Blended, TTF_RenderGlyph32_Blended) \
    X(FontAscent, TTF_FontAscent)

#define MIRELOCK_SDL_IMAGE(X) \
    X(Init, IMG_Init)         \
    X(Load, IMG_Load)

#define MIRELOCK_SDL_MIXER(X)                 \
    X(OpenAudio, Mix_OpenAudio)               \
    X(CloseAudio, Mix_CloseAudio)             \
    X(QuerySpec, Mix_QuerySpec)               \
    X(AllocateChannels, Mix_AllocateChannels) \
    X(HaltChannel, Mix_HaltChannel)           \
    X(FreeChunk, Mix_FreeChunk)               \
    X(QuickLoad_RAW, Mix_QuickLoad_RAW)       \
    X(PlayChannel, Mix_PlayChannel)           \
    X(Volume, Mix_Volume)

#define MIRELOCK_SDL_MEMBER(member, name) decltype(&::name) member = nullptr;
struct Core {
    MIRELOCK_SDL_CORE(MIRELOCK_SDL_MEMBER)
};
struct Ttf {
    MIRELOCK_SDL_TTF(MIRELOCK_SDL_MEMBER)
};
struct Image {
    MIRELOCK_SDL_IMAGE(MIRELOCK_SDL_MEMBER)
};
struct Mixer {
    MIRELOCK_SDL_MIXER(MIRELOCK_SDL_MEMBER)
};
#undef MIRELOCK_SDL_MEMBER

// Open the library (and SDL2 itself for the others) on the first call; false, logged once, when it or one of its
// functions is missing. Every use of a table below is behind one of these.
bool LoadCore();
bool LoadTtf();
bool LoadImage();
bool LoadMixer();

// The tables; only valid once their Load returned true.
const Core& Sdl();
const Ttf& SdlTtf();
const Image& SdlImage();
const Mixer& SdlMixer();

}  // namespace Platform::SdlLibraries
