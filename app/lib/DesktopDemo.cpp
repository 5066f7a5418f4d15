/*
 * Builds a showcase scene and shows it in one of three ways: as a screenshot, in a window, or as a
 * headless run that reports how many items were drawn. RunDesktopDemo picks the way and the
 * backend first, then creates the engine and has BuildShowcaseScene fill it. The scene builder
 * places everything through small helpers for sprites and labels, and connects each token to a
 * click handler that shares one sound source.
 */
#include "app/lib/DesktopDemo.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/app/AppHost.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/Screenshot.h"
#include "platform/tween/Tweens.h"

namespace Mirelock {
namespace {

using namespace Platform;

// Both the spacing of the board and the tap area of a token. Nine cells take 9 * 115 = 1035 units,
// which fits the background's width of 1080.
constexpr float kCell = 115.0f;
const char* const kColours[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Orange"};

// Escape (the phone's back key) ends the demo.
class BackKeyQuits : public SceneComponent {
protected:
    void Update() override {
        if (Input::Current().GetKeyDown(KeyCode::Escape)) AppHost::Quit();
    }
};

// The position is relative to the parent when one is given. The object takes the sprite's name,
// and callers that need another name set it afterwards, as the board cells do.
SpriteView* AddView(Engine& engine, const std::string& sprite, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(sprite, parent);
    o->Node().SetLocalPosition(at);
    auto* v = o->AddComponent<SpriteView>();
    v->SetSprite(sprite);
    return v;
}

TextLabel* AddLabel(Engine& engine, const std::string& text, float size, Vec3 at, TextAlignment align,
                    SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject("Label", parent);
    o->Node().SetLocalPosition(at);
    auto* l = o->AddComponent<TextLabel>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetAlignment(align);
    l->SetSortingOrder(50);
    return l;
}

void MakeTappable(SpriteView* token, SoundSource* sounds) {
    auto* item = token->Object().AddComponent<TouchItem>();
    item->SetSize({kCell, kCell});
    SceneObject* fxObj = token->Object().CreateChild("Pop");
    fxObj->Node().SetLocalPosition({0, 0, -1});
    auto* fx = fxObj->AddComponent<ParticleEffect>();
    // Without this the pop could play as soon as the scene starts instead of waiting for a click.
    fx->playOnAwake = false;
    // Copied once, so the token must have its sprite and colour before this call; later changes
    // don't reach the effect.
    fx->startColor = token->Color();
    // The handler keeps plain pointers, so the token, its effect and the shared sound source must
    // live as long as clicks can arrive.
    item->OnClick.Subscribe([token, fx, sounds] {
        fx->Play();
        sounds->PlayOneShot(SoundLibrary::Get("TokenPopSound"));
        // Each click toggles: a token more than half visible fades to 0.25, any other fades back
        // to 1. A click in mid-fade goes by the alpha at that moment, so at 0.4 the token turns
        // visible again.
        const float to = token->Alpha() > 0.5f ? 0.25f : 1.0f;
        DOFade(*token, to, 0.25f);
    });
}

}  // namespace

void BuildShowcaseScene(Engine& engine, std::uint32_t seed) {
    RegisterPresentationComponents();
    // A generator of its own, so the token colours depend on the seed alone and not on what else
    // draws from the global one.
    EngineRandom random(seed);
    engine.CreateObject("BackKey")->AddComponent<BackKeyQuits>();
    auto* sounds = engine.CreateObject("Sounds")->AddComponent<SoundSource>();

    auto* bg = engine.CreateObject("Background")->AddComponent<SpriteDrawer>();
    bg->SetSprite("Background");
    bg->SetDrawMode(SpriteDrawMode::Sliced);
    bg->SetSize({1080, 1920});
    // The z values fall from back to front: 100 here, 10 for the cells, 0 for the tokens, -5 for
    // the sparkle and -20 for the HUD.
    bg->Node().SetLocalPosition({0, 0, 100});

    // The board: 9 x 9 cells, a token on each; a few bombs and rockets among them.
    SceneObject* board = engine.CreateObject("M3");
    board->Node().SetLocalPosition({0, -60, 0});
    const char* specials[] = {"Rocket_Red", "Rocket_Blue_One", "BombMatch4",   "RainbowToken",
                              "BombMatch7", "SquareBomb",      "Rocket_Green", "Rocket_Yellow_One"};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Subtracting 4 centres the nine columns and rows: x = 0 lies at -460, x = 4 at 0 and
            // x = 8 at 460, relative to the board.
            const Vec3 at{(x - 4) * kCell, (y - 4) * kCell, 0};
            auto* cell = AddView(engine, "Cell", at + Vec3(0, 0, 10), board);
            cell->Object().SetName(std::to_string(x) + "," + std::to_string(y));
            // The bound 6 must match the number of names in kColours. The draw happens even for
            // cells that become specials, so these don't shift the colours of later tokens.
            std::string sprite = std::string("NewToken") + kColours[random.Range(0, 6)];
            const int k = y * 9 + x;
            // Every eleventh cell from k = 5 on gets a special, seven in all up to k = 71. k = 38
            // (x = 2, y = 4) picks index 38 / 11 = 3, the RainbowToken.
            if (k % 11 == 5) sprite = specials[(k / 11) % 8];
            SpriteView* token = AddView(engine, sprite, at, board);
            MakeTappable(token, sounds);
            if (sprite == "RainbowToken")
                DOScale(token->Node(), 1.12f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(EaseKind::InOutSine);
        }
    }
    SceneObject* sparkle = engine.CreateObject("Sparkle", board);
    sparkle->Node().SetLocalPosition({0, 0, -5});
    auto* fx = sparkle->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->emissionRate = 20;
    fx->startColor = ColorRgba::FromHex("#FFF59D", ColorRgba::White);
    fx->startSpeed = 120;
    fx->SetSprite("Sparkle");

