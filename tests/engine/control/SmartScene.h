// The control scene run by the smart control, with helpers to place smart bombs and to record pop requests and
// pop moments. Boards are text as in ControlScene; smart bombs are placed by kind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "engine/control/smart/RocketBomb.h"
#include "engine/control/smart/SmartM3Control.h"
#include "platform/loop/Engine.h"
#include "tests/engine/control/ControlScene.h"

namespace SmartTest {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

class SmartScene : public ControlTest::ControlScene {
public:
    SmartScene() {
        smart = scene.coreObject->AddComponent<Ctl::SmartM3Control>();
        Ctl::WireBoardScene({scene.core, scene.board, smart, scene.swap, pop, shuffle});
        control = smart;
        M3Templates::Instance().ResetMergedMakers();
    }

    // Replaces the token on the cell with a smart bomb of the kind and colour.
    Ctl::AbstractSmartM3Bomb* PlaceBomb(GridPoint p, std::string_view kind, TokenColor color) {
        scene.board->RemoveByPoint(p);
        auto* bomb = dynamic_cast<Ctl::AbstractSmartM3Bomb*>(scene.board->AddByPoint(p, kind));
        if (bomb) bomb->SetColor(color);
        return bomb;
    }

    Ctl::RocketBomb* PlaceRocket(GridPoint p, TokenColor color, bool horizontal) {
        auto* rocket = dynamic_cast<Ctl::RocketBomb*>(PlaceBomb(p, "RocketBomb", color));
        if (rocket) rocket->SetIsHorizontal(horizontal);
        return rocket;
    }

    Ctl::SmartM3Control* smart = nullptr;
};

// Every pop request made while it lives, kept whole (the pipeline keeps its own copies alive anyway).
struct PopLog {
    PopLog() {
        token = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([this](Ctl::PopContext& c) { pops.push_back(c); });
    }
    ~PopLog() { Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(token); }

    // The first request whose host is the token; none when it made none.
    const Ctl::PopContext* Of(const AbstractToken* host) const {
        for (const auto& c : pops)
            if (c.host == host) return &c;
        return nullptr;
    }
    // The last request whose host is the token.
    const Ctl::PopContext* Last(const AbstractToken* host) const {
        for (auto it = pops.rbegin(); it != pops.rend(); ++it)
            if (it->host == host) return &*it;
        return nullptr;
    }
    std::vector<Ctl::PopContext> pops;
    Platform::EventToken token;
};

// The moment (scene time) each cell's token was removed by a pop.
struct PopMoments {
    PopMoments() {
        token = AbstractToken::SubscribeTokenPopped(
            [this](AbstractToken* t) { times.emplace(t->Point, Platform::FrameClock::Time()); });
    }
    ~PopMoments() { AbstractToken::UnsubscribeTokenPopped(token); }
    std::map<GridPoint, float> times;
    Platform::EventToken token;
};

inline std::vector<GridPoint> Points(const Quorvane::Match3::Utils::CollectionUtils::OrderedSet<GridPoint>& set) {
    return {set.begin(), set.end()};
}

}  // namespace SmartTest
