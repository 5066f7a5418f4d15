// Base of the hard blockers that may hide a match bomb (the ice cube and the stone): the bomb mark, the editor's
// page keys that toggle the bomb, and the bomb that takes the freed cell after the last hit. Owned by the board
// pieces.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class HiddenBombToken : public AbstractToken, public IHandlePageUpAndDown {
    PLATFORM_TYPE(HiddenBombToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.HiddenBombToken")

public:
    Platform::SceneObject* bombMatch4Mark = nullptr;  // the child "Scaler/BombMark"
    int _bombMatch4 = 0;                              // above 0: a BombMatch4 takes the cell when it breaks
    bool _poppped = false;                            // the last hit has happened

    int BombMatch4() const { return _bombMatch4; }
    void SetBombMatch4(int value);
    void OnPageUp() override { SetBombMatch4(_bombMatch4 > 0 ? 0 : 1); }
    void OnPageDown() override { SetBombMatch4(_bombMatch4 > 0 ? 0 : 1); }
    bool IsInteractive() const override { return false; }
    void Clear() override;
    /// Its view after a change of level or bomb.
    virtual void UpdateView();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Reads "BombMatch4" (0 when absent, kept to 0..1).
    void LoadBomb(const JsonArgs& args);
    /// Writes "BombMatch4" = 1 when a bomb hides here.
    void WriteBomb(JsonArgs& args) const;

private:
    void OnRemovedFromModel();
    Platform::EventToken _removedToken = 0;
};

}  // namespace Quorvane::Match3
