// Base classes of the mechanics attached to cells and tokens: the plain base, the integer-level base and
// its cell and token forms. Owned by the match-3 core's mechanic framework; subclasses are board mechanics.
#pragma once

#include <string>

#include "engine/core/Capabilities.h"
#include "engine/core/IMechanic.h"

namespace Platform {
class SoundClip;
class ObjectTemplate;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractMechanicsHolder;
class AbstractToken;
class CellController;

class AbstractMechanic : public virtual IMechanic {
public:
    ~AbstractMechanic() override = default;

    int ContainerLevel() const override { return 0; }
    void ShiftToggle() override {}
    std::string SaveThisMechanicArgsImplicitly() const override { return {}; }
    void OnShiftPlus() override {}
    void OnShiftMinus() override {}
    void OnCtrlPlus() override {}
    void OnCtrlMinus() override {}
    void OnPageUp() override {}
    void OnPageDown() override {}
    virtual void OnSelectedInToolbar() {}
    void RunOnEditorInsert() override {}
    void FillHelpListImpl(HelpData&) override {}
};

// Base of the wall mechanic: a cell mechanic without an integer level.
class AbstractCellMechanic : public AbstractMechanic {
public:
    explicit AbstractCellMechanic(CellController* cell) : Cell(cell) {}

    CellController* Cell = nullptr;

    void Unsubscribe() override {}
};

class AbstractIntMechanic : public AbstractMechanic, public virtual IIntMechanic {
public:
    int _intValue = 0;  // the level; 0 means absent

    int IntValue() const override { return _intValue; }
    // Stores the level, then redraws.
    void SetIntValue(int value) override;
    virtual void UpdateMechanicView() = 0;
    std::string MechanicKey() const override = 0;
    virtual int ValuesLimit() const { return 1; }
    virtual void UpdateMechanicViewImmediate() { UpdateMechanicView(); }
    bool Rotate() override { return false; }
    // Level 0, redraw at once, unsubscribe.
    void Clear() override;
    void Unsubscribe() override {}
    // ints[key + "Level"] = level, also at level 0.
    void SetArgs(JsonArgs& args) override;
    void LoadArgs(const JsonArgs& args) override;
    // Editor: next level within ValuesLimit (0: unbounded, -1: always 0).
    void Toggle() override;
    virtual void LoadArgsInternal(const JsonArgs& args) = 0;

    // Editor: level + value within [lower bound, ValuesLimit - 1]; a level of 0 detaches the mechanic.
    static void ChangeLevel(ICanChangeLevelMechanic* mechanic, int value, AbstractMechanicsHolder* holder);
};

class AbstractCellIntMechanic : public AbstractIntMechanic {
public:
    explicit AbstractCellIntMechanic(CellController* cell) : Cell(cell) {}

    CellController* Cell = nullptr;

    bool BoolValue() const { return _intValue > 0; }
    // mechArgs[key] = {"level": level} when the level is not 0.
    void SetArgs(JsonArgs& args) override;
    // Requires mechArgs[key]["level"].
    void LoadArgsInternal(const JsonArgs& args) override;
    // One level less; a tractor pop of the cell's token takes every level.
    virtual void Hit();
};

class AbstractTokenIntMechanic : public AbstractIntMechanic {
public:
    explicit AbstractTokenIntMechanic(AbstractToken* token) : Token(token) {}

    AbstractToken* Token = nullptr;

    // ints[key + "Level"] when present; otherwise the level stays.
    void LoadArgsInternal(const JsonArgs& args) override;
    // The overlay's answer to a pop of its token: true lets the token react.
    virtual bool OnPop() { return true; }
    void Hit();
    // The standard overlay reaction: one layer per ordinary pop; true when the token may pop.
    bool CoverPop(Platform::SoundClip* sound, const Platform::ObjectTemplate* debris);
};

}  // namespace Quorvane::Match3
