// The token overlays created by MECH for a token key, with the least behaviour the core needs: their key,
// level, container level and saved arguments. Owned by the board mechanics; their full rules come later.
#pragma once

#include <optional>
#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/TokenColor.h"

namespace Quorvane::Match3 {

// Keeps the overlay's own mechArgs / mechTokenArgs entries as loaded, so that saving writes them back.
class KeptArgsTokenMechanic : public AbstractTokenIntMechanic {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;

    std::optional<JsonIntMap> keptMechArgs;
    std::optional<Platform::OrderedMap<std::string, JsonToken>> keptTokenArgs;

    void UpdateMechanicView() override {}
    void SetArgs(JsonArgs& args) override {
        AbstractTokenIntMechanic::SetArgs(args);
        if (keptMechArgs) {
            JsonIntMap values = *keptMechArgs;
            if (values.contains("level")) values.insert_or_assign("level", _intValue);
            args.mechArgs.insert_or_assign(MechanicKey(), values);
        }
        if (keptTokenArgs) args.mechTokenArgs.insert_or_assign(MechanicKey(), *keptTokenArgs);
    }
    void LoadArgsInternal(const JsonArgs& args) override {
        AbstractTokenIntMechanic::LoadArgsInternal(args);
        if (const JsonIntMap* values = args.mechArgs.get(MechanicKey())) {
            keptMechArgs = *values;
            if (const int* level = values->get("level")) _intValue = *level;
        }
        if (const auto* tokens = args.mechTokenArgs.get(MechanicKey())) keptTokenArgs = *tokens;
    }
    void Clear() override {
        keptMechArgs.reset();
        keptTokenArgs.reset();
        AbstractTokenIntMechanic::Clear();
    }
};

// A layered cover: while it has a level the token is held (not free).
class CoverTokenMechanic : public KeptArgsTokenMechanic {
public:
    using KeptArgsTokenMechanic::KeptArgsTokenMechanic;
    int ContainerLevel() const override { return _intValue; }
};

class FlasherIntMechanic : public KeptArgsTokenMechanic {
public:
    using KeptArgsTokenMechanic::KeptArgsTokenMechanic;
    std::string MechanicKey() const override { return "Flasher"; }
};

class IceIntMechanic : public CoverTokenMechanic {
public:
    using CoverTokenMechanic::CoverTokenMechanic;
    std::string MechanicKey() const override { return "Ice"; }
};

class FixatorIntMechanic : public CoverTokenMechanic {
public:
    using CoverTokenMechanic::CoverTokenMechanic;
    std::string MechanicKey() const override { return "Fixator"; }
};

class CrateIntMechanic : public CoverTokenMechanic, public ICollectableMechanic, public ICrateCover {
public:
    using CoverTokenMechanic::CoverTokenMechanic;
    TokenColor color = TokenColor::All;  // a plain crate takes hits from any colour

    std::string MechanicKey() const override { return "Crate"; }
    TokenColor CrateColor() const override { return color; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Crates;
    }
    void LoadArgsInternal(const JsonArgs& args) override {
        CoverTokenMechanic::LoadArgsInternal(args);
        if (keptMechArgs)
            if (const int* c = keptMechArgs->get("color")) color = static_cast<TokenColor>(*c);
    }
    void Clear() override {
        color = TokenColor::All;
        CoverTokenMechanic::Clear();
    }
};

class SnowIntMechanic : public CoverTokenMechanic, public ICanChangeLevelMechanic, public IHaveExplicitMinValue {
public:
    using CoverTokenMechanic::CoverTokenMechanic;

    std::string MechanicKey() const override { return "Snow"; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    int ValuesLimit() const override { return 4; }
    int MinValue() const override { return 1; }
    // One layer per ordinary pop, which the snow takes in the token's place; a tractor takes every layer and
    // lets the token react.
    bool OnPop() override { return CoverPop(nullptr, nullptr); }
};

class BeetleIntMechanic : public KeptArgsTokenMechanic {
public:
    using KeptArgsTokenMechanic::KeptArgsTokenMechanic;
    std::string MechanicKey() const override { return "Beetle"; }
};

class DirtIntMechanic : public KeptArgsTokenMechanic {
public:
    using KeptArgsTokenMechanic::KeptArgsTokenMechanic;
    std::string MechanicKey() const override { return "Dirt"; }
};

class RubberDuckIntMechanic : public KeptArgsTokenMechanic {
public:
    using KeptArgsTokenMechanic::KeptArgsTokenMechanic;
    std::string MechanicKey() const override { return "RubberDuck"; }
};

}  // namespace Quorvane::Match3
