// The operations every cell or token mechanic offers (IMechanic) and the integer-level form (IIntMechanic).
// Owned by the match-3 core's mechanic framework; the concrete mechanics belong to the board mechanics.
#pragma once

#include <string>

namespace Quorvane::Match3 {

struct JsonArgs;
struct HelpData;

class IMechanic {
public:
    virtual ~IMechanic() = default;
    virtual void Toggle() = 0;
    virtual void ShiftToggle() = 0;
    virtual void Clear() = 0;
    virtual void Unsubscribe() = 0;
    virtual void SetArgs(JsonArgs& args) = 0;
    virtual void LoadArgs(const JsonArgs& args) = 0;
    virtual int ContainerLevel() const = 0;
    virtual bool Rotate() = 0;
    // The mechArgs key under which the mechanic loads without being listed; empty for none.
    virtual std::string SaveThisMechanicArgsImplicitly() const = 0;
    virtual void OnShiftPlus() = 0;
    virtual void OnShiftMinus() = 0;
    virtual void OnCtrlPlus() = 0;
    virtual void OnCtrlMinus() = 0;
    virtual void OnPageUp() = 0;
    virtual void OnPageDown() = 0;
    virtual std::string MechanicKey() const = 0;
    virtual void RunOnEditorInsert() = 0;
    virtual void FillHelpListImpl(HelpData& data) = 0;
};

class IIntMechanic : public virtual IMechanic {
public:
    virtual int IntValue() const = 0;
    virtual void SetIntValue(int value) = 0;
};

}  // namespace Quorvane::Match3