    // HUD: moves, goals and the level caption.
    SceneObject* hud = engine.CreateObject("UI");
    hud->Node().SetLocalPosition({0, 0, -20});
    auto* panel = AddView(engine, "Panel", {0, 770, 0}, hud);
    panel->SetMode(SpriteViewMode::Sliced);
    panel->SetDimensions({1040, 250});
    AddLabel(engine, "Ходы", 380, {-380, 820, -1}, TextAlignment::Center, hud);
    AddLabel(engine, "20", 700, {-380, 730, -1}, TextAlignment::Center, hud);
    AddLabel(engine, "Цели", 380, {180, 820, -1}, TextAlignment::Center, hud);
    const char* goals[] = {"NewTokenRed", "NewTokenBlue", "GoldCell2"};
    const char* counts[] = {"12", "9", "<color=#7CFC00>✓</color>"};
    for (int i = 0; i < 3; ++i) {
        // The goals stand 160 units apart at x = 20, 180 and 340, and each count starts 60 to the
        // right of its icon.
        auto* icon = AddView(engine, goals[i], {20.0f + 160 * i, 730, -1}, hud);
        icon->Node().SetLocalScale(0.7f);
        AddLabel(engine, counts[i], 380, {80.0f + 160 * i, 700, -2}, TextAlignment::Left, hud);
    }
    AddLabel(engine, "<color=#FFD54F>Mirelock</color>: уровень 1 — собери все камни!", 360, {0, -680, -1},
             TextAlignment::Center, hud);
    const char* icons[] = {"SoundOnIcon", "RestartIcon", "ExitIcon"};
    for (int i = 0; i < 3; ++i) AddView(engine, icons[i], {-160.0f + 160 * i, -820, -1}, hud);
}

int RunDesktopDemo(const DesktopDemoOptions& o) {
    std::ostream& out = o.out ? *o.out : std::cout;
    EngineOptions engineOptions;
    // A screenshot path rules out the window even when a display is there.
    bool windowed = !o.forceHeadless && o.screenshotPath.empty() && DisplayAvailable();
    if (windowed) {
        engineOptions.backend = CreateDesktopBackend(o.window);
        if (!engineOptions.backend) {
            Log::Warning("No window could be opened; running headless");
            // Falls back to the headless run: the backend stays null, as it does when no window
            // was asked for.
            windowed = false;
        }
    }
    InstallDesktopImaging();
    // The quit request is shared by the whole process, so one left from an earlier run would end
    // the frame loop below before its first frame.
    AppHost::ClearQuitRequest();
    Engine engine(std::move(engineOptions));
    BuildShowcaseScene(engine, o.seed);

    if (!o.screenshotPath.empty()) {
        engine.AdvanceFrames(o.frames > 0 ? o.frames : 1);
        if (!SaveScreenshot(engine, o.screenshotPath, o.screenshotWidth, o.screenshotHeight)) return 1;
        out << "screenshot: " << o.screenshotPath << " (" << o.screenshotWidth << "x" << o.screenshotHeight << ")\n";
        return 0;
    }
    if (windowed) {
        out << "window open: click tokens, Escape or close the window to quit\n";
        if (o.windowFrames > 0) {
            for (int i = 0; i < o.windowFrames && !AppHost::QuitRequested(); ++i) {
                // The capture is requested before the last planned frame runs, so that this frame
                // can be captured. If the user quits earlier, the request is never made.
                if (i + 1 == o.windowFrames && !o.windowCapturePath.empty())
                    RequestWindowCapture(engine.Backend(), o.windowCapturePath);
                // Caps the time step, so after a stall of 2 s the animations move on by 0.1 s
                // instead of jumping.
                engine.RunFrame(std::min(engine.Backend().MeasureFrameDelta(), 0.1f));
            }
        } else {
            engine.RunMainLoop();
        }
        return 0;
    }
    engine.AdvanceFrames(o.frames > 0 ? o.frames : 1);
    // The list can be null, which is reported as 0 items.
    const DrawList* frame = engine.Backend().LastDrawList();
    out << "headless: " << engine.Backend().Name() << ", " << (frame ? frame->items.size() : 0)
        << " items drawn in the last frame\n";
    return 0;
}

}  // namespace Mirelock
